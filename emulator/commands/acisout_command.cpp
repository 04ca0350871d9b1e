#include "emulator/commands/acisout_command.h"
#include "emulator/db/object_access.h"

#include <vector>

#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "emulator/modeler/geometry.h"
#include "emulator/sat/sat_file.h"
#include "emulator/sat/sat_writer.h"
#include "host/dbbrep.h"

namespace nbemu::commands {

namespace {

constexpr std::size_t kKeptText = 1 << 20;

bool isBrep(const AcDbEntity& entity) {
  return entity.isKindOf(AcDb3dSolid::desc()) || entity.isKindOf(AcDbBody::desc()) ||
         entity.isKindOf(AcDbRegion::desc());
}

std::string unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

// The entities are read where they stand, without opening them: the caller
// of the command may hold them open for read.
void acisOut(CommandInput& input) {
  Session& session = input.session();
  const std::vector<AcDbObjectId> ids = input.selectObjects("\nSelect objects: ");
  if (ids.empty()) input.fail("\nNo objects selected.");
  std::vector<TopoDS_Shape> shapes;
  shapes.reserve(ids.size());
  for (AcDbObjectId id : ids) {
    const AcDbEntity* entity = session.database().peekEntity(id);
    if (!entity || !isBrep(*entity) || !nbemu::geometryOf(*entity) ||
        nbemu::geometryOf(*entity)->isEmpty())
      input.fail("\n" + entityLabel(session, id) + " is not a 3D solid, body or region.");
    shapes.push_back(nbemu::geometryOf(*entity)->shape());
  }
  const std::string path = unquoted(input.word("\nEnter SAT file name: "));
  std::string error;
  // One buffer for every export: an explode writes one file per curved face.
  static std::string text;
  if (!sat::writeSat(shapes, text, error))
    input.fail("\nThe objects cannot be written as SAT: " + error + ".");
  const bool failPartWay = session.faults().shouldFail("acisout_write");
  const bool written = sat::replaceFile(path, text, error, failPartWay);
  // A large solid's text is not kept for the faces that follow.
  if (text.capacity() > kKeptText) std::string().swap(text);
  if (!written) input.fail("\nCan't write SAT file " + path + ": " + error + ".");
}

}  // namespace

void registerAcisOutCommand(const Registrar& add) {
  add("ACISOUT", acisOut);
}

}  // namespace nbemu::commands
