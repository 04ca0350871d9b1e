#include "emulator/core/session.h"

#include <cstdio>
#include <cstdlib>

#include "emulator/core/host_lisp_functions.h"

namespace nbemu {

namespace {
Session* g_current = nullptr;
}

Session::Session() : input_(transcript_), registry_(*this), database_(*this), applications_(*this) {
  previous_ = g_current;
  g_current = this;
  lisp_.setOutput([this](const std::string& text) { transcript_.write(text); });
  lisp_.setLineStartQuery([this] { return transcript_.atLineStart(); });
  defineHostLispFunctions(*this);

  // What every call must leave behind: nothing open, nothing made outside
  // the drawing that was neither deleted nor added to it.
  applications_.addBeforeCallHook([this] { callStartSerial_ = outside_.serial(); });
  applications_.addAfterCallCheck([this] {
    std::string open;
    for (AcDbObjectId id : database_.openObjects()) {
      char handle[16];
      std::snprintf(handle, sizeof handle, "%x", static_cast<unsigned>(id.handle()));
      open +=
          std::string(open.empty() ? "" : ", ") + database_.peek(id)->isA()->name() + " " + handle;
    }
    return open.empty() ? open : "left open: " + open;
  });
  applications_.addAfterCallCheck([this] {
    std::string alive = outside_.aliveSince(callStartSerial_);
    return alive.empty() ? alive : "made outside the drawing and not deleted: " + alive;
  });
}

Session::~Session() {
  applications_.unloadAll();
  database_.clear();  // while this session is current: objects leave through it
  g_current = previous_;
}

Session& Session::current() {
  if (!g_current) {
    std::fputs("nbhost: a host function was called outside a session\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool Session::exists() {
  return g_current != nullptr;
}

}  // namespace nbemu
