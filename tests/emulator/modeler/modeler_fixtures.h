// Helpers of the modeler's tests: entities owned by the test, subentities
// of one type, and a bare host session for each test.
#pragma once

#include <gtest/gtest.h>

#include <TopoDS_Shape.hxx>

#include <memory>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"

namespace nbtest {

using EntityPtr = std::unique_ptr<AcDbEntity>;

EntityPtr subent(const AcDbEntity& entity, AcDb::SubentType type, int index);
// Every subentity of type, index 1 up to the first null.
std::vector<EntityPtr> subents(const AcDbEntity& entity, AcDb::SubentType type);
double volumeOf(const AcDbEntity& entity);
// The solid of a file of ../shared/models (a null shape when it has none).
TopoDS_Shape sharedModelShape(const char* file);
AcDbExtents extentsOf(const AcDbEntity& entity);
// A 2 mm plate drilled with rows x columns holes of radius 3 on a 10 mm
// grid, in one cut.
TopoDS_Shape plateWithHoles(int rows, int columns);

// The paths at a marker, freed by the holder.
struct MarkerPaths {
  Acad::ErrorStatus status = Acad::eOk;
  std::vector<AcDbFullSubentPath> paths;
  bool arrayGiven = false;
};
MarkerPaths pathsAt(const AcDbEntity& entity, AcDb::SubentType type, int marker, int numInserts = 0,
                    AcDbObjectId* stack = nullptr);

class ModelerTest : public ::testing::Test {
 protected:
  nbemu::Session session_;
};

inline void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace nbtest
