// -BLOCK and -INSERT: block definitions made from entities of model space,
// and references that insert them (blocks may hold references to others).
#include <memory>
#include <vector>

#include "emulator/commands/block_names.h"
#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "host/dbblocks.h"

namespace nbemu::commands {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

std::string quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// The entities leave model space for the new block, moved so that the base
// point becomes the block's origin.
void block(CommandInput& input) {
  Session& session = input.session();
  Database& db = session.database();
  std::string name = input.word("\nEnter block name: ");
  if (!isValidBlockName(name)) input.fail("\nInvalid block name " + quoted(name) + ".");
  if (db.block(name)) input.fail("\nBlock " + quoted(name) + " already exists.");
  AcGePoint3d base = session.ucs().toWorld(input.point("\nSpecify insertion base point: "));
  std::vector<AcDbObjectId> ids = input.selectObjects("\nSelect objects: ");
  if (ids.empty()) input.fail("\nNo objects selected.");

  // Every entity is opened before any is changed: one that is open elsewhere
  // ends the command with the drawing untouched.
  std::vector<std::unique_ptr<EntityForWrite>> opened;
  for (AcDbObjectId id : ids) {
    opened.push_back(std::make_unique<EntityForWrite>(session, id));
    if (!opened.back()->get())
      input.fail("\n" + entityLabel(session, id) + " is open and cannot be changed.");
  }
  AcGeMatrix3d toBlock = AcGeMatrix3d::translation(AcGePoint3d::kOrigin - base);
  for (auto& entity : opened) entity->get()->transformBy(toBlock);
  opened.clear();

  AcDbBlockTableRecord* record = db.createBlock(name);
  if (!record) input.fail("\nBlock " + quoted(name) + " could not be made.");
  db.moveToBlock(ids, *record);
}

void insert(CommandInput& input) {
  Session& session = input.session();
  Database& db = session.database();
  std::string name = input.word("\nEnter block name: ");
  AcDbBlockTableRecord* record = isValidBlockName(name) ? db.block(name) : nullptr;
  if (!record) input.fail("\nBlock " + quoted(name) + " not found.");
  AcGePoint3d at = input.point("\nSpecify insertion point: ");
  double xScale = input.number("\nEnter X scale factor <1>: ", NumberRule::NonZero, 1.0);
  double yScale =
      input.number("\nEnter Y scale factor <use X scale factor>: ", NumberRule::NonZero, xScale);
  double rotation = input.number("\nSpecify rotation angle <0>: ", NumberRule::Any, 0.0);

  // Block coordinates, scaled (z as x), turned about the UCS's z axis and
  // placed at the insertion point, then taken from the UCS to the world.
  AcGeMatrix3d scale;
  scale.entry[0][0] = xScale;
  scale.entry[1][1] = yScale;
  scale.entry[2][2] = xScale;
  AcGeMatrix3d transform = session.ucs().ucsToWorld() * AcGeMatrix3d::translation(at.asVector()) *
                           AcGeMatrix3d::rotation(rotation * kDegree, AcGeVector3d::kZAxis) * scale;
  auto* reference = new AcDbBlockReference(transform * AcGePoint3d::kOrigin, record->objectId());
  if (reference->setBlockTransform(transform) != Acad::eOk) {
    delete reference;
    input.fail("\nBlock " + quoted(name) + " cannot be inserted so.");
  }
  if (addToModelSpace(session, reference).isNull())
    input.fail("\nThe block reference could not be added to the drawing.");
}

}  // namespace

void registerBlockCommands(const Registrar& add) {
  add("-BLOCK", block);
  add("-INSERT", insert);
}

}  // namespace nbemu::commands
