// angle, distance, polar, inters and trans. Points are in the current UCS;
// a point of two numbers keeps the answer in the XY plane, as the host does.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <gp.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include "emulator/core/session.h"
#include "emulator/library/library_functions.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/sysvars/system_variable_functions.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

constexpr double kTwoPi = 2 * 3.14159265358979323846;

struct LispPoint {
  gp_Pnt p;
  bool is2d = false;
};

LispPoint pointArg(const Value& v) {
  auto items = v.listElements();
  if (!items || items->size() < 2 || items->size() > 3) lisp::badArgType("pointp", v);
  for (const Value& c : *items)
    if (!c.isNumber()) lisp::badArgType("pointp", v);
  const double z = items->size() == 3 ? (*items)[2].asNumber() : 0.0;
  return {gp_Pnt((*items)[0].asNumber(), (*items)[1].asNumber(), z), items->size() == 2};
}

Value pointValue(const gp_Pnt& p, bool is2d) {
  if (is2d) return lisp::makeList({lisp::makeReal(p.X()), lisp::makeReal(p.Y())});
  return lisp::makeList({lisp::makeReal(p.X()), lisp::makeReal(p.Y()), lisp::makeReal(p.Z())});
}

// (angle pt1 pt2): of the line's projection on the XY plane, from the X
// axis, 0 to 2 pi.
Value angleOf(Args& args) {
  lisp::checkArgCount(args, 2, 2);
  const gp_Pnt a = pointArg(args[0]).p;
  const gp_Pnt b = pointArg(args[1]).p;
  double angle = std::atan2(b.Y() - a.Y(), b.X() - a.X());
  if (angle < 0) angle += kTwoPi;
  return lisp::makeReal(angle);
}

// (distance pt1 pt2): in 3D, or in the XY plane when either point is 2D.
Value distanceOf(Args& args) {
  lisp::checkArgCount(args, 2, 2);
  const LispPoint a = pointArg(args[0]);
  const LispPoint b = pointArg(args[1]);
  if (a.is2d || b.is2d)
    return lisp::makeReal(gp_Pnt2d(a.p.X(), a.p.Y()).Distance(gp_Pnt2d(b.p.X(), b.p.Y())));
  return lisp::makeReal(a.p.Distance(b.p));
}

// (polar pt angle dist): in the XY plane, z kept.
Value polarOf(Args& args) {
  lisp::checkArgCount(args, 3, 3);
  const LispPoint from = pointArg(args[0]);
  const double angle = lisp::numberArg(args[1]);
  const double dist = lisp::numberArg(args[2]);
  const gp_Pnt to = from.p.Translated(gp_Vec(std::cos(angle), std::sin(angle), 0) * dist);
  return pointValue(to, from.is2d);
}

// Where two lines meet, as parameters along each (0 and 1 at their ends);
// nothing for parallel, coincident or skew lines or a line of zero length.
// Solved with cross products, so that lines meeting at a representable
// point give exactly that point.
struct Meeting {
  gp_Pnt point;
  double u = 0;
  double v = 0;
};

std::optional<Meeting> meet(const gp_Pnt& a, const gp_Pnt& b, const gp_Pnt& c, const gp_Pnt& d) {
  const gp_Vec ab(a, b);
  const gp_Vec cd(c, d);
  const gp_Vec ac(a, c);
  const gp_Vec normal = ab.Crossed(cd);
  const double n2 = normal.SquareMagnitude();
  const double scale = ab.Magnitude() * cd.Magnitude();
  if (scale <= gp::Resolution() || n2 <= 1e-24 * scale * scale) return std::nullopt;
  // Lines that pass each other are no intersection.
  const double skew = std::fabs(ac.Dot(normal)) / std::sqrt(n2);
  if (skew > 1e-10 * std::max({1.0, ac.Magnitude(), ab.Magnitude(), cd.Magnitude()}))
    return std::nullopt;
  const double u = ac.Crossed(cd).Dot(normal) / n2;
  const double v = ac.Crossed(ab).Dot(normal) / n2;
  return Meeting{a.Translated(ab * u), u, v};
}

// (inters pt1 pt2 pt3 pt4 [onseg]): onseg left out or non-nil keeps the
// answer on both segments.
Value intersOf(Args& args) {
  lisp::checkArgCount(args, 4, 5);
  const LispPoint a = pointArg(args[0]), b = pointArg(args[1]);
  const LispPoint c = pointArg(args[2]), d = pointArg(args[3]);
  const bool onSegments = args.size() < 5 || !args[4].isNil();
  const bool flat = a.is2d || b.is2d || c.is2d || d.is2d;
  auto flatten = [flat](gp_Pnt p) { return flat ? gp_Pnt(p.X(), p.Y(), 0.0) : p; };
  auto m = meet(flatten(a.p), flatten(b.p), flatten(c.p), flatten(d.p));
  if (!m) return Value();
  constexpr double eps = 1e-12;
  auto inside = [](double t) { return t >= -eps && t <= 1 + eps; };
  if (onSegments && !(inside(m->u) && inside(m->v))) return Value();
  return pointValue(m->point, flat);
}

// ---- trans -----------------------------------------------------------------

// A coordinate system of trans: its axes and origin in the world.
struct Frame {
  gp_Pnt origin;
  gp_Vec x, y, z;
};

Frame worldFrame() {
  return {gp_Pnt(0, 0, 0), gp_Vec(1, 0, 0), gp_Vec(0, 1, 0), gp_Vec(0, 0, 1)};
}

// The host's arbitrary axis rule: the X axis of a plane with normal n.
Frame frameOfNormal(const gp_Vec& normal) {
  const gp_Vec n = normal.Normalized();
  const double limit = 1.0 / 64.0;
  gp_Vec x = (std::fabs(n.X()) < limit && std::fabs(n.Y()) < limit) ? gp_Vec(0, 1, 0).Crossed(n)
                                                                    : gp_Vec(0, 0, 1).Crossed(n);
  x.Normalize();
  return {gp_Pnt(0, 0, 0), x, n.Crossed(x), n};
}

gp_Vec toVec(const AcGeVector3d& v) {
  return gp_Vec(v.x, v.y, v.z);
}

// 0 world, 1 the current UCS, 2 the display (the headless view looks down
// the world's Z, so it is the world), an entity (solids, lines and the
// other entities nbhost draws are in world coordinates), or an extrusion
// vector.
Frame frameArg(Session& session, const Value& v) {
  if (v.isInt()) {
    switch (v.asInt()) {
      case 0:
      case 2:
      case 3:
        return worldFrame();
      case 1: {
        const Ucs& ucs = session.ucs();
        const AcGePoint3d o = ucs.toWorld(AcGePoint3d(0, 0, 0));
        return {gp_Pnt(o.x, o.y, o.z), toVec(ucs.toWorld(AcGeVector3d(1, 0, 0))),
                toVec(ucs.toWorld(AcGeVector3d(0, 1, 0))),
                toVec(ucs.toWorld(AcGeVector3d(0, 0, 1)))};
      }
      default:
        setErrno(session, ErrorNumber::kBadTransformArguments);
        lisp::badArgValue("trans: no coordinate system " + std::to_string(v.asInt()));
    }
  }
  if (v.isEname()) {
    const auto e = v.ename();
    const ads_name name = {e[0], e[1]};
    if (session.database().idOf(name).isNull()) lisp::badArgType("lentityp", v);
    return worldFrame();
  }
  const LispPoint normal = pointArg(v);
  if (gp_Vec(normal.p.XYZ()).Magnitude() <= gp::Resolution())
    lisp::badArgValue("trans: zero extrusion vector");
  return frameOfNormal(gp_Vec(normal.p.XYZ()));
}

Value transOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 3, 4);
  const LispPoint given = pointArg(args[0]);
  const Frame from = frameArg(session, args[1]);
  const Frame to = frameArg(session, args[2]);
  const bool displacement =
      args.size() == 4 && !args[3].isNil() && !(args[3].isInt() && args[3].asInt() == 0);
  const gp_XYZ& c = given.p.XYZ();
  gp_Vec world = from.x * c.X() + from.y * c.Y() + from.z * c.Z();
  if (!displacement) world += gp_Vec(from.origin.XYZ());
  gp_Vec rel = displacement ? world : world - gp_Vec(to.origin.XYZ());
  return pointValue(gp_Pnt(rel.Dot(to.x), rel.Dot(to.y), rel.Dot(to.z)), /*is2d=*/false);
}

}  // namespace

void defineGeometryFunctions(Session& session) {
  lisp::Interpreter& in = session.lisp();
  in.defineFunction("angle", [](lisp::Interpreter&, Args& a) { return angleOf(a); });
  in.defineFunction("distance", [](lisp::Interpreter&, Args& a) { return distanceOf(a); });
  in.defineFunction("polar", [](lisp::Interpreter&, Args& a) { return polarOf(a); });
  in.defineFunction("inters", [](lisp::Interpreter&, Args& a) { return intersOf(a); });
  in.defineFunction("trans",
                    [&session](lisp::Interpreter&, Args& a) { return transOf(session, a); });
}

}  // namespace nbemu
