// (getvar NAME) and (setvar NAME VALUE) over the session's system
// variables, and the bindings of those that live elsewhere in the host.
#pragma once

#include <string>

namespace nbemu {

class Session;

void defineSystemVariableFunctions(Session& session);

// DWGNAME and DWGPREFIX of a drawing read from path.
void setDrawingFile(Session& session, const std::string& path);

// The host's error numbers (ERRNO) its failing calls leave.
enum class ErrorNumber : int {
  kInvalidName = 2,
  kPickFailed = 7,
  kNoLastEntity = 10,
  kBadTransformArguments = 15,
  kReadOnlyVariable = 20,
  kOutOfRange = 22,
};
void setErrno(Session& session, ErrorNumber number);

}  // namespace nbemu
