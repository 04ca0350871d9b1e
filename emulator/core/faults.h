// Fault injection for tests: makes chosen calls of a named host function
// fail, so that every failure path of a module can be reached by a real test.
//
// A fault is armed by function name and call number, counted from the moment
// it is armed: fail("ads_newrb", 3) makes the third ads_newrb from now answer
// as if memory had run out. Names are host function names ("ads_newrb",
// "ads_defun", "ads_getargs", ...); scripts arm them with (host-fault NAME N).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nbemu {

class FaultPlan {
 public:
  // The nth call of function (1 = the next one) fails.
  void fail(const std::string& function, int nth);
  // Every call of function from the nth on fails.
  void failFrom(const std::string& function, int nth);
  void clear();

  // Counts one call of function; true when that call is to fail. Asked on
  // every call of those functions: a name given as text makes no string.
  bool shouldFail(std::string_view function);

 private:
  struct Armed {
    int calls = 0;
    std::set<int> failing;
    int failFrom = 0;  // 0: none
  };
  std::map<std::string, Armed, std::less<>> armed_;
};

}  // namespace nbemu
