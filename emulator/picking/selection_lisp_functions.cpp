// (ssget [mode] [pt1 [pt2]] [filter])   -> selection set or nil
// (ssadd [ename [ss]])                   -> the set (a new one without ss)
// (ssdel ename ss), (ssmemb ename ss)    -> ss / ename, or nil
// (ssname ss i), (sslength ss)           -> ename or nil / count
// (ssnamex ss [i])                       -> how members were selected
// (sssetfirst grips [ss]), (ssgetfirst)  -> the objects selected beforehand
//
// A set is named like an entity (two integers); the LISP value carries that
// name, so every copy of the value sees the set change.
#include "emulator/picking/selection_lisp_functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/lisp_error.h"
#include "emulator/picking/dxf_lisp.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/selection_query.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

Value setValue(const ads_name name) {
  return lisp::makePickSet(name[0], name[1]);
}

Value newSet(Session& session, std::vector<SelectionMember> members) {
  ads_name name;
  session.selectionSets().add(std::move(members), name);
  return setValue(name);
}

std::vector<SelectionMember>& setArg(Session& session, const Value& v) {
  if (!v.isPickSet()) lisp::badArgType("lselsetp", v);
  const ads_name name = {v.pickSet()[0], v.pickSet()[1]};
  std::vector<SelectionMember>* members = session.selectionSets().find(name);
  if (!members) lisp::badArgType("lselsetp", v);
  return *members;
}

// An entity name argument; the null id for a name of no live entity.
AcDbObjectId entityArg(Session& session, const Value& v) {
  if (!v.isEname()) lisp::badArgType("lentityp", v);
  const ads_name name = {v.ename()[0], v.ename()[1]};
  const AcDbObjectId id = session.database().idOf(name);
  const AcDbEntity* entity = id.isNull() ? nullptr : session.database().peekEntity(id);
  return entity && !entity->isErased() ? id : AcDbObjectId::kNull;
}

Value nameValue(Session& session, AcDbObjectId id) {
  ads_name n;
  session.database().nameOf(id, n);
  return lisp::makeEname(n[0], n[1]);
}

bool isFilterList(const Value& v) {
  auto items = v.listElements();
  return items && !items->empty() && (*items)[0].isCons() && (*items)[0].car().isInt();
}

[[noreturn]] void badList() {
  throw lisp::LispError("bad ssget list");
}

// The groups of a filter list; (-3 ("APP") ...) names applications.
SelectionFilter filterArg(Session& session, const Value& list) {
  auto items = list.listElements();
  if (!items) badList();
  std::vector<DxfGroup> groups;
  for (const Value& item : *items) {
    if (item.isCons() && item.car().isInt() && item.car().asInt() == -3) {
      auto apps = item.cdr().listElements();
      if (!apps) badList();
      for (const Value& app : *apps) {
        if (!app.isCons() || !app.car().isString()) badList();
        groups.push_back(DxfGroup::ofText(-3, app.car().asString()));
      }
      continue;
    }
    std::optional<DxfGroup> g = groupOfValue(session.database(), item);
    if (!g) badList();
    groups.push_back(*g);
  }
  std::string error;
  std::optional<SelectionFilter> filter = SelectionFilter::make(groups, error);
  if (!filter) badList();
  return *filter;
}

AcGePoint3d pointArg(const Value& v) {
  std::optional<AcGePoint3d> p = pointOfLispList(v);
  if (!p) throw lisp::LispError("bad point argument");
  return *p;
}

Value ssget(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 4);
  SelectionQuery query;
  std::size_t next = 0;
  bool hasMode = false;
  if (next < args.size() && args[next].isString()) {
    if (!readSelectionMode(args[next].asString(), query))
      throw lisp::LispError("bad ssget mode string");
    hasMode = true;
    ++next;
  }
  if (next < args.size() && !args.back().isNil() && isFilterList(args.back())) {
    query.filter = filterArg(session, args.back());
    args.pop_back();
  }
  std::vector<AcGePoint3d> points;
  for (; next < args.size(); ++next)
    if (!args[next].isNil()) points.push_back(pointArg(args[next]));
  if (query.needsTwoPoints()) {
    if (points.size() != 2) throw lisp::LispError("bad point argument");
    query.first = points[0];
    query.second = points[1];
  } else if (!points.empty()) {
    if (hasMode || points.size() > 1) throw lisp::LispError("bad point argument");
    query.mode = SelectionQuery::Mode::kPoint;
    query.first = points[0];
  }
  std::vector<SelectionMember> members;
  const int status = selectObjects(session, query, members);
  if (status == RTCAN) throw lisp::LispError("Function cancelled");
  if (status != RTNORM) return lisp::nil();
  return newSet(session, std::move(members));
}

Value ssadd(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 2);
  if (args.empty()) return newSet(session, {});
  const AcDbObjectId id = entityArg(session, args[0]);
  if (args.size() == 1) {
    if (id.isNull()) return lisp::nil();
    SelectionMember m;
    m.entity = id;
    m.method = SelectionMethod::kNonSpecific;
    return newSet(session, {m});
  }
  std::vector<SelectionMember>& members = setArg(session, args[1]);
  if (id.isNull()) return lisp::nil();
  if (std::none_of(members.begin(), members.end(),
                   [id](const SelectionMember& m) { return m.entity == id; })) {
    SelectionMember m;
    m.entity = id;
    m.method = SelectionMethod::kNonSpecific;
    members.push_back(m);
  }
  return args[1];
}

// The member of the set (args[1]) that the entity name (args[0]) names:
// members.end() when the set holds none of this drawing's by that name.
struct NamedMember {
  std::vector<SelectionMember>& members;
  std::vector<SelectionMember>::iterator at;
  bool found() const { return at != members.end(); }
};

NamedMember namedMember(Session& session, Args& args) {
  lisp::checkArgCount(args, 2, 2);
  if (!args[0].isEname()) lisp::badArgType("lentityp", args[0]);
  std::vector<SelectionMember>& members = setArg(session, args[1]);
  const std::array<std::int32_t, 2> wanted = args[0].ename();
  if (wanted[1] != session.database().drawingTag()) return {members, members.end()};
  return {members, std::find_if(members.begin(), members.end(), [&](const SelectionMember& m) {
            return m.entity.handle() == wanted[0];
          })};
}

Value ssdel(Session& session, Args& args) {
  NamedMember named = namedMember(session, args);
  if (!named.found()) return lisp::nil();
  named.members.erase(named.at);
  return args[1];
}

Value ssmemb(Session& session, Args& args) {
  return namedMember(session, args).found() ? args[0] : lisp::nil();
}

// An index as an integer or a real (past the integers of 16 bits).
std::optional<std::size_t> indexArg(const Value& v) {
  if (!v.isNumber()) lisp::badArgType("numberp", v);
  const double i = v.isInt() ? v.asInt() : std::floor(v.asReal());
  if (i < 0 || !std::isfinite(i)) return std::nullopt;
  return static_cast<std::size_t>(i);
}

Value ssname(Session& session, Args& args) {
  lisp::checkArgCount(args, 2, 2);
  std::vector<SelectionMember>& members = setArg(session, args[0]);
  std::optional<std::size_t> i = indexArg(args[1]);
  if (!i || *i >= members.size()) return lisp::nil();
  return nameValue(session, members[*i].entity);
}

Value sslength(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  return lisp::makeInt(static_cast<std::int32_t>(setArg(session, args[0]).size()));
}

Value pointValue(const AcGePoint3d& p) {
  return lisp::makeList({lisp::makeReal(p.x), lisp::makeReal(p.y), lisp::makeReal(p.z)});
}

// (1 ename marker (0 point)) for a pick, (2|3 ename 0 -1) for a window or a
// crossing (polygon -1 follows in the whole list), (0 ename 0) otherwise.
Value description(Session& session, const SelectionMember& m) {
  const Value method = lisp::makeInt(static_cast<std::int32_t>(m.method));
  const Value name = nameValue(session, m.entity);
  switch (m.method) {
    case SelectionMethod::kPick:
      return lisp::makeList(
          {method, name, lisp::makeInt(m.marker),
           lisp::makeList({lisp::makeInt(0), pointValue(session.ucs().fromWorld(m.worldPoint))})});
    case SelectionMethod::kWindow:
    case SelectionMethod::kCrossing:
      return lisp::makeList({method, name, lisp::makeInt(0), lisp::makeInt(-1)});
    case SelectionMethod::kNonSpecific:
      break;
  }
  return lisp::makeList({method, name, lisp::makeInt(0)});
}

Value ssnamex(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  std::vector<SelectionMember>& members = setArg(session, args[0]);
  std::vector<Value> out;
  if (args.size() == 2) {
    std::optional<std::size_t> i = indexArg(args[1]);
    if (!i || *i >= members.size()) return lisp::nil();
    return lisp::makeList({description(session, members[*i])});
  }
  const std::vector<AcGePoint3d>* window = nullptr;
  for (const SelectionMember& m : members) {
    out.push_back(description(session, m));
    if (!m.window.empty()) window = &m.window;
  }
  if (window) {
    std::vector<Value> polygon{lisp::makeInt(-1)};
    for (const AcGePoint3d& c : *window)
      polygon.push_back(lisp::makeList({lisp::makeInt(0), pointValue(session.ucs().fromWorld(c))}));
    out.push_back(lisp::makeList(polygon));
  }
  return out.empty() ? lisp::nil() : lisp::makeList(out);
}

Value sssetfirst(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  std::vector<AcDbObjectId>& first = session.selectionSets().pickfirst;
  first.clear();
  if (args.size() == 2 && !args[1].isNil()) {
    for (const SelectionMember& m : setArg(session, args[1]))
      if (const AcDbEntity* e = session.database().peekEntity(m.entity); e && !e->isErased())
        first.push_back(m.entity);
  }
  return lisp::makeList({args[0], args.size() == 2 ? args[1] : lisp::nil()});
}

Value ssgetfirst(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 0);
  std::vector<SelectionMember> members;
  for (AcDbObjectId id : session.selectionSets().pickfirst) {
    SelectionMember m;
    m.entity = id;
    m.method = SelectionMethod::kNonSpecific;
    members.push_back(m);
  }
  if (members.empty()) return lisp::makeList({lisp::nil(), lisp::nil()});
  return lisp::makeList({lisp::nil(), newSet(session, std::move(members))});
}

}  // namespace

void defineSelectionLispFunctions(Session& session) {
  using Fn = Value (*)(Session&, Args&);
  static const std::pair<const char*, Fn> kFunctions[] = {
      {"ssget", ssget},     {"ssadd", ssadd},           {"ssdel", ssdel},
      {"ssmemb", ssmemb},   {"ssname", ssname},         {"sslength", sslength},
      {"ssnamex", ssnamex}, {"sssetfirst", sssetfirst}, {"ssgetfirst", ssgetfirst},
  };
  for (const auto& [name, fn] : kFunctions) {
    Fn f = fn;
    session.lisp().defineFunction(
        name, [&session, f](lisp::Interpreter&, Args& args) { return f(session, args); });
  }
}

}  // namespace nbemu
