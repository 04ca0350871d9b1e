// The host's wildcard patterns, as wcmatch and selection filters read them:
//   #  one digit            @  one letter          .  one character neither
//   *  any run, even none   ?  any one character      letter nor digit
//   [abc] [a-z]  one of them   [~abc]  one not among them
//   ~  (first) anything the pattern does not match
//   `  takes the next character literally   ,  separates alternatives
// Comparison is exact (case matters); callers fold case when they need to.
#pragma once

#include <string>

namespace nbemu::lisp {

bool wildcardMatch(const std::string& text, const std::string& pattern);

}  // namespace nbemu::lisp
