#include "emulator/picking/dxf_lisp.h"

#include "emulator/picking/point_text.h"

namespace nbemu {

lisp::Value groupValue(const Database& database, const DxfGroup& g) {
  lisp::Value value;
  switch (g.kind) {
    case DxfGroup::Kind::kName: {
      ads_name n;
      database.nameOf(g.id, n);
      value = lisp::makeEname(n[0], n[1]);
      break;
    }
    case DxfGroup::Kind::kText:
      value = lisp::makeString(g.text);
      break;
    case DxfGroup::Kind::kPoint:
      // (10 x y z): the point's list is the pair's tail.
      value = lisp::makeList(
          {lisp::makeReal(g.point.x), lisp::makeReal(g.point.y), lisp::makeReal(g.point.z)});
      break;
    case DxfGroup::Kind::kInt:
      value = lisp::makeInt(g.integer);
      break;
    case DxfGroup::Kind::kReal:
      value = lisp::makeReal(g.real);
      break;
  }
  return lisp::cons(lisp::makeInt(g.code), value);
}

lisp::Value groupsValue(const Database& database, const std::vector<DxfGroup>& groups) {
  std::vector<lisp::Value> pairs;
  pairs.reserve(groups.size());
  for (const DxfGroup& g : groups) pairs.push_back(groupValue(database, g));
  return lisp::makeList(pairs);
}

std::optional<DxfGroup> groupOfValue(const Database& database, const lisp::Value& pair) {
  if (!pair.isCons() || !pair.car().isInt()) return std::nullopt;
  const std::int32_t code = pair.car().asInt();
  DxfGroup::Kind kind;
  if (code < -32768 || code > 32767 || !dxfKindOf(code, kind)) return std::nullopt;
  const lisp::Value v = pair.cdr();
  DxfGroup g;
  g.code = static_cast<short>(code);
  g.kind = kind;
  switch (kind) {
    case DxfGroup::Kind::kName: {
      if (!v.isEname()) return std::nullopt;
      const ads_name n = {v.ename()[0], v.ename()[1]};
      g.id = database.idOf(n);
      if (g.id.isNull()) return std::nullopt;
      return g;
    }
    case DxfGroup::Kind::kText:
      if (!v.isString()) return std::nullopt;
      g.text = v.asString();
      return g;
    case DxfGroup::Kind::kPoint: {
      std::optional<AcGePoint3d> p = pointOfLispList(v);
      if (!p) return std::nullopt;
      g.point = *p;
      return g;
    }
    case DxfGroup::Kind::kInt:
      if (!v.isInt()) return std::nullopt;
      g.integer = v.asInt();
      return g;
    case DxfGroup::Kind::kReal:
      if (!v.isNumber()) return std::nullopt;
      g.real = v.asNumber();
      return g;
  }
  return std::nullopt;
}

}  // namespace nbemu
