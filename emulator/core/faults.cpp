#include "emulator/core/faults.h"

namespace nbemu {

void FaultPlan::fail(const std::string& function, int nth) {
  Armed& a = armed_[function];
  if (nth >= 1) a.failing.insert(a.calls + nth);
}

void FaultPlan::failFrom(const std::string& function, int nth) {
  Armed& a = armed_[function];
  if (nth >= 1) a.failFrom = a.calls + nth;
}

void FaultPlan::clear() {
  armed_.clear();
}

bool FaultPlan::shouldFail(std::string_view function) {
  if (armed_.empty()) return false;
  auto it = armed_.find(function);
  if (it == armed_.end()) return false;
  Armed& a = it->second;
  ++a.calls;
  if (a.failing.erase(a.calls) > 0) return true;
  return a.failFrom != 0 && a.calls >= a.failFrom;
}

}  // namespace nbemu
