// The user-input functions of the host's function interface: ads_initget,
// ads_getkword, ads_getinput, ads_getint, ads_getreal, ads_getdist,
// ads_getangle, ads_getorient, ads_getpoint and ads_getcorner. Each asks
// through askUserInput, as the LISP functions do.
#include <cstring>
#include <optional>
#include <string>

#include "emulator/core/session.h"
#include "emulator/picking/user_input.h"
#include "host/ads.h"

using nbemu::InputKind;
using nbemu::InputReply;
using nbemu::InputRequest;
using nbemu::Session;

namespace {

// The longest keyword handed back, its terminator not counted.
constexpr std::size_t kLongestKeyword = 132;

std::optional<AcGePoint3d> basePoint(const ads_point pt) {
  if (!pt) return std::nullopt;
  return AcGePoint3d(pt[0], pt[1], pt[2]);
}

InputReply ask(InputKind kind, const char* prompt, const ads_point base = nullptr) {
  InputRequest request;
  request.kind = kind;
  request.prompt = prompt ? prompt : "";
  request.base = basePoint(base);
  return nbemu::askUserInput(Session::current(), request);
}

void copyText(const std::string& text, char* out) {
  const std::size_t n = text.size() < kLongestKeyword ? text.size() : kLongestKeyword;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

void setPoint(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

int realAnswer(InputKind kind, const char* prompt, const ads_point base, ads_real* result) {
  InputReply reply = ask(kind, prompt, base);
  if (reply.status == RTNORM && result) *result = reply.real;
  return reply.status;
}

}  // namespace

int ads_initget(int val, const char* kwl) {
  Session::current().input().setRules(nbemu::InputRules(val, kwl ? kwl : ""));
  return RTNORM;
}

int ads_getkword(const char* prompt, char* result) {
  if (!result) return RTERROR;
  InputReply reply = ask(InputKind::kKeyword, prompt);
  if (reply.status == RTKWORD) {
    copyText(reply.keyword, result);
    return RTNORM;
  }
  if (reply.status == RTNONE) result[0] = '\0';
  return reply.status;
}

int ads_getinput(char* str) {
  if (!str) return RTERROR;
  copyText(Session::current().input().lastKeyword(), str);
  return RTNORM;
}

int ads_getint(const char* prompt, int* result) {
  InputReply reply = ask(InputKind::kInteger, prompt);
  if (reply.status == RTNORM && result) *result = reply.integer;
  return reply.status;
}

int ads_getreal(const char* prompt, ads_real* result) {
  return realAnswer(InputKind::kReal, prompt, nullptr, result);
}

int ads_getdist(const ads_point pt, const char* prompt, ads_real* result) {
  return realAnswer(InputKind::kDistance, prompt, pt, result);
}

int ads_getangle(const ads_point pt, const char* prompt, ads_real* result) {
  return realAnswer(InputKind::kAngle, prompt, pt, result);
}

int ads_getorient(const ads_point pt, const char* prompt, ads_real* result) {
  return realAnswer(InputKind::kOrientation, prompt, pt, result);
}

int ads_getpoint(const ads_point pt, const char* prompt, ads_point result) {
  InputReply reply = ask(InputKind::kPoint, prompt, pt);
  if (reply.status == RTNORM && result) setPoint(reply.point, result);
  return reply.status;
}

int ads_getcorner(const ads_point pt, const char* prompt, ads_point result) {
  if (!pt) return RTERROR;  // a corner needs the opposite one
  InputReply reply = ask(InputKind::kCorner, prompt, pt);
  if (reply.status == RTNORM && result) setPoint(reply.point, result);
  return reply.status;
}
