/*
 * Runs LISP command text in an emulator session and reads the resulting drawing back. Each query
 * starts from an entity id or from the entity list of model space or a block, and they all read
 * the one session, so their answers change with each evaluated command. The text form combines
 * these queries, which lets a test compare the drawing before and after a command.
 */
#include "tests/emulator/commands/commands_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "emulator/commands/command_lisp_functions.h"

namespace cmdtest {

Drawing::Drawing() {
  nbemu::defineCommandLispFunctions(session);
}

nbemu::lisp::Value Drawing::eval(const std::string& text) {
  auto result = session.lisp().evalText(text, "test");
  // A failed expectation doesn't stop the test, so the value is returned even after a LISP error.
  EXPECT_TRUE(result.ok) << text << "\n" << printed();
  return result.value;
}

void Drawing::setName(const std::string& variable, AcDbObjectId id) {
  ads_name name;
  nameOf(id, name);
  session.lisp().setVariable(variable, nbemu::lisp::makeEname(name[0], name[1]));
}

std::vector<AcDbObjectId> Drawing::modelSpace() const {
  return session.database().entitiesOf(*session.database().modelSpace());
}

std::vector<AcDbObjectId> Drawing::blockEntities(const std::string& block) const {
  const AcDbBlockTableRecord* record = session.database().block(block);
  // An unknown block gives the same empty list as an empty one; snapshot's header line tells them
  // apart.
  return record ? session.database().entitiesOf(*record) : std::vector<AcDbObjectId>{};
}

std::string Drawing::typeName(AcDbObjectId id) const {
  const AcDbEntity* e = entity(id);
  return e ? e->typeName() : "";
}

std::vector<std::string> Drawing::modelSpaceTypes() const {
  std::vector<std::string> types;
  for (AcDbObjectId id : modelSpace()) types.push_back(typeName(id));
  return types;
}

int Drawing::subentityCount(AcDbObjectId id, AcDb::SubentType type) const {
  const AcDbEntity* e = entity(id);
  // Minus one keeps a missing entity distinct from one with no subentities of this type.
  if (!e) return -1;
  // Subentity indices start at 1: for a box, faces 1 to 6 come back, 7 is null, and n stays 6. The
  // unique_ptr deletes each probe.
  int n = 0;
  while (std::unique_ptr<AcDbEntity>(e->subentPtr(AcDbFullSubentPath(type, n + 1)))) ++n;
  return n;
}

AcDbExtents Drawing::extents(AcDbObjectId id) const {
  AcDbExtents e;
  if (const AcDbEntity* entity = this->entity(id)) entity->getGeomExtents(e);
  return e;
}

std::string Drawing::snapshot(const std::vector<std::string>& blocks) const {
  std::string text;
  auto describe = [&](const char* where, const std::vector<AcDbObjectId>& ids) {
    for (AcDbObjectId id : ids) {
      AcDbExtents e = extents(id);
      char line[256];
      // Six significant digits hide smaller changes: 100.0001 prints as 100.
      std::snprintf(line, sizeof line, "%s %x %s (%.6g %.6g %.6g) (%.6g %.6g %.6g)\n", where,
                    static_cast<unsigned>(id.handle()), typeName(id).c_str(), e.minPoint().x,
                    e.minPoint().y, e.minPoint().z, e.maxPoint().x, e.maxPoint().y, e.maxPoint().z);
      text += line;
    }
  };
  describe("*MODEL_SPACE", modelSpace());
  for (const std::string& block : blocks) {
    text += session.database().block(block) ? "block " + block + "\n" : "";
    describe(block.c_str(), blockEntities(block));
  }
  return text;
}

bool sameExtents(const AcDbExtents& e, const AcGePoint3d& min, const AcGePoint3d& max) {
  AcGeTol tol;
  tol.setEqualPoint(1e-6);
  return e.minPoint().isEqualTo(min, tol) && e.maxPoint().isEqualTo(max, tol);
}

}  // namespace cmdtest
