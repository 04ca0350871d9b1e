#include "emulator/picking/selection_query.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"
#include "emulator/picking/entity_definition.h"
#include "emulator/picking/point_prompt.h"
#include "emulator/picking/scene_pick.h"
#include "emulator/picking/scene_walk.h"
#include "host/adsdefs.h"

namespace nbemu {

namespace {

constexpr const char* kSelectObjectsPrompt = "\nSelect objects: ";

// Whether the object may join the set: through the filter, and off locked
// layers when asked.
bool eligible(Session& session, const SelectionQuery& query, AcDbObjectId id) {
  const Database& database = session.database();
  const AcDbEntity* entity = database.peekEntity(id);
  if (!entity || entity->isErased()) return false;
  if (query.unlockedOnly) {
    const LayerRecord* layer = database.layers().find(database.layers().layerOf(id));
    if (layer && layer->isLocked()) return false;
  }
  if (!query.filter) return true;
  auto groups = entityDefinition(database, id);
  if (!groups) return false;
  // (-3 ("APP")) in a filter asks for extended data of that application.
  for (const XdataBlock& block : database.xdata().of(id))
    groups->push_back(DxfGroup::ofText(-3, block.application));
  return query.filter->accepts(*groups);
}

// What a pick may take: not on a frozen or switched-off layer.
bool visibleOnItsLayer(const Database& database, AcDbObjectId id) {
  const LayerRecord* layer = database.layers().find(database.layers().layerOf(id));
  return !layer || (!layer->isFrozen() && !layer->isOff());
}

SelectionMember nonSpecific(AcDbObjectId id) {
  SelectionMember m;
  m.entity = id;
  m.method = SelectionMethod::kNonSpecific;
  return m;
}

void addOnce(std::vector<SelectionMember>& members, const SelectionMember& member) {
  if (std::none_of(members.begin(), members.end(),
                   [&](const SelectionMember& m) { return m.entity == member.entity; }))
    members.push_back(member);
}

std::optional<SelectionMember> pickedAt(Session& session, const SelectionQuery& query,
                                        const AcGePoint3d& ucsPoint) {
  std::optional<ScenePick> pick = pickScene(session, session.ucs().toWorld(ucsPoint));
  if (!pick || !visibleOnItsLayer(session.database(), pick->topLevel) ||
      !eligible(session, query, pick->topLevel))
    return std::nullopt;
  SelectionMember m;
  m.entity = pick->topLevel;
  m.marker = pick->marker;
  m.worldPoint = pick->worldPoint;
  return m;
}

// Points asked at "Select objects: " until Enter (":S": until the first
// object). A point that meets nothing selects nothing.
int selectInteractively(Session& session, const SelectionQuery& query,
                        std::vector<SelectionMember>& members) {
  for (;;) {
    PointAnswer answer = askPoint(session, kSelectObjectsPrompt);
    if (answer.status == RTCAN) return RTCAN;
    if (answer.status != RTNORM) break;
    std::optional<SelectionMember> m = pickedAt(session, query, answer.point);
    if (!m) continue;
    addOnce(members, *m);
    if (query.single) break;
  }
  return RTNORM;
}

// Window and crossing: every top-level object judged by all it draws.
void selectByWindow(Session& session, const SelectionQuery& query,
                    std::vector<SelectionMember>& members) {
  const Database& database = session.database();
  const AcGeMatrix3d worldToUcs = session.ucs().ucsToWorld().inverse();
  struct Verdict {
    bool anyInside = false, anyCrossing = false, anyOutside = false;
  };
  std::map<std::int32_t, Verdict> verdicts;
  std::vector<AcDbObjectId> order;
  forEachSceneLeaf(database, [&](const SceneLeaf& leaf) {
    const AcDbObjectId top = leaf.containers.empty() ? leaf.id : leaf.containers.back();
    auto [it, added] = verdicts.try_emplace(top.handle());
    if (added) order.push_back(top);
    Verdict& v = it->second;
    switch (modeler::meetWindow(*leaf.entity, worldToUcs * leaf.toWorld, query.first.x,
                                query.first.y, query.second.x, query.second.y)) {
      case modeler::WindowMeet::kInside:
        v.anyInside = true;
        break;
      case modeler::WindowMeet::kCrossing:
        v.anyCrossing = true;
        break;
      case modeler::WindowMeet::kOutside:
        v.anyOutside = true;
        break;
    }
  });
  const bool crossing = query.mode == SelectionQuery::Mode::kCrossing;
  const AcGePoint3d corners[4] = {
      query.first, AcGePoint3d(query.second.x, query.first.y, query.first.z), query.second,
      AcGePoint3d(query.first.x, query.second.y, query.first.z)};
  for (AcDbObjectId top : order) {
    const Verdict& v = verdicts[top.handle()];
    const bool taken = crossing ? (v.anyInside || v.anyCrossing)
                                : (v.anyInside && !v.anyCrossing && !v.anyOutside);
    if (!taken || !visibleOnItsLayer(database, top) || !eligible(session, query, top)) continue;
    SelectionMember m = nonSpecific(top);
    m.method = crossing ? SelectionMethod::kCrossing : SelectionMethod::kWindow;
    for (const AcGePoint3d& c : corners) m.window.push_back(session.ucs().toWorld(c));
    members.push_back(m);
  }
}

void selectListed(Session& session, const SelectionQuery& query,
                  const std::vector<AcDbObjectId>& ids, std::vector<SelectionMember>& members) {
  for (AcDbObjectId id : ids)
    if (eligible(session, query, id)) addOnce(members, nonSpecific(id));
}

}  // namespace

bool readSelectionMode(const std::string& text, SelectionQuery& query) {
  std::string m = text;
  if (!m.empty() && m[0] == '_') m.erase(0, 1);
  std::transform(m.begin(), m.end(), m.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static const std::pair<const char*, SelectionQuery::Mode> kModes[] = {
      {"X", SelectionQuery::Mode::kAll},      {"W", SelectionQuery::Mode::kWindow},
      {"C", SelectionQuery::Mode::kCrossing}, {"L", SelectionQuery::Mode::kLast},
      {"P", SelectionQuery::Mode::kPrevious}, {"I", SelectionQuery::Mode::kImplied},
  };
  for (const auto& [name, mode] : kModes) {
    if (m == name) {
      query.mode = mode;
      return true;
    }
  }
  // ":S" and ":L", alone or together, on the interactive selection.
  if (m.empty() || m[0] != ':') return false;
  query.mode = SelectionQuery::Mode::kInteractive;
  for (std::size_t i = 0; i < m.size(); i += 2) {
    if (m[i] != ':' || i + 1 >= m.size()) return false;
    if (m[i + 1] == 'S')
      query.single = true;
    else if (m[i + 1] == 'L')
      query.unlockedOnly = true;
    else
      return false;
  }
  return true;
}

int selectObjects(Session& session, const SelectionQuery& query,
                  std::vector<SelectionMember>& members) {
  members.clear();
  Database& database = session.database();
  SelectionSets& sets = session.selectionSets();
  switch (query.mode) {
    case SelectionQuery::Mode::kInteractive: {
      const int status = selectInteractively(session, query, members);
      if (status != RTNORM) return status;
      break;
    }
    case SelectionQuery::Mode::kPoint:
      if (std::optional<SelectionMember> m = pickedAt(session, query, query.first))
        members.push_back(*m);
      break;
    case SelectionQuery::Mode::kAll:
      if (const AcDbBlockTableRecord* ms = database.modelSpace())
        selectListed(session, query, database.entitiesOf(*ms), members);
      break;
    case SelectionQuery::Mode::kWindow:
    case SelectionQuery::Mode::kCrossing:
      selectByWindow(session, query, members);
      break;
    case SelectionQuery::Mode::kLast: {
      const AcDbObjectId last = database.lastEntity();
      if (!last.isNull()) selectListed(session, query, {last}, members);
      break;
    }
    case SelectionQuery::Mode::kPrevious:
      selectListed(session, query, sets.previous, members);
      break;
    case SelectionQuery::Mode::kImplied:
      selectListed(session, query, sets.pickfirst, members);
      break;
  }
  if (members.empty()) return RTERROR;
  sets.previous.clear();
  for (const SelectionMember& m : members) sets.previous.push_back(m.entity);
  return RTNORM;
}

std::optional<SelectionFilter> filterOfChain(const resbuf* chain, std::string& error) {
  std::vector<DxfGroup> items;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    // Group 0 travels as RTDXF0: a 0 would end ads_buildlist's list.
    const short code = rb->restype == RTDXF0 ? short{0} : rb->restype;
    DxfGroup::Kind kind;
    if (!dxfKindOf(code, kind)) {
      error = "no group code " + std::to_string(code);
      return std::nullopt;
    }
    DxfGroup g;
    g.code = code;
    g.kind = kind;
    switch (kind) {
      case DxfGroup::Kind::kText:
        g.text = rb->resval.rstring ? rb->resval.rstring : "";
        break;
      case DxfGroup::Kind::kPoint:
        g.point = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        break;
      case DxfGroup::Kind::kInt:
        g.integer = code >= 90 && code <= 99 ? rb->resval.rlong : rb->resval.rint;
        break;
      case DxfGroup::Kind::kReal:
        g.real = rb->resval.rreal;
        break;
      case DxfGroup::Kind::kName:
        g.id = Session::current().database().idOf(rb->resval.rlname);
        break;
    }
    items.push_back(g);
  }
  return SelectionFilter::make(items, error);
}

}  // namespace nbemu
