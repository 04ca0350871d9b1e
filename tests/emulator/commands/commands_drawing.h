// A drawing for the command tests: a session with the command function in
// LISP, and what the tests read back of the drawing.
#pragma once

#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/lisp/value.h"
#include "host/dbblocks.h"
#include "host/dbbrep.h"

namespace cmdtest {

class Drawing {
 public:
  Drawing();

  mutable nbemu::Session session;  // read by the const queries too

  // Evaluates text; a LISP error fails the test.
  nbemu::lisp::Value eval(const std::string& text);
  // Sets a LISP variable to the entity name of id.
  void setName(const std::string& variable, AcDbObjectId id);
  void nameOf(AcDbObjectId id, ads_name& name) { session.database().nameOf(id, name); }

  std::vector<AcDbObjectId> modelSpace() const;
  std::vector<AcDbObjectId> blockEntities(const std::string& block) const;
  const AcDbEntity* entity(AcDbObjectId id) const { return session.database().peekEntity(id); }
  std::string typeName(AcDbObjectId id) const;
  // The types of model space's entities, in drawing order.
  std::vector<std::string> modelSpaceTypes() const;

  // How many subentities of type the entity has (subentPtr until null).
  int subentityCount(AcDbObjectId id, AcDb::SubentType type) const;
  AcDbExtents extents(AcDbObjectId id) const;

  // Model space (and the named blocks) as text: ids, types, extents; for
  // checking that a failed command changed nothing.
  std::string snapshot(const std::vector<std::string>& blocks = {}) const;

  const std::string& printed() const { return session.transcript().text(); }
};

// Corners equal within 1e-6.
bool sameExtents(const AcDbExtents& e, const AcGePoint3d& min, const AcGePoint3d& max);

}  // namespace cmdtest
