// A shape's subentity numbers: faces and edges in the order the kernel's
// maps list them, seam and degenerated edges left out, each edge with the
// faces that use it; the boxes those numbers carry. Checked against the
// kernel's own maps and boxes on shapes that have seams, degenerated
// edges, edges on no face and a shared model.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <string>
#include <vector>

#include "emulator/db/object_access.h"
#include "emulator/modeler/curve_geometry.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/ge/gemat3d.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

// The numbering worked out from the kernel's maps one piece at a time.
struct Numbering {
  std::vector<TopoDS_Edge> edges;
  std::vector<std::vector<int>> facesOfEdge;
};

Numbering kernelNumbering(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  TopTools_IndexedDataMapOfShapeListOfShape ancestors;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, ancestors);
  Numbering n;
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    if (BRep_Tool::Degenerated(edge)) continue;
    bool seam = false;
    std::vector<int> on;
    if (const TopTools_ListOfShape* list = ancestors.Seek(edge))
      for (const TopoDS_Shape& face : *list) {
        on.push_back(faces.FindIndex(face));
        bool forward = false, reversed = false;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
          if (e.Current().IsSame(edge)) {
            forward |= e.Current().Orientation() == TopAbs_FORWARD;
            reversed |= e.Current().Orientation() == TopAbs_REVERSED;
          }
        seam |= forward && reversed;
      }
    if (seam) continue;
    std::sort(on.begin(), on.end());
    n.edges.push_back(edge);
    n.facesOfEdge.push_back(on);
  }
  return n;
}

TopoDS_Shape plateWithHole() {
  return BRepAlgoAPI_Cut(
             BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(20, 20, 2)).Shape(),
             BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ()), 3, 4).Shape())
      .Shape();
}

// A loose line first, then a box: the line's edge comes first in the
// kernel's order though it lies on no face.
TopoDS_Shape lineBesideBox() {
  TopoDS_Compound compound;
  BRep_Builder builder;
  builder.MakeCompound(compound);
  builder.Add(compound, BRepBuilderAPI_MakeEdge(gp_Pnt(-5, 0, 0), gp_Pnt(-5, 5, 0)).Edge());
  builder.Add(compound, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  return compound;
}

struct ShapeCase {
  const char* name;
  TopoDS_Shape shape;
};

// Shapes whose numbering is easy to get wrong: a seam, degenerated edges, a
// top face with more edges than a face is looked along for, a loose edge
// and a real part.
std::vector<ShapeCase> numberedShapes() {
  return {
      {"plate with a hole (a seam)", plateWithHole()},
      {"sphere (degenerated edges)", BRepPrimAPI_MakeSphere(4).Shape()},
      {"plate with twenty holes", plateWithHoles(1, 20)},
      {"line beside a box", lineBesideBox()},
      {"shared model", sharedModelShape("motor-bracket-2mm.step")},
  };
}

// The box is the kernel's box of the subentity alone, to the last bit.
void expectKernelsBox(const TopoDS_Shape& subentity, const Bnd_Box& box) {
  Bnd_Box expected;
  BRepBndLib::Add(subentity, expected, false);
  double want[6], got[6];
  expected.Get(want[0], want[1], want[2], want[3], want[4], want[5]);
  box.Get(got[0], got[1], got[2], got[3], got[4], got[5]);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], want[k]);
}

TEST_F(ModelerTest, SubentityNumbersFollowTheKernelsMaps) {
  for (const ShapeCase& c : numberedShapes()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.shape.IsNull());
    const nbemu::Geometry geometry(c.shape);
    const Numbering expected = kernelNumbering(c.shape);
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(c.shape, TopAbs_FACE, faces);
    ASSERT_EQ(geometry.faceCount(), faces.Extent());
    for (int i = 1; i <= faces.Extent(); ++i) {
      SCOPED_TRACE("face " + std::to_string(i));
      EXPECT_TRUE(geometry.face(i).IsSame(faces(i)));
      expectKernelsBox(faces(i), geometry.faceBox(i));
    }
    ASSERT_EQ(geometry.edgeCount(), static_cast<int>(expected.edges.size()));
    for (int j = 1; j <= geometry.edgeCount(); ++j) {
      SCOPED_TRACE("edge " + std::to_string(j));
      const std::size_t at = static_cast<std::size_t>(j - 1);
      EXPECT_TRUE(geometry.edge(j).IsSame(expected.edges[at]));
      EXPECT_EQ(geometry.facesOfEdge(j), expected.facesOfEdge[at]);
      expectKernelsBox(expected.edges[at], geometry.edgeBox(j));
    }
  }
}

// The numbers, faces of each edge, boxes and curve kinds of a face entity,
// against the kernel's of that face alone.
void expectNumberedAsTheFaceAlone(const AcDbEntity& entity, const TopoDS_Face& face) {
  const nbemu::Geometry& geometry = *nbemu::geometryOf(entity);
  const Numbering expected = kernelNumbering(face);
  ASSERT_EQ(geometry.faceCount(), 1);
  EXPECT_TRUE(geometry.face(1).IsEqual(face));
  expectKernelsBox(face, geometry.faceBox(1));
  ASSERT_EQ(geometry.edgeCount(), static_cast<int>(expected.edges.size()));
  for (int j = 1; j <= geometry.edgeCount(); ++j) {
    SCOPED_TRACE("edge " + std::to_string(j));
    const TopoDS_Edge& edge = expected.edges[static_cast<std::size_t>(j - 1)];
    EXPECT_TRUE(geometry.edge(j).IsEqual(edge));
    EXPECT_EQ(geometry.facesOfEdge(j), std::vector<int>{1});
    expectKernelsBox(edge, geometry.edgeBox(j));
    EXPECT_EQ(geometry.edgeKind(j), nbemu::curves::kindOf(edge));
  }
}

// Every entity made from one face of a solid shares what is known of that
// face; each still numbers the face as the face alone, and one moved
// numbers its own moved face while the others keep theirs.
TEST_F(ModelerTest, FaceEntitiesOfASolidNumberTheirFaceAsTheFaceAlone) {
  for (const ShapeCase& c : numberedShapes()) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.shape.IsNull());
    EntityPtr solid(nbemu::entityForShape(c.shape));
    const nbemu::Geometry& geometry = *nbemu::geometryOf(*solid);
    for (int i = 1; i <= geometry.faceCount(); ++i) {
      SCOPED_TRACE("face " + std::to_string(i));
      const TopoDS_Face face = geometry.face(i);
      EntityPtr first = subent(*solid, AcDb::kFaceSubentType, i);
      EntityPtr second = subent(*solid, AcDb::kFaceSubentType, i);
      ASSERT_TRUE(first && second);
      expectNumberedAsTheFaceAlone(*first, face);
      ASSERT_EQ(first->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5))), Acad::eOk);
      const TopoDS_Shape& moved = nbemu::geometryOf(*first)->shape();
      EXPECT_FALSE(moved.IsSame(face));
      expectNumberedAsTheFaceAlone(*first, TopoDS::Face(moved));
      expectNumberedAsTheFaceAlone(*second, face);
    }
  }
}

// Every face and edge box of the entity is the kernel's box of that face or
// edge, to the last bit.
void expectKernelsBoxes(const AcDbEntity& entity) {
  const nbemu::Geometry& geometry = *nbemu::geometryOf(entity);
  for (int i = 1; i <= geometry.faceCount(); ++i) {
    SCOPED_TRACE("face " + std::to_string(i));
    expectKernelsBox(geometry.face(i), geometry.faceBox(i));
  }
  for (int j = 1; j <= geometry.edgeCount(); ++j) {
    SCOPED_TRACE("edge " + std::to_string(j));
    expectKernelsBox(geometry.edge(j), geometry.edgeBox(j));
  }
}

// A solid made from shape with its boxes built, as the drawing builds them.
std::unique_ptr<AcDb3dSolid> boxedSolid(const TopoDS_Shape& shape) {
  std::unique_ptr<AcDb3dSolid> solid(AcDb3dSolid::cast(nbemu::entityForShape(shape)));
  if (solid) nbemu::modeler::prepareForQueries(*solid);
  return solid;
}

// Solids that keep faces and edges of their earlier shape (a copy, both
// sides of a slice, the union of the sides) take those boxes over; each
// must still be the kernel's box of what the solid now has, also after a
// kept edge's tolerance was raised in place.
TEST_F(ModelerTest, BoxesKeptFromAnEarlierShapeAreTheKernels) {
  const struct {
    const char* name;
    TopoDS_Shape shape;
  } cases[] = {
      {"plate with twenty holes", plateWithHoles(1, 20)},
      {"shared model", sharedModelShape("motor-bracket-2mm.step")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<AcDb3dSolid> original = boxedSolid(c.shape);
    ASSERT_TRUE(original);
    std::unique_ptr<AcDb3dSolid> solid(AcDb3dSolid::cast(original->clone()));
    ASSERT_TRUE(solid);
    {
      SCOPED_TRACE("copy");
      expectKernelsBoxes(*solid);
    }
    const Bnd_Box& extents = nbemu::geometryOf(*solid)->extents();
    double x0, y0, z0, x1, y1, z1;
    extents.Get(x0, y0, z0, x1, y1, z1);
    AcDb3dSolid* negative = nullptr;
    ASSERT_EQ(solid->getSlice(AcGePlane({(x0 + x1) / 2, 0, 0}, {1, 0, 0}), true, negative),
              Acad::eOk);
    std::unique_ptr<AcDb3dSolid> other(negative);
    ASSERT_TRUE(other);
    {
      SCOPED_TRACE("the sides of a slice");
      expectKernelsBoxes(*solid);
      expectKernelsBoxes(*other);
    }
    ASSERT_EQ(solid->booleanOper(AcDb::kBoolUnite, other.get()), Acad::eOk);
    {
      SCOPED_TRACE("the sides united");
      expectKernelsBoxes(*solid);
    }
    // An edge's tolerance raised in place, then a shape that keeps it.
    const TopoDS_Shape united = nbemu::geometryOf(*solid)->shape();
    const TopoDS_Edge edge = nbemu::geometryOf(*solid)->edge(1);
    BRep_Builder().UpdateEdge(edge, 10 * BRep_Tool::Tolerance(edge) + 1e-3);
    nbemu::geometryOf(*solid)->setShape(united.Reversed());
    {
      SCOPED_TRACE("a kept edge's tolerance raised");
      expectKernelsBoxes(*solid);
    }
  }
}

}  // namespace
}  // namespace nbtest
