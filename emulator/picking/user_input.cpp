#include "emulator/picking/user_input.h"

#include <cmath>
#include <limits>

#include "emulator/core/session.h"
#include "emulator/picking/point_text.h"
#include "host/adsdefs.h"

namespace nbemu {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kSecondPointPrompt = "\nSpecify second point: ";

// What each kind says of an answer it cannot use.
const char* refusalOf(InputKind kind) {
  switch (kind) {
    case InputKind::kInteger:
      return "Requires an integer value.";
    case InputKind::kReal:
      return "Requires numeric value.";
    case InputKind::kDistance:
      return "Requires numeric distance or two points.";
    case InputKind::kAngle:
    case InputKind::kOrientation:
      return "Requires valid numeric angle or second point.";
    case InputKind::kKeyword:
      return "Invalid option keyword.";
    case InputKind::kPoint:
    case InputKind::kCorner:
    case InputKind::kPick:
      return "Point or option keyword required.";
  }
  return "Invalid input.";
}

// "x,y[,z]", or "@dx,dy[,dz]" from the base point.
std::optional<AcGePoint3d> typedPoint(const std::string& text,
                                      const std::optional<AcGePoint3d>& base) {
  if (!text.empty() && text[0] == '@') {
    const AcGePoint3d from = base ? *base : AcGePoint3d(0, 0, 0);
    if (text.size() == 1) return from;
    std::optional<AcGePoint3d> d = parsePointText(text.substr(1));
    if (!d) return std::nullopt;
    return AcGePoint3d(from.x + d->x, from.y + d->y, from.z + d->z);
  }
  return parsePointText(text);
}

double distanceBetween(const AcGePoint3d& a, const AcGePoint3d& b, bool flat) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double dz = flat ? 0.0 : b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The angle of the line from a to b in the XY plane, in [0, 2pi).
double angleBetween(const AcGePoint3d& a, const AcGePoint3d& b) {
  double angle = std::atan2(b.y - a.y, b.x - a.x);
  if (angle < 0) angle += 2 * kPi;
  return angle;
}

enum class Outcome { kTaken, kRefused, kNotValue, kCancelled };

// The number rules of bits 2 and 4; the message when refused.
const char* numberRefusal(double value, const InputRules& rules) {
  if (rules.has(kInputNoZero) && value == 0) return "Value must be nonzero.";
  if (rules.has(kInputNoNegative) && value < 0) return "Value must be positive.";
  return nullptr;
}

// A second point from first, asked as the host asks it.
Outcome askSecondPoint(Session& session, const AcGePoint3d& first, AcGePoint3d& second) {
  for (;;) {
    Answer a = session.input().ask(kSecondPointPrompt);
    if (a.escape) return Outcome::kCancelled;
    if (std::optional<AcGePoint3d> p = typedPoint(a.text, first)) {
      second = *p;
      return Outcome::kTaken;
    }
    session.transcript().write("\nInvalid point.");
  }
}

// Reads text as a value of request's kind into reply.
// A distance or an angle given by points: the typed one and the request's
// base, or without a base a second point asked for.
Outcome typedTwoPoints(Session& session, const InputRequest& request, const std::string& text,
                       AcGePoint3d& from, AcGePoint3d& to) {
  std::optional<AcGePoint3d> p = typedPoint(text, request.base);
  if (!p) return Outcome::kNotValue;
  from = to = *p;
  if (request.base) {
    from = *request.base;
    return Outcome::kTaken;
  }
  return askSecondPoint(session, *p, to) == Outcome::kCancelled ? Outcome::kCancelled
                                                                : Outcome::kTaken;
}

Outcome readValue(Session& session, const InputRequest& request, const InputRules& rules,
                  const std::string& text, InputReply& reply, const char*& refusal) {
  switch (request.kind) {
    case InputKind::kInteger: {
      std::optional<double> v = parseNumberText(text);
      if (!v || *v != std::trunc(*v) || text.find_first_of(".eE") != std::string::npos)
        return Outcome::kNotValue;
      if (*v < -32768 || *v > 32767) {
        refusal = "Requires an integer between -32768 and 32767.";
        return Outcome::kRefused;
      }
      if ((refusal = numberRefusal(*v, rules))) return Outcome::kRefused;
      reply.integer = static_cast<std::int32_t>(*v);
      return Outcome::kTaken;
    }
    case InputKind::kReal: {
      std::optional<double> v = parseNumberText(text);
      if (!v) return Outcome::kNotValue;
      if ((refusal = numberRefusal(*v, rules))) return Outcome::kRefused;
      reply.real = *v;
      return Outcome::kTaken;
    }
    case InputKind::kDistance: {
      if (std::optional<double> v = parseNumberText(text)) {
        if ((refusal = numberRefusal(*v, rules))) return Outcome::kRefused;
        reply.real = *v;
        return Outcome::kTaken;
      }
      AcGePoint3d from, to;
      if (Outcome o = typedTwoPoints(session, request, text, from, to); o != Outcome::kTaken)
        return o;
      reply.real = distanceBetween(from, to, rules.has(kInputFlat));
      if ((refusal = numberRefusal(reply.real, rules))) return Outcome::kRefused;
      return Outcome::kTaken;
    }
    case InputKind::kAngle:
    case InputKind::kOrientation: {
      // Degrees typed, radians answered; the base direction is east,
      // counter-clockwise, so an orientation reads as an angle does.
      if (std::optional<double> v = parseNumberText(text)) {
        double radians = std::fmod(*v * kPi / 180.0, 2 * kPi);
        if (radians < 0) radians += 2 * kPi;
        reply.real = radians;
        return Outcome::kTaken;
      }
      AcGePoint3d from, to;
      if (Outcome o = typedTwoPoints(session, request, text, from, to); o != Outcome::kTaken)
        return o;
      reply.real = angleBetween(from, to);
      return Outcome::kTaken;
    }
    case InputKind::kKeyword:
      return Outcome::kNotValue;
    case InputKind::kPoint:
    case InputKind::kCorner:
    case InputKind::kPick: {
      std::optional<AcGePoint3d> p = typedPoint(text, request.base);
      if (!p) return Outcome::kNotValue;
      reply.point = *p;
      return Outcome::kTaken;
    }
  }
  return Outcome::kNotValue;
}

}  // namespace

InputReply askUserInput(Session& session, const InputRequest& request) {
  return askUserInput(session, request, session.input().takeRules());
}

InputReply askUserInput(Session& session, const InputRequest& request, const InputRules& rules) {
  std::string prompt = request.prompt;
  // Headless, a rubber band from the base point is only noted.
  if (request.base && request.kind != InputKind::kInteger && request.kind != InputKind::kReal &&
      request.kind != InputKind::kKeyword)
    prompt += " [rubber band from " + formatPointText(*request.base) + "]";
  InputReply reply;
  for (;;) {
    Answer a = session.input().ask(prompt);
    if (a.escape) {
      reply.status = RTCAN;
      return reply;
    }
    if (a.text.empty()) {
      if (rules.has(kInputArbitrary) && rules.has(kInputNoNull)) {
        reply.status = RTKWORD;
        reply.keyword.clear();
        break;
      }
      if (rules.has(kInputNoNull)) continue;  // asked again, as the host does
      reply.status = RTNONE;
      return reply;
    }
    const char* refusal = nullptr;
    Outcome outcome = readValue(session, request, rules, a.text, reply, refusal);
    if (outcome == Outcome::kCancelled) {
      reply.status = RTCAN;
      return reply;
    }
    if (outcome == Outcome::kTaken) {
      reply.status = RTNORM;
      return reply;
    }
    if (outcome == Outcome::kNotValue) {
      if (std::optional<std::string> keyword = rules.match(a.text)) {
        reply.status = RTKWORD;
        reply.keyword = *keyword;
        break;
      }
      if (rules.has(kInputArbitrary)) {
        reply.status = RTKWORD;
        reply.keyword = a.text;
        break;
      }
      refusal = refusalOf(request.kind);
    }
    session.transcript().write(std::string("\n") + refusal);
  }
  session.input().setLastKeyword(reply.keyword);
  return reply;
}

}  // namespace nbemu
