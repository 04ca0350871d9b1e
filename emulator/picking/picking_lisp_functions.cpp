// (entsel [prompt])            -> (ename (x y z)), a keyword or nil
// (nentsel [prompt])           -> (ename (x y z) [matrix refs]), a keyword or nil
// (nentselp [prompt] [point])  -> (ename (x y z) matrix (refs ...)) or nil
// (entlast)                    -> ename or nil
// (osnap point mode)           -> (x y z) or nil
// (host-setting "aperture" [number]), (host-setting "wireframe" [flag])
// (host-set-type-name ename name) -> ename, or nil for no entity
//
// They answer through the same host functions a module calls, so LISP and
// modules see one behaviour. Points are in the current UCS.
#include "emulator/picking/picking_lisp_functions.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "emulator/core/session.h"
#include "emulator/db/display.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/printer.h"
#include "emulator/picking/dxf_lisp.h"
#include "emulator/picking/entity_definition.h"
#include "emulator/picking/input_lisp_functions.h"
#include "emulator/sysvars/system_variable_functions.h"
#include "host/ads.h"

#include "emulator/picking/point_text.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

Value pointValue(const ads_point p) {
  return lisp::makeList({lisp::makeReal(p[0]), lisp::makeReal(p[1]), lisp::makeReal(p[2])});
}

Value nameValue(const ads_name n) {
  return lisp::makeEname(n[0], n[1]);
}

AcGePoint3d pointArg(const Value& v) {
  std::optional<AcGePoint3d> p = pointOfLispList(v);
  if (!p) lisp::badArgType("pointp", v);
  return *p;
}

// An optional prompt: nil or a string.
std::string promptArg(const Value& v) {
  if (v.isNil()) return "";
  return lisp::stringArg(v);
}

void toAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

Value matrixValue(const ads_matrix m) {
  std::vector<Value> rows;
  for (int r = 0; r < 4; ++r) {
    rows.push_back(lisp::makeList({lisp::makeReal(m[r][0]), lisp::makeReal(m[r][1]),
                                   lisp::makeReal(m[r][2]), lisp::makeReal(m[r][3])}));
  }
  return lisp::makeList(rows);
}

// What a pick that did not give an entity answers: the keyword typed (as
// initget named it), nil for a miss or Enter; Esc raises the cancel.
Value unpicked(int status) {
  if (status == RTCAN) raiseCancelled();
  if (status == RTKWORD) {
    char keyword[133];
    ads_getinput(keyword);
    return lisp::makeString(keyword);
  }
  setErrno(Session::current(), ErrorNumber::kPickFailed);
  return lisp::nil();
}

Value entsel(Args& args) {
  lisp::checkArgCount(args, 0, 1);
  const std::string prompt = args.empty() ? "" : promptArg(args[0]);
  ads_name name;
  ads_point point;
  const int status = ads_entsel(prompt.c_str(), name, point);
  if (status != RTNORM) return unpicked(status);
  return lisp::makeList({nameValue(name), pointValue(point)});
}

// (nentsel [msg]): (ename point), and for an entity inside block references
// also the model-to-world matrix as four points (the transform's columns)
// and the references, innermost first.
Value nentsel(Args& args) {
  lisp::checkArgCount(args, 0, 1);
  const std::string prompt = args.empty() ? "" : promptArg(args[0]);
  ads_name name;
  ads_point point = {0, 0, 0};
  ads_matrix matrix;
  resbuf* refs = nullptr;
  const int status = ads_nentselp(prompt.c_str(), name, point, 0, matrix, &refs);
  if (status != RTNORM) return unpicked(status);
  std::vector<Value> containers;
  for (const resbuf* rb = refs; rb; rb = rb->rbnext)
    containers.push_back(nameValue(rb->resval.rlname));
  ads_relrb(refs);
  if (containers.empty()) return lisp::makeList({nameValue(name), pointValue(point)});
  std::vector<Value> columns;
  for (int c = 0; c < 4; ++c)
    columns.push_back(lisp::makeList({lisp::makeReal(matrix[0][c]), lisp::makeReal(matrix[1][c]),
                                      lisp::makeReal(matrix[2][c])}));
  return lisp::makeList(
      {nameValue(name), pointValue(point), lisp::makeList(columns), lisp::makeList(containers)});
}

// Arguments in either order as the host takes them: a string is the
// prompt, a point list picks there without asking.
Value nentselp(Args& args) {
  lisp::checkArgCount(args, 0, 2);
  std::string prompt;
  std::optional<AcGePoint3d> at;
  for (const Value& a : args) {
    if (a.isString())
      prompt = a.asString();
    else if (!a.isNil())
      at = pointArg(a);
  }
  ads_name name;
  ads_point point = {0, 0, 0};
  if (at) toAds(*at, point);
  ads_matrix matrix;
  resbuf* refs = nullptr;
  const int status = ads_nentselp(prompt.c_str(), name, point, at ? 1 : 0, matrix, &refs);
  if (status != RTNORM) return unpicked(status);
  std::vector<Value> containers;
  for (const resbuf* rb = refs; rb; rb = rb->rbnext)
    containers.push_back(nameValue(rb->resval.rlname));
  ads_relrb(refs);
  return lisp::makeList(
      {nameValue(name), pointValue(point), matrixValue(matrix), lisp::makeList(containers)});
}

Value entlast(Args& args) {
  lisp::checkArgCount(args, 0, 0);
  ads_name name;
  if (ads_entlast(name) != RTNORM) {
    setErrno(Session::current(), ErrorNumber::kNoLastEntity);
    return lisp::nil();
  }
  return nameValue(name);
}

Value osnap(Args& args) {
  lisp::checkArgCount(args, 2, 2);
  ads_point given;
  toAds(pointArg(args[0]), given);
  const std::string& mode = lisp::stringArg(args[1]);
  ads_point result;
  if (ads_osnap(given, mode.c_str(), result) != RTNORM) return lisp::nil();
  return pointValue(result);
}

// (host-setting NAME [VALUE]): sets the pick setting NAME when VALUE is
// given; answers its value.
Value hostSetting(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 2);
  const std::string name = lisp::upperCase(lisp::stringArg(args[0]));
  Display& display = session.display();
  if (name == "APERTURE") {
    if (args.size() == 2) {
      const double aperture = lisp::numberArg(args[1]);
      if (!(aperture > 0)) lisp::badArgValue("host-setting: the aperture must be positive");
      display.setAperture(aperture);
    }
    return lisp::makeReal(display.aperture());
  }
  if (name == "WIREFRAME") {
    if (args.size() == 2) display.setWireframe(!args[1].isNil());
    return display.wireframe() ? lisp::t() : lisp::nil();
  }
  lisp::badArgValue("host-setting: no setting " + lisp::prin1(args[0]));
}

// (host-set-type-name ENAME NAME): from now on entget reports NAME as the
// entity's type name (group 0), so that a script can make a toolbox part
// ("ADPART") of a solid; "" gives the entity its own name back.
Value hostSetTypeName(Session& session, Args& args) {
  lisp::checkArgCount(args, 2, 2);
  if (!args[0].isEname()) lisp::badArgType("lentityp", args[0]);
  const std::string typeName = lisp::stringArg(args[1]);
  Database& database = session.database();
  const std::array<std::int32_t, 2> e = args[0].ename();
  const ads_name name = {e[0], e[1]};
  const AcDbObjectId id = database.idOf(name);
  const AcDbEntity* entity = id.isNull() ? nullptr : database.peekEntity(id);
  if (!entity || entity->isErased()) return lisp::nil();
  database.setTypeNameOverride(id, typeName);
  return args[0];
}

}  // namespace

void definePickingLispFunctions(Session& session) {
  lisp::Interpreter& in = session.lisp();
  in.defineFunction("entsel", [](lisp::Interpreter&, Args& args) { return entsel(args); });
  in.defineFunction("nentsel", [](lisp::Interpreter&, Args& args) { return nentsel(args); });
  in.defineFunction("nentselp", [](lisp::Interpreter&, Args& args) { return nentselp(args); });
  in.defineFunction("entlast", [](lisp::Interpreter&, Args& args) { return entlast(args); });
  in.defineFunction("osnap", [](lisp::Interpreter&, Args& args) { return osnap(args); });
  in.defineFunction("host-setting", [&session](lisp::Interpreter&, Args& args) {
    return hostSetting(session, args);
  });
  in.defineFunction("host-set-type-name", [&session](lisp::Interpreter&, Args& args) {
    return hostSetTypeName(session, args);
  });
}

}  // namespace nbemu
