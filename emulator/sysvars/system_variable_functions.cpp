#include "emulator/sysvars/system_variable_functions.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "emulator/core/session.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

// The headless view has one aperture for picks and snaps, in drawing units;
// PICKBOX and APERTURE give it in pixels of this size, so that the host's
// PICKBOX of 3 is the aperture of 0.1 units nbhost always had.
constexpr double kPixelSize = 0.1 / 3.0;

Value pointValue(const AcGePoint3d& p) {
  return lisp::makeList({lisp::makeReal(p.x), lisp::makeReal(p.y), lisp::makeReal(p.z)});
}

Value vectorValue(const AcGeVector3d& v) {
  return lisp::makeList({lisp::makeReal(v.x), lisp::makeReal(v.y), lisp::makeReal(v.z)});
}

// CDATE: YYYYMMDD.HHMMSSmmm of local time; DATE: the Julian day and its fraction.
Value calendarDate() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const double day = (local.tm_year + 1900) * 10000.0 + (local.tm_mon + 1) * 100.0 + local.tm_mday;
  const double time = local.tm_hour / 100.0 + local.tm_min / 10000.0 + local.tm_sec / 1e6 +
                      static_cast<double>(ms) / 1e9;
  return lisp::makeReal(day + time);
}

Value julianDate() {
  const double unixSeconds =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  return lisp::makeReal(2440587.5 + unixSeconds / 86400.0);
}

void bindHostState(Session& session) {
  SystemVariables& vars = session.systemVariables();
  Display& display = session.display();
  auto pixels = [&display] {
    return lisp::makeInt(static_cast<std::int32_t>(std::lround(display.aperture() / kPixelSize)));
  };
  auto setPixels = [&display](const Value& v) {
    // PICKBOX 0 leaves a point that must meet the geometry itself.
    display.setAperture(v.asInt() == 0 ? 1e-9 : v.asInt() * kPixelSize);
  };
  vars.bind("PICKBOX", pixels, setPixels);
  vars.bind("APERTURE", pixels, setPixels);

  Ucs& ucs = session.ucs();
  vars.bind("UCSORG", [&ucs] { return pointValue(ucs.toWorld(AcGePoint3d(0, 0, 0))); });
  vars.bind("UCSXDIR", [&ucs] { return vectorValue(ucs.toWorld(AcGeVector3d(1, 0, 0))); });
  vars.bind("UCSYDIR", [&ucs] { return vectorValue(ucs.toWorld(AcGeVector3d(0, 1, 0))); });
  vars.bind("WORLDUCS", [&ucs] { return lisp::makeInt(ucs.isWorld() ? 1 : 0); });

  vars.bind("CDATE", calendarDate);
  vars.bind("DATE", julianDate);
  const auto start = std::chrono::steady_clock::now();
  vars.bind("MILLISECS", [start] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    return lisp::makeInt(static_cast<std::int32_t>(ms % 2147483647));
  });

  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (!ec) vars.setByHost("DWGPREFIX", lisp::makeString(folder + "/"));

  session.lisp().setUnitSettingsQuery([&vars] {
    return lisp::Interpreter::UnitSettings{vars.shortValue("LUNITS"), vars.shortValue("LUPREC"),
                                           vars.shortValue("AUNITS"), vars.shortValue("AUPREC")};
  });
}

Value getvarOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  auto v = session.systemVariables().get(lisp::stringArg(args[0]));
  return v ? *v : Value();
}

// The host refuses an unknown name, a read-only variable, a value of the
// wrong type or out of range with one message, naming what was asked.
Value setvarOf(Session& session, Args& args) {
  lisp::checkArgCount(args, 2, 2);
  const std::string& name = lisp::stringArg(args[0]);
  const auto result = session.systemVariables().set(name, args[1]);
  if (result == SystemVariables::SetResult::Ok) return *session.systemVariables().get(name);
  if (result == SystemVariables::SetResult::ReadOnly)
    setErrno(session, ErrorNumber::kReadOnlyVariable);
  if (result == SystemVariables::SetResult::Rejected) setErrno(session, ErrorNumber::kOutOfRange);
  throw lisp::LispError("AutoCAD variable setting rejected: " + lisp::prin1(args[0]) + " " +
                        lisp::prin1(args[1]));
}

}  // namespace

void defineSystemVariableFunctions(Session& session) {
  bindHostState(session);
  lisp::Interpreter& in = session.lisp();
  in.defineFunction("getvar",
                    [&session](lisp::Interpreter&, Args& args) { return getvarOf(session, args); });
  in.defineFunction("setvar",
                    [&session](lisp::Interpreter&, Args& args) { return setvarOf(session, args); });
}

void setDrawingFile(Session& session, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  SystemVariables& vars = session.systemVariables();
  vars.setByHost("DWGNAME", lisp::makeString(absolute.filename().string()));
  vars.setByHost("DWGPREFIX", lisp::makeString(absolute.parent_path().string() + "/"));
  vars.setByHost("DWGTITLED", lisp::makeInt(1));
}

void setErrno(Session& session, ErrorNumber number) {
  session.systemVariables().setByHost("ERRNO", lisp::makeInt(static_cast<int>(number)));
}

}  // namespace nbemu
