#include "emulator/picking/entity_definition.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/core/resbuf_nodes.h"
#include "host/dbblocks.h"
#include "host/dbcurves.h"

namespace nbemu {

namespace {

DefinitionGroup nameGroup(short code, AcDbObjectId id) {
  DefinitionGroup g;
  g.code = code;
  g.kind = DefinitionGroup::Kind::kName;
  g.id = id;
  return g;
}

DefinitionGroup textGroup(short code, std::string text) {
  DefinitionGroup g;
  g.code = code;
  g.kind = DefinitionGroup::Kind::kText;
  g.text = std::move(text);
  return g;
}

DefinitionGroup pointGroup(short code, const AcGePoint3d& point) {
  DefinitionGroup g;
  g.code = code;
  g.kind = DefinitionGroup::Kind::kPoint;
  g.point = point;
  return g;
}

std::string handleText(AcDbObjectId id) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%X", static_cast<unsigned>(id.handle()));
  return buffer;
}

char* copyString(const std::string& text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

std::optional<std::vector<DefinitionGroup>> entityDefinition(const Database& database,
                                                             AcDbObjectId id) {
  if (id.isNull()) return std::nullopt;
  const AcDbEntity* entity = database.peekEntity(id);
  if (!entity || entity->isErased()) return std::nullopt;
  std::vector<DefinitionGroup> groups;
  groups.push_back(nameGroup(-1, id));
  const std::string* typeName = database.typeNameOverride(id);
  groups.push_back(textGroup(0, typeName ? *typeName : entity->typeName()));
  groups.push_back(textGroup(5, handleText(id)));
  groups.push_back(textGroup(8, "0"));  // the one layer the drawing has
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    groups.push_back(pointGroup(10, line->startPoint()));
    groups.push_back(pointGroup(11, line->endPoint()));
  } else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity)) {
    const AcDbBlockTableRecord* block =
        AcDbBlockTableRecord::cast(database.peek(ref->blockTableRecord()));
    groups.push_back(textGroup(2, block && block->name() ? block->name() : ""));
    groups.push_back(pointGroup(10, ref->position()));
  }
  return groups;
}

resbuf* definitionChain(const Database& database, const std::vector<DefinitionGroup>& groups) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const DefinitionGroup& g : groups) {
    resbuf* node = newNode(g.code);
    if (!node) {
      freeChain(head);
      return nullptr;
    }
    *tail = node;
    tail = &node->rbnext;
    switch (g.kind) {
      case DefinitionGroup::Kind::kName:
        database.nameOf(g.id, node->resval.rlname);
        break;
      case DefinitionGroup::Kind::kText:
        node->resval.rstring = copyString(g.text);
        if (!node->resval.rstring) {
          freeChain(head);
          return nullptr;
        }
        break;
      case DefinitionGroup::Kind::kPoint:
        node->resval.rpoint[0] = g.point.x;
        node->resval.rpoint[1] = g.point.y;
        node->resval.rpoint[2] = g.point.z;
        break;
    }
  }
  return head;
}

}  // namespace nbemu
