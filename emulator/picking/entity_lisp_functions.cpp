// (entget ename [apps])     -> definition list, with (-3 (app groups...) ...)
// (entnext [ename])         -> the next entity of its block, or nil
// (entdel ename)            -> ename: erased, or brought back when erased
// (entmod list), (entmake list) -> list, or nil when the drawing cannot take it
// (entupd ename)            -> ename or nil
// (handent handle)          -> ename or nil
// (regapp name)             -> name, or nil when registered already
// (tblsearch table name [next]), (tblnext table [rewind]) -> record or nil
// (tblobjname table name)   -> ename of the record or nil
//
// Tables: LAYER and BLOCK of the drawing, LTYPE and APPID as far as the
// drawing has them.
#include "emulator/picking/entity_lisp_functions.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/lisp_error.h"
#include "emulator/lisp/printer.h"
#include "emulator/lisp/wildcard_match.h"
#include "emulator/picking/dxf_lisp.h"
#include "emulator/picking/entity_definition.h"
#include "emulator/picking/entity_edit.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

Value nameValue(const Database& database, AcDbObjectId id) {
  ads_name n;
  database.nameOf(id, n);
  return lisp::makeEname(n[0], n[1]);
}

// An entity name of this drawing (erased ones too); the null id otherwise.
AcDbObjectId idArg(Session& session, const Value& v) {
  if (!v.isEname()) lisp::badArgType("lentityp", v);
  const ads_name name = {v.ename()[0], v.ename()[1]};
  return session.database().idOf(name);
}

bool isLive(const Database& database, AcDbObjectId id) {
  const AcDbEntity* e = id.isNull() ? nullptr : database.peekEntity(id);
  return e && !e->isErased();
}

[[noreturn]] void badGroup(const Value& item) {
  throw lisp::LispError("bad DXF group: " + lisp::prin1(item));
}

Definition definitionArg(Session& session, const Value& list) {
  std::optional<std::vector<Value>> items = list.listElements();
  if (!items || items->empty()) lisp::badArgType("listp", list);
  Definition d;
  for (const Value& item : *items) {
    if (item.isCons() && item.car().isInt() && item.car().asInt() == -3) {
      std::optional<std::vector<Value>> apps = item.cdr().listElements();
      if (!apps) badGroup(item);
      for (const Value& app : *apps) {
        if (!app.isCons() || !app.car().isString()) badGroup(item);
        XdataBlock block;
        block.application = app.car().asString();
        std::optional<std::vector<Value>> groups = app.cdr().listElements();
        if (!groups) badGroup(app);
        for (const Value& g : *groups) {
          std::optional<DxfGroup> group = groupOfValue(session.database(), g);
          if (!group || group->code < 1000) badGroup(g);
          block.groups.push_back(*group);
        }
        d.xdata.push_back(block);
      }
      continue;
    }
    std::optional<DxfGroup> group = groupOfValue(session.database(), item);
    if (!group) badGroup(item);
    d.groups.push_back(*group);
  }
  return d;
}

// The applications' blocks as (-3 ("APP" groups...) ...), for the patterns.
Value xdataValue(const Database& database, AcDbObjectId id, const std::vector<Value>& patterns) {
  std::vector<Value> blocks;
  for (const XdataBlock& block : database.xdata().of(id)) {
    bool wanted = false;
    for (const Value& p : patterns)
      wanted = wanted || lisp::wildcardMatch(upper(block.application), upper(p.asString()));
    if (!wanted) continue;
    blocks.push_back(
        lisp::cons(lisp::makeString(block.application), groupsValue(database, block.groups)));
  }
  if (blocks.empty()) return lisp::nil();
  return lisp::cons(lisp::makeInt(-3), lisp::makeList(blocks));
}

Value entget(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  const Database& database = session.database();
  const AcDbObjectId id = idArg(session, args[0]);
  std::vector<Value> patterns;
  if (args.size() == 2) {
    for (const Value& p : lisp::listItems(args[1])) patterns.push_back(p), lisp::stringArg(p);
  }
  auto groups = entityDefinition(database, id);
  if (!groups) groups = recordDefinition(database, id);
  if (!groups) return lisp::nil();
  std::vector<Value> pairs;
  for (const DxfGroup& g : *groups) pairs.push_back(groupValue(database, g));
  if (Value x = xdataValue(database, id, patterns); !x.isNil()) pairs.push_back(x);
  return lisp::makeList(pairs);
}

Value entnext(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 1);
  const Database& database = session.database();
  if (args.empty() || args[0].isNil()) {
    std::vector<AcDbObjectId> all = database.entitiesOf(*database.modelSpace());
    return all.empty() ? lisp::nil() : nameValue(database, all.front());
  }
  const AcDbObjectId id = idArg(session, args[0]);
  const AcDbObjectId owner = id.isNull() ? AcDbObjectId::kNull : database.ownerOf(id);
  const AcDbBlockTableRecord* block = AcDbBlockTableRecord::cast(database.peek(owner));
  if (!block || !database.peekEntity(id)) return lisp::nil();
  // Erased entities are skipped, but one may still be where to go on from.
  bool after = false;
  for (AcDbObjectId next : database.entitiesOf(*block)) {
    if (after && next.handle() > id.handle()) return nameValue(database, next);
    if (next == id) after = true;
  }
  if (!after) {  // id itself erased: the first live one added after it
    for (AcDbObjectId next : database.entitiesOf(*block))
      if (next.handle() > id.handle()) return nameValue(database, next);
  }
  return lisp::nil();
}

Value entdel(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  Database& database = session.database();
  const AcDbObjectId id = idArg(session, args[0]);
  const AcDbEntity* entity = id.isNull() ? nullptr : database.peekEntity(id);
  if (!entity) return lisp::nil();
  database.eraseNow(id, /*erasing=*/!entity->isErased());
  return args[0];
}

Value entmod(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  Definition d = definitionArg(session, args[0]);
  std::string why;
  if (!modifyFromDefinition(session, d, why)) return lisp::nil();
  return args[0];
}

Value entmake(Session& session, Args& args) {
  lisp::checkArgCount(args, 0, 1);
  if (args.empty() || args[0].isNil()) return lisp::nil();
  Definition d = definitionArg(session, args[0]);
  AcDbObjectId made;
  std::string why;
  if (!makeFromDefinition(session, d, made, why)) return lisp::nil();
  return args[0];
}

Value entupd(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  return isLive(session.database(), idArg(session, args[0])) ? args[0] : lisp::nil();
}

Value handent(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  const std::string& text = lisp::stringArg(args[0]);
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return lisp::nil();
  const auto handle = static_cast<std::int32_t>(std::strtoul(text.c_str(), nullptr, 16));
  const AcDbObjectId id(handle);
  const Database& database = session.database();
  if (!database.contains(id)) return lisp::nil();
  if (!database.peekEntity(id) && !database.layers().findById(id)) return lisp::nil();
  return nameValue(database, id);
}

Value regapp(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  const std::string& name = lisp::stringArg(args[0]);
  return session.database().xdata().registerApplication(name) ? args[0] : lisp::nil();
}

// ---- Tables -------------------------------------------------------------------------

struct Record {
  std::vector<DxfGroup> groups;  // without -1
  AcDbObjectId id;               // null for records with no object
  std::string name;
};

std::vector<Record> tableRecords(const Database& database, const std::string& table) {
  std::vector<Record> out;
  auto add = [&](AcDbObjectId id, std::vector<DxfGroup> groups) {
    Record r;
    r.id = id;
    for (DxfGroup& g : groups) {
      if (g.code == 2) r.name = g.text;
      if (g.code != -1) r.groups.push_back(std::move(g));
    }
    out.push_back(std::move(r));
  };
  if (table == "LAYER") {
    for (const LayerRecord& layer : database.layers().records())
      add(layer.id, *recordDefinition(database, layer.id));
  } else if (table == "BLOCK") {
    for (AcDbObjectId id : database.blockIds())
      if (auto groups = recordDefinition(database, id)) add(id, *groups);
  } else if (table == "LTYPE") {
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"})
      add(AcDbObjectId::kNull,
          {DxfGroup::ofText(0, "LTYPE"), DxfGroup::ofText(2, name), DxfGroup::ofInt(70, 0),
           DxfGroup::ofText(3, std::string(name) == "Continuous" ? "Solid line" : ""),
           DxfGroup::ofInt(72, 65), DxfGroup::ofInt(73, 0), DxfGroup::ofReal(40, 0.0)});
  } else if (table == "APPID") {
    for (const std::string& app : database.xdata().applications())
      add(AcDbObjectId::kNull,
          {DxfGroup::ofText(0, "APPID"), DxfGroup::ofText(2, app), DxfGroup::ofInt(70, 0)});
  } else {
    return out;
  }
  return out;
}

const char* const kTables[] = {"LAYER", "BLOCK", "LTYPE", "APPID",   "STYLE",
                               "VIEW",  "UCS",   "VPORT", "DIMSTYLE"};

std::string tableArg(const Value& v) {
  std::string table = upper(lisp::stringArg(v));
  for (const char* t : kTables)
    if (table == t) return table;
  lisp::badArgValue(lisp::prin1(v));
}

// Where tblnext goes on, per table.
using Cursors = std::map<std::string, std::size_t>;

Value tblsearch(Session& session, Cursors& cursors, Args& args) {
  lisp::checkArgCount(args, 2, 3);
  const std::string table = tableArg(args[0]);
  const std::string name = upper(lisp::stringArg(args[1]));
  std::vector<Record> records = tableRecords(session.database(), table);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (upper(records[i].name) != name) continue;
    if (args.size() == 3 && !args[2].isNil()) cursors[table] = i + 1;
    return groupsValue(session.database(), records[i].groups);
  }
  return lisp::nil();
}

Value tblnext(Session& session, Cursors& cursors, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  const std::string table = tableArg(args[0]);
  std::size_t& cursor = cursors[table];
  if (args.size() == 2 && !args[1].isNil()) cursor = 0;
  std::vector<Record> records = tableRecords(session.database(), table);
  if (cursor >= records.size()) return lisp::nil();
  return groupsValue(session.database(), records[cursor++].groups);
}

Value tblobjname(Session& session, Args& args) {
  lisp::checkArgCount(args, 2, 2);
  const std::string table = tableArg(args[0]);
  const std::string name = upper(lisp::stringArg(args[1]));
  for (const Record& r : tableRecords(session.database(), table))
    if (upper(r.name) == name && !r.id.isNull()) return nameValue(session.database(), r.id);
  return lisp::nil();
}

}  // namespace

void defineEntityLispFunctions(Session& session) {
  using Fn = Value (*)(Session&, Args&);
  static const std::pair<const char*, Fn> kFunctions[] = {
      {"entget", entget},   {"entnext", entnext}, {"entdel", entdel},
      {"entmod", entmod},   {"entmake", entmake}, {"entupd", entupd},
      {"handent", handent}, {"regapp", regapp},   {"tblobjname", tblobjname},
  };
  for (const auto& [name, fn] : kFunctions) {
    Fn f = fn;
    session.lisp().defineFunction(
        name, [&session, f](lisp::Interpreter&, Args& args) { return f(session, args); });
  }
  auto cursors = std::make_shared<Cursors>();
  session.lisp().defineFunction("tblsearch", [&session, cursors](lisp::Interpreter&, Args& args) {
    return tblsearch(session, *cursors, args);
  });
  session.lisp().defineFunction("tblnext", [&session, cursors](lisp::Interpreter&, Args& args) {
    return tblnext(session, *cursors, args);
  });
}

}  // namespace nbemu
