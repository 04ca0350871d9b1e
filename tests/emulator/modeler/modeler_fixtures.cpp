#include "tests/emulator/modeler/modeler_fixtures.h"
#include "emulator/db/object_access.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_ListOfShape.hxx>

#include "emulator/modeler/geometry.h"

namespace nbtest {

EntityPtr subent(const AcDbEntity& entity, AcDb::SubentType type, int index) {
  return EntityPtr(entity.subentPtr(AcDbFullSubentPath(type, index)));
}

std::vector<EntityPtr> subents(const AcDbEntity& entity, AcDb::SubentType type) {
  std::vector<EntityPtr> all;
  for (int i = 1;; ++i) {
    EntityPtr sub = subent(entity, type, i);
    if (!sub) break;
    all.push_back(std::move(sub));
  }
  return all;
}

TopoDS_Shape sharedModelShape(const char* file) {
  nbemu::modeler::ImportResult imported =
      nbemu::modeler::importStep(std::string(NB_SOURCE_DIR) + "/../shared/models/" + file);
  TopoDS_Shape shape;
  if (!imported.root) return shape;
  if (!imported.root->solids.empty()) shape = nbemu::geometryOf(*imported.root->solids[0])->shape();
  for (AcDb3dSolid* solid : imported.root->solids) delete solid;
  return shape;
}

double volumeOf(const AcDbEntity& entity) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(nbemu::geometryOf(entity)->shape(), props);
  return props.Mass();
}

AcDbExtents extentsOf(const AcDbEntity& entity) {
  AcDbExtents extents;
  EXPECT_EQ(entity.getGeomExtents(extents), Acad::eOk);
  return extents;
}

MarkerPaths pathsAt(const AcDbEntity& entity, AcDb::SubentType type, int marker, int numInserts,
                    AcDbObjectId* stack) {
  MarkerPaths result;
  int count = -1;
  AcDbFullSubentPath* paths = nullptr;
  result.status = entity.getSubentPathsAtGsMarker(type, marker, AcGePoint3d::kOrigin,
                                                  AcGeMatrix3d(), count, paths, numInserts, stack);
  result.arrayGiven = paths != nullptr;
  for (int i = 0; i < count; ++i) result.paths.push_back(paths[i]);
  delete[] paths;
  return result;
}

TopoDS_Shape plateWithHoles(int rows, int columns) {
  TopTools_ListOfShape arguments, tools;
  arguments.Append(
      BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10.0 * columns, 10.0 * rows, 2)).Shape());
  for (int i = 0; i < rows * columns; ++i)
    tools.Append(
        BRepPrimAPI_MakeCylinder(
            gp_Ax2(gp_Pnt(5.0 + 10 * (i % columns), 5.0 + 10 * (i / columns), -1), gp::DZ()), 3, 4)
            .Shape());
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  return cut.Shape();
}

}  // namespace nbtest
