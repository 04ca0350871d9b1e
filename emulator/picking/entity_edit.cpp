#include "emulator/picking/entity_edit.h"

#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "emulator/core/session.h"
#include "emulator/picking/entity_definition.h"
#include "host/dbblocks.h"
#include "host/dbcurves.h"

namespace nbemu {

namespace {

constexpr double kSame = 1e-9;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const DxfGroup* findGroup(const std::vector<DxfGroup>& groups, short code) {
  for (const DxfGroup& g : groups)
    if (g.code == code) return &g;
  return nullptr;
}

bool samePoint(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame &&
         std::fabs(a.z - b.z) <= kSame;
}

double number(const DxfGroup& g) {
  return g.kind == DxfGroup::Kind::kInt ? g.integer : g.real;
}

// The properties every entity has, checked; applied after the class's own.
struct Common {
  std::optional<std::string> layer;  // to be made when missing
  std::optional<short> color;
};

// Groups that carry nothing to change: subclass markers, owners, handles of
// reactors, and what model space implies.
bool isBookkeeping(const DxfGroup& g) {
  switch (g.code) {
    case 100:
    case 102:
    case 330:
    case 360:
      return true;
    case 67:
      return g.integer == 0;
    case 410:
      return upper(g.text) == "MODEL";
    case 6:
      return upper(g.text) == "BYLAYER";
    default:
      return false;
  }
}

bool readCommon(const DxfGroup& g, Common& common, std::string& why) {
  if (g.code == 8) {
    if (!LayerTable::isValidName(g.text)) {
      why = "invalid layer name \"" + g.text + "\"";
      return false;
    }
    common.layer = g.text;
    return true;
  }
  if (g.code == 62) {
    if (g.integer < 0 || g.integer > 256) {
      why = "colour out of range";
      return false;
    }
    common.color = static_cast<short>(g.integer);
    return true;
  }
  why = "group " + std::to_string(g.code) + " cannot be set here";
  return false;
}

bool xdataRegistered(Session& session, const Definition& d, std::string& why) {
  for (const XdataBlock& block : d.xdata) {
    if (!session.database().xdata().application(block.application)) {
      why = "application \"" + block.application + "\" is not registered";
      return false;
    }
  }
  return true;
}

void applyCommon(Session& session, AcDbObjectId id, const Common& common, const Definition& d) {
  LayerTable& layers = session.database().layers();
  if (common.layer) {
    if (!layers.find(*common.layer)) layers.add(*common.layer);
    layers.setLayerOf(id, *common.layer);
  }
  if (common.color) layers.setColorOf(id, *common.color);
  ExtendedData& xdata = session.database().xdata();
  for (const XdataBlock& block : d.xdata) {
    XdataBlock named = block;
    named.application = *xdata.application(block.application);
    xdata.set(id, named);
  }
}

// ---- Changing an entity ---------------------------------------------------------

// What a change of an entity's own groups does, worked out before anything
// is applied.
struct EntityChange {
  std::optional<AcGePoint3d> start, end;  // a line's
  std::optional<AcGeMatrix3d> transform;  // circles, arcs, references
};

bool sameAsNow(const DxfGroup& want, const std::vector<DxfGroup>& now) {
  const DxfGroup* have = findGroup(now, want.code);
  if (!have || have->kind != want.kind) return false;
  switch (want.kind) {
    case DxfGroup::Kind::kText:
      return upper(have->text) == upper(want.text);
    case DxfGroup::Kind::kPoint:
      return samePoint(have->point, want.point);
    case DxfGroup::Kind::kInt:
      return have->integer == want.integer;
    case DxfGroup::Kind::kReal:
      return std::fabs(have->real - want.real) <= kSame;
    case DxfGroup::Kind::kName:
      return have->id == want.id;
  }
  return false;
}

bool planEntityChange(const AcDbEntity& entity, const std::vector<DxfGroup>& now,
                      const Definition& d, Common& common, EntityChange& change, std::string& why) {
  const AcDbCircle* circle = AcDbCircle::cast(&entity);
  const AcDbArc* arc = AcDbArc::cast(&entity);
  const AcDbBlockReference* ref = AcDbBlockReference::cast(&entity);
  AcGePoint3d center = circle ? circle->center() : arc ? arc->center() : AcGePoint3d();
  double radius = circle ? circle->radius() : arc ? arc->radius() : 0;
  AcGePoint3d position = ref ? ref->position() : AcGePoint3d();
  InsertPlacement placement = ref ? insertPlacement(*ref) : InsertPlacement();
  const InsertPlacement before = placement;
  for (const DxfGroup& g : d.groups) {
    if (g.code == -1 || isBookkeeping(g)) continue;
    if (g.code == 0 || g.code == 5) {
      if (!sameAsNow(g, now)) {
        why = g.code == 0 ? "an entity's type cannot change" : "a handle cannot change";
        return false;
      }
      continue;
    }
    if (g.code == 8 || g.code == 62) {
      if (!readCommon(g, common, why)) return false;
      continue;
    }
    if (AcDbLine::cast(&entity) && (g.code == 10 || g.code == 11)) {
      (g.code == 10 ? change.start : change.end) = g.point;
      continue;
    }
    if ((circle || arc) && g.code == 10) {
      center = g.point;
      continue;
    }
    if ((circle || arc) && g.code == 40) {
      if (!(number(g) > 0)) {
        why = "a radius must be positive";
        return false;
      }
      radius = number(g);
      continue;
    }
    if (ref && g.code == 10) {
      position = g.point;
      continue;
    }
    if (ref && g.code >= 41 && g.code <= 43) {
      if (!(std::fabs(number(g)) > 0)) {
        why = "a scale must not be 0";
        return false;
      }
      placement.scale[g.code - 41] = number(g);
      continue;
    }
    if (ref && g.code == 50) {
      placement.rotation = number(g);
      continue;
    }
    // Anything else the entity must have already, unchanged.
    if (!sameAsNow(g, now)) {
      why = "group " + std::to_string(g.code) + " cannot change on " + entity.typeName();
      return false;
    }
  }
  if (circle || arc) {
    const AcGePoint3d old = circle ? circle->center() : arc->center();
    const double oldRadius = circle ? circle->radius() : arc->radius();
    if (!samePoint(old, center) || std::fabs(oldRadius - radius) > kSame)
      change.transform =
          AcGeMatrix3d::translation(center - old) * AcGeMatrix3d::scaling(radius / oldRadius, old);
  }
  if (ref) {
    const bool uniform = std::fabs(placement.scale[0] - placement.scale[1]) <= kSame &&
                         std::fabs(placement.scale[0] - placement.scale[2]) <= kSame;
    const bool scaled = std::fabs(placement.scale[0] - before.scale[0]) > kSame ||
                        std::fabs(placement.scale[1] - before.scale[1]) > kSame ||
                        std::fabs(placement.scale[2] - before.scale[2]) > kSame;
    if (scaled && !uniform) {
      why = "a reference takes one scale for all three axes here";
      return false;
    }
    const AcGePoint3d old = ref->position();
    AcGeMatrix3d t =
        AcGeMatrix3d::translation(position - AcGePoint3d::kOrigin) *
        AcGeMatrix3d::rotation(placement.rotation - before.rotation, AcGeVector3d(0, 0, 1)) *
        AcGeMatrix3d::scaling(placement.scale[0] / before.scale[0]) *
        AcGeMatrix3d::translation(AcGePoint3d::kOrigin - old);
    if (!samePoint(old, position) || scaled ||
        std::fabs(placement.rotation - before.rotation) > kSame)
      change.transform = t;
  }
  return true;
}

bool applyEntityChange(Session& session, AcDbObjectId id, const EntityChange& change,
                       std::string& why) {
  if (!change.start && !change.end && !change.transform) return true;
  AcDbObject* object = nullptr;
  if (session.database().open(object, id, AcDb::kForWrite, false) != Acad::eOk) {
    why = "the entity is open elsewhere";
    return false;
  }
  auto* entity = AcDbEntity::cast(object);
  Acad::ErrorStatus es = Acad::eOk;
  if (AcDbLine* line = AcDbLine::cast(entity)) {
    if (change.start) es = line->setStartPoint(*change.start);
    if (es == Acad::eOk && change.end) es = line->setEndPoint(*change.end);
  }
  if (es == Acad::eOk && change.transform) es = entity->transformBy(*change.transform);
  object->close();
  if (es != Acad::eOk) why = "the entity refused the change";
  return es == Acad::eOk;
}

// ---- Layers ----------------------------------------------------------------------

bool planLayer(Session& session, LayerRecord& record, const Definition& d, bool making,
               std::string& why) {
  for (const DxfGroup& g : d.groups) {
    switch (g.code) {
      case -1:
      case 100:
      case 330:
      case 5:
        break;
      case 0:
        if (upper(g.text) != "LAYER") {
          why = "a table record's type cannot change";
          return false;
        }
        break;
      case 2:
        if (making) {
          record.name = g.text;
        } else if (upper(g.text) != upper(record.name)) {
          why = "a layer keeps its name here";
          return false;
        }
        break;
      case 70:
        if (g.integer & ~7) {
          why = "unknown layer flags";
          return false;
        }
        record.flags = static_cast<short>(g.integer);
        break;
      case 62:
        if (g.integer == 0 || g.integer < -255 || g.integer > 255) {
          why = "a layer's colour is 1 to 255 (negative: off)";
          return false;
        }
        record.color = static_cast<short>(g.integer);
        break;
      case 6:
        if (upper(g.text) != "CONTINUOUS") {
          why = "no line type \"" + g.text + "\"";
          return false;
        }
        record.linetype = "Continuous";
        break;
      default:
        why = "group " + std::to_string(g.code) + " cannot be set on a layer";
        return false;
    }
  }
  if (record.isFrozen() && upper(record.name) == upper(session.database().layers().current())) {
    why = "the current layer cannot be frozen";
    return false;
  }
  return true;
}

}  // namespace

bool modifyFromDefinition(Session& session, const Definition& d, std::string& why) {
  Database& database = session.database();
  const DxfGroup* self = findGroup(d.groups, -1);
  if (!self) {
    why = "no entity name (-1)";
    return false;
  }
  if (!xdataRegistered(session, d, why)) return false;
  if (const LayerRecord* layer = database.layers().findById(self->id)) {
    LayerRecord record = *layer;
    if (!planLayer(session, record, d, /*making=*/false, why)) return false;
    database.layers().update(record);
    return true;
  }
  const AcDbEntity* entity = database.peekEntity(self->id);
  auto now = entityDefinition(database, self->id);
  if (!entity || !now) {
    why = "no entity of the drawing";
    return false;
  }
  Common common;
  EntityChange change;
  if (!planEntityChange(*entity, *now, d, common, change, why)) return false;
  if (!applyEntityChange(session, self->id, change, why)) return false;
  applyCommon(session, self->id, common, d);
  return true;
}

bool makeFromDefinition(Session& session, const Definition& d, AcDbObjectId& made,
                        std::string& why) {
  Database& database = session.database();
  const DxfGroup* type = findGroup(d.groups, 0);
  if (!type) {
    why = "no entity type (0)";
    return false;
  }
  if (!xdataRegistered(session, d, why)) return false;
  const std::string kind = upper(type->text);
  if (kind == "LAYER") {
    LayerRecord record;
    if (!planLayer(session, record, d, /*making=*/true, why)) return false;
    if (!LayerTable::isValidName(record.name) || database.layers().find(record.name)) {
      why = "no new layer name";
      return false;
    }
    const LayerRecord* added = database.layers().add(record.name);
    record.id = added->id;
    database.layers().update(record);
    made = record.id;
    return true;
  }
  auto point = [&](short code) -> std::optional<AcGePoint3d> {
    const DxfGroup* g = findGroup(d.groups, code);
    if (!g) return std::nullopt;
    return g->point;
  };
  auto real = [&](short code, double fallback) {
    const DxfGroup* g = findGroup(d.groups, code);
    return g ? number(*g) : fallback;
  };
  Common common;
  for (const DxfGroup& g : d.groups) {
    if (g.code == 8 || g.code == 62) {
      if (!readCommon(g, common, why)) return false;
    }
  }
  std::unique_ptr<AcDbEntity> entity;
  if (kind == "LINE") {
    if (!point(10) || !point(11)) {
      why = "a line needs 10 and 11";
      return false;
    }
    entity = std::make_unique<AcDbLine>(*point(10), *point(11));
  } else if (kind == "CIRCLE" || kind == "ARC") {
    const double radius = real(40, 0);
    if (!point(10) || !(radius > 0)) {
      why = "a circle needs a centre (10) and a positive radius (40)";
      return false;
    }
    AcGeVector3d normal(0, 0, 1);
    if (std::optional<AcGePoint3d> n = point(210)) normal = AcGeVector3d(n->x, n->y, n->z);
    if (normal.length() < kSame) {
      why = "a zero normal";
      return false;
    }
    if (kind == "CIRCLE") {
      entity = std::make_unique<AcDbCircle>(*point(10), normal.normal(), radius);
    } else {
      if (!findGroup(d.groups, 50) || !findGroup(d.groups, 51)) {
        why = "an arc needs its angles (50, 51)";
        return false;
      }
      entity =
          std::make_unique<AcDbArc>(*point(10), normal.normal(), radius, real(50, 0), real(51, 0));
    }
  } else if (kind == "INSERT") {
    const DxfGroup* name = findGroup(d.groups, 2);
    AcDbBlockTableRecord* block = name ? database.block(name->text) : nullptr;
    if (!block || block->objectId() == database.modelSpaceId()) {
      why = "no block of that name";
      return false;
    }
    const double sx = real(41, 1), sy = real(42, sx), sz = real(43, sx);
    if (std::fabs(sx - sy) > kSame || std::fabs(sx - sz) > kSame || !(std::fabs(sx) > 0)) {
      why = "a reference takes one scale for all three axes here";
      return false;
    }
    const AcGePoint3d at = point(10).value_or(AcGePoint3d(0, 0, 0));
    auto reference = std::make_unique<AcDbBlockReference>(at, block->objectId());
    const AcGeMatrix3d placed = AcGeMatrix3d::translation(at - AcGePoint3d::kOrigin) *
                                AcGeMatrix3d::rotation(real(50, 0), AcGeVector3d(0, 0, 1)) *
                                AcGeMatrix3d::scaling(sx);
    if (reference->setBlockTransform(placed) != Acad::eOk) {
      why = "the reference refused its placement";
      return false;
    }
    entity = std::move(reference);
  } else {
    why = "entities of type " + type->text + " are not made from a list here";
    return false;
  }
  AcDbBlockTableRecord* modelSpace = database.modelSpace();
  AcDbObjectId id;
  if (!modelSpace || database.addEntity(*modelSpace, entity.get(), id) != Acad::eOk) {
    why = "model space refused the entity";
    return false;
  }
  AcDbEntity* added = entity.release();  // the drawing's now
  added->close();
  applyCommon(session, id, common, d);
  made = id;
  return true;
}

}  // namespace nbemu
