// What a solid keeps of its faces: a region's plane on a face whose
// vertices lie off it within their tolerance, the same plane as the long
// way works it out, picks on a face with many holes, and the data a face's
// entity shares with its solid.
#include <BRepAdaptor_Surface.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include "emulator/db/object_access.h"
#include "emulator/modeler/face_data.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

EntityPtr solidOf(const TopoDS_Shape& shape) {
  return EntityPtr(nbemu::entityForShape(shape));
}

// A 10 x 20 x 40 box whose top vertices sit 2.6e-4 above the top face, as
// a real part's may within their tolerance.
TopoDS_Shape boxWithRaisedTopVertices() {
  TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 20, 40)).Shape();
  BRep_Builder builder;
  for (TopExp_Explorer e(box, TopAbs_VERTEX); e.More(); e.Next()) {
    const TopoDS_Vertex& v = TopoDS::Vertex(e.Current());
    const gp_Pnt p = BRep_Tool::Pnt(v);
    if (p.Z() > 39) builder.UpdateVertex(v, gp_Pnt(p.X(), p.Y(), 40.00026), 1e-3);
  }
  return box;
}

TEST_F(ModelerTest, RegionPlaneLiesOnTheFaceWhereItsVerticesDoNot) {
  EntityPtr solid = solidOf(boxWithRaisedTopVertices());
  int tops = 0;
  for (const EntityPtr& face : subents(*solid, AcDb::kFaceSubentType)) {
    auto* region = AcDbRegion::cast(face.get());
    ASSERT_TRUE(region);
    AcGeVector3d normal;
    ASSERT_EQ(region->getNormal(normal), Acad::eOk);
    if (!normal.isEqualTo(AcGeVector3d(0, 0, 1))) continue;
    ++tops;
    AcGePlane plane;
    ASSERT_EQ(region->getPlane(plane), Acad::eOk);
    // The wall distance from the bottom face is 40, not 40.00026.
    EXPECT_NEAR(plane.pointOnPlane().z, 40.0, 1e-12);
    EXPECT_NEAR(plane.distanceTo(AcGePoint3d(3, 4, 0)), 40.0, 1e-12);
  }
  EXPECT_EQ(tops, 1);
}

// A 2 mm plate, 60 x 30, with 3 x 6 holes of radius 3 on a 10 mm grid.
TEST_F(ModelerTest, PicksOnAFaceWithManyHoles) {
  EntityPtr plate = solidOf(plateWithHoles(3, 6));
  const int faces = nbemu::geometryOf(*plate)->faceCount();
  ASSERT_EQ(faces, 6 + 18);
  struct Case {
    AcGePoint3d at;
    bool hit;  // the top face, inside; else nothing (in a hole, off the plate)
  } cases[] = {
      {{10, 10, 2}, true},  {{50, 20, 2}, true},    {{35, 15, 2}, false},  {{5, 5, 2}, false},
      {{57, 25, 2}, false}, {{60.5, 10, 2}, false}, {{0.5, 0.5, 2}, true}, {{30, 10, 2}, true},
      {{45, 29, 2}, true},  {{15, 25, 2}, false},
  };
  for (int pass = 0; pass < 2; ++pass)  // the second pass on what the first built
    for (const Case& c : cases) {
      const auto hit = nbemu::modeler::pickOnEntity(*plate, c.at, 0.1, false);
      EXPECT_EQ(hit.has_value(), c.hit) << c.at.x << "," << c.at.y;
      if (!hit || !c.hit) continue;
      EXPECT_FALSE(hit->onEdge);
      EntityPtr face = subent(*plate, AcDb::kFaceSubentType, hit->marker);
      AcGeVector3d normal;
      ASSERT_TRUE(AcDbRegion::cast(face.get()));
      AcDbRegion::cast(face.get())->getNormal(normal);
      EXPECT_TRUE(normal.isEqualTo(AcGeVector3d(0, 0, 1))) << c.at.x << "," << c.at.y;
    }
}

// A planar face's frame the long way: the surface bounded by the face, its
// derivatives at the middle of the face's bounds, the first vertex of the
// kernel's outer wire put onto the plane.
nbemu::FaceData::Frame longWayFrame(const TopoDS_Face& face) {
  BRepAdaptor_Surface surface(face);
  double u0, u1, v0, v1;
  BRepTools::UVBounds(face, u0, u1, v0, v1);
  gp_Pnt middle;
  gp_Vec du, dv;
  surface.D1((u0 + u1) / 2, (v0 + v1) / 2, middle, du, dv);
  gp_Vec normal = du.Crossed(dv).Normalized();
  if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
  nbemu::FaceData::Frame frame{middle, du.Normalized(), normal};
  const TopoDS_Wire outer = BRepTools::OuterWire(face);
  TopExp_Explorer vertex(outer, TopAbs_VERTEX);
  if (vertex.More()) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    const gp_Pln plane = surface.Plane();
    const gp_Vec n(plane.Axis().Direction());
    frame.origin = p.Translated(-n * gp_Vec(plane.Location(), p).Dot(n));
  }
  return frame;
}

void expectSame(const gp_XYZ& got, const gp_XYZ& want) {
  EXPECT_EQ(got.X(), want.X());
  EXPECT_EQ(got.Y(), want.Y());
  EXPECT_EQ(got.Z(), want.Z());
}

TEST_F(ModelerTest, OuterWiresAndPlanesOfFacesAreTheKernelsToTheLastBit) {
  const TopoDS_Shape shapes[] = {plateWithHoles(3, 6), sharedModelShape("small-cover-1mm.step"),
                                 sharedModelShape("countersunk-plate-6mm.step")};
  int planes = 0;
  for (const TopoDS_Shape& shape : shapes) {
    ASSERT_FALSE(shape.IsNull());
    const nbemu::Geometry geometry(shape);
    for (int f = 1; f <= geometry.faceCount(); ++f) {
      const nbemu::FaceData& data = *geometry.faceData(f);
      SCOPED_TRACE("face " + std::to_string(f));
      // A first pick sorts the face's loops, which tells the outer one too.
      data.classify(0, 0);
      EXPECT_TRUE(data.outerWire().IsEqual(BRepTools::OuterWire(data.face())));
      if (BRepAdaptor_Surface(data.face()).GetType() != GeomAbs_Plane) continue;
      ++planes;
      ASSERT_TRUE(data.frame());
      const nbemu::FaceData::Frame want = longWayFrame(data.face());
      expectSame(data.frame()->origin.XYZ(), want.origin.XYZ());
      expectSame(data.frame()->x.XYZ(), want.x.XYZ());
      expectSame(data.frame()->normal.XYZ(), want.normal.XYZ());
    }
  }
  EXPECT_GT(planes, 40);
}

TEST_F(ModelerTest, FacesAreTakenPlanarAsTheSurfacesAdaptorTellsIt) {
  int planar = 0, curved = 0;
  for (const char* model : {"small-cover-1mm.step", "countersunk-plate-6mm.step",
                            "turned-adapter-chamfers.step", "nist-ctc01-machined.step"}) {
    const nbemu::Geometry geometry(sharedModelShape(model));
    for (int f = 1; f <= geometry.faceCount(); ++f) {
      const nbemu::FaceData& data = *geometry.faceData(f);
      EXPECT_EQ(data.planar(), nbemu::isPlanar(data.face())) << model << " face " << f;
      ++(data.planar() ? planar : curved);
    }
  }
  EXPECT_GT(planar, 40);
  EXPECT_GT(curved, 40);
}

TEST_F(ModelerTest, FaceEntitiesShareTheirSolidsFaceData) {
  EntityPtr plate = solidOf(plateWithHoles(3, 6));
  const nbemu::Geometry& g = *nbemu::geometryOf(*plate);
  for (int f = 1; f <= g.faceCount(); ++f) {
    EntityPtr face = subent(*plate, AcDb::kFaceSubentType, f);
    ASSERT_TRUE(face);
    EXPECT_EQ(nbemu::geometryOf(*face)->faceData(1), g.faceData(f)) << f;
  }
  // A changed shape drops the data; a moved face entity has its own.
  EntityPtr face = subent(*plate, AcDb::kFaceSubentType, 1);
  face->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 5)));
  EXPECT_NE(nbemu::geometryOf(*face)->faceData(1), g.faceData(1));
  AcGePlane plane;
  ASSERT_EQ(AcDbRegion::cast(face.get())->getPlane(plane), Acad::eOk);
  EntityPtr unmoved = subent(*plate, AcDb::kFaceSubentType, 1);
  AcGePlane before;
  ASSERT_EQ(AcDbRegion::cast(unmoved.get())->getPlane(before), Acad::eOk);
  EXPECT_NEAR(plane.pointOnPlane().distanceTo(before.pointOnPlane()), 5.0, 1e-9);
}

}  // namespace
}  // namespace nbtest
