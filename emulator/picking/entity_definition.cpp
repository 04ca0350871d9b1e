#include "emulator/picking/entity_definition.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emulator/core/resbuf_nodes.h"
#include "host/dbblocks.h"
#include "host/dbcurves.h"

namespace nbemu {

namespace {

DefinitionGroup nameGroup(short code, AcDbObjectId id) {
  return DxfGroup::name(code, id);
}
DefinitionGroup textGroup(short code, std::string text) {
  return DxfGroup::ofText(code, std::move(text));
}
DefinitionGroup pointGroup(short code, const AcGePoint3d& point) {
  return DxfGroup::ofPoint(code, point);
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
  groups.push_back(textGroup(8, database.layers().layerOf(id)));
  const short color = database.layers().colorOf(id);
  if (color != kColorByLayer) groups.push_back(DxfGroup::ofInt(62, color));
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    groups.push_back(pointGroup(10, line->startPoint()));
    groups.push_back(pointGroup(11, line->endPoint()));
  } else if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    groups.push_back(pointGroup(10, circle->center()));
    groups.push_back(DxfGroup::ofReal(40, circle->radius()));
    const AcGeVector3d n = circle->normal();
    groups.push_back(pointGroup(210, AcGePoint3d(n.x, n.y, n.z)));
  } else if (const AcDbArc* arc = AcDbArc::cast(entity)) {
    groups.push_back(pointGroup(10, arc->center()));
    groups.push_back(DxfGroup::ofReal(40, arc->radius()));
    groups.push_back(DxfGroup::ofReal(50, arc->startAngle()));
    groups.push_back(DxfGroup::ofReal(51, arc->endAngle()));
    const AcGeVector3d n = arc->normal();
    groups.push_back(pointGroup(210, AcGePoint3d(n.x, n.y, n.z)));
  } else if (const AcDbBlockReference* ref = AcDbBlockReference::cast(entity)) {
    const AcDbBlockTableRecord* block =
        AcDbBlockTableRecord::cast(database.peek(ref->blockTableRecord()));
    groups.push_back(textGroup(2, block && block->name() ? block->name() : ""));
    groups.push_back(pointGroup(10, ref->position()));
    const InsertPlacement placement = insertPlacement(*ref);
    groups.push_back(DxfGroup::ofReal(41, placement.scale[0]));
    groups.push_back(DxfGroup::ofReal(42, placement.scale[1]));
    groups.push_back(DxfGroup::ofReal(43, placement.scale[2]));
    groups.push_back(DxfGroup::ofReal(50, placement.rotation));
  }
  return groups;
}

InsertPlacement insertPlacement(const AcDbBlockReference& reference) {
  const AcGeMatrix3d t = reference.blockTransform();
  InsertPlacement p;
  const AcGeVector3d x = t * AcGeVector3d(1, 0, 0);
  p.scale[0] = x.length();
  p.scale[1] = (t * AcGeVector3d(0, 1, 0)).length();
  p.scale[2] = (t * AcGeVector3d(0, 0, 1)).length();
  p.rotation = std::atan2(x.y, x.x);
  if (p.rotation < 0) p.rotation += 2 * 3.14159265358979323846;
  if (p.rotation < 1e-12) p.rotation = 0;
  return p;
}

std::optional<std::vector<DefinitionGroup>> recordDefinition(const Database& database,
                                                             AcDbObjectId id) {
  if (id.isNull()) return std::nullopt;
  std::vector<DefinitionGroup> groups;
  if (const LayerRecord* layer = database.layers().findById(id)) {
    groups.push_back(nameGroup(-1, id));
    groups.push_back(textGroup(0, "LAYER"));
    groups.push_back(textGroup(2, layer->name));
    groups.push_back(DxfGroup::ofInt(70, layer->flags));
    groups.push_back(DxfGroup::ofInt(62, layer->color));
    groups.push_back(textGroup(6, layer->linetype));
    return groups;
  }
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(database.peek(id));
  if (!block || id == database.modelSpaceId()) return std::nullopt;
  groups.push_back(nameGroup(-1, id));
  groups.push_back(textGroup(0, "BLOCK"));
  groups.push_back(textGroup(2, block->name() ? block->name() : ""));
  groups.push_back(DxfGroup::ofInt(70, 0));
  groups.push_back(pointGroup(10, AcGePoint3d(0, 0, 0)));
  std::vector<AcDbObjectId> inside = database.entitiesOf(*block);
  if (!inside.empty()) groups.push_back(nameGroup(-2, inside.front()));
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
      case DefinitionGroup::Kind::kInt:
        if (g.code >= 90 && g.code <= 99)
          node->resval.rlong = g.integer;
        else
          node->resval.rint = static_cast<short>(g.integer);
        break;
      case DefinitionGroup::Kind::kReal:
        node->resval.rreal = g.real;
        break;
    }
  }
  return head;
}

}  // namespace nbemu
