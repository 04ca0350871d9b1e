// One run of the emulated host: its command line, LISP, drawing, loaded
// applications and fault plan. The host's C functions reach it through
// Session::current(); exactly one session is current at a time (nbhost makes
// one, each test makes its own).
#pragma once

#include <memory>

#include "emulator/apps/applications.h"
#include "emulator/cmdline/input.h"
#include "emulator/cmdline/transcript.h"
#include "emulator/cmdline/ucs.h"
#include "emulator/core/faults.h"
#include "emulator/core/system_registry.h"
#include "emulator/db/database.h"
#include "emulator/db/display.h"
#include "emulator/db/outside_objects.h"
#include "emulator/lisp/interpreter.h"
#include "emulator/picking/selection_sets.h"
#include "emulator/sysvars/system_variables.h"

namespace nbemu {

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The current session; aborts with a message when there is none, since a
  // host function called outside a session has nothing to act on.
  static Session& current();
  static bool exists();

  Transcript& transcript() { return transcript_; }
  Input& input() { return input_; }
  lisp::Interpreter& lisp() { return lisp_; }
  FaultPlan& faults() { return faults_; }
  SystemRegistry& registry() { return registry_; }
  Database& database() { return database_; }
  Display& display() { return display_; }
  Ucs& ucs() { return ucs_; }
  OutsideObjects& outsideObjects() { return outside_; }
  SelectionSets& selectionSets() { return selectionSets_; }
  Applications& applications() { return applications_; }
  SystemVariables& systemVariables() { return systemVariables_; }

  // Failures that make a run end non-zero besides LISP errors: failed
  // external calls and broken host invariants.
  void noteFailure() { ++failures_; }
  int failures() const { return failures_ + lisp_.errorCount(); }

 private:
  Transcript transcript_;
  SystemVariables systemVariables_;
  Input input_;
  lisp::Interpreter lisp_;
  FaultPlan faults_;
  SystemRegistry registry_;
  OutsideObjects outside_;
  Display display_;
  Ucs ucs_;
  Database database_;
  SelectionSets selectionSets_;
  Applications applications_;
  int failures_ = 0;
  std::uint64_t callStartSerial_ = 0;
  Session* previous_ = nullptr;
};

}  // namespace nbemu
