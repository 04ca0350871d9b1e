// LISP values to result-buffer chains and back, as the host converts the
// arguments of an external function and the values it returns.
//
// Nodes and RTSTR strings are allocated with malloc, because the
// host's ads_relrb releases both with free.
#pragma once

#include <vector>

#include "emulator/lisp/value.h"
#include "host/adsdefs.h"

namespace nbemu::lisp {

// One item per argument (nullptr for none):
//   nil RTNIL, T RTT, integer RTSHORT (-32768..32767) or RTLONG, real RTREAL,
//   string RTSTR, symbol RTSTR of its upper-case name, entity name RTENAME,
//   a list of exactly two / three reals RTPOINT / RT3DPOINT, any other list
//   RTLB items RTLE, (a . b) RTLB a RTDOTE b RTLE. A function value has no
//   result-buffer form and goes as RTNIL.
// Throws std::bad_alloc (having freed its partial chain) when memory runs out.
resbuf* argsToChain(const std::vector<Value>& args);
// One value as a chain, by the same rules (a LISP variable's value).
resbuf* valueToChain(const Value& v);

// For ads_retlist: the chain's top-level items as a list's elements. RTLB ..
// RTLE nest, RTDOTE makes a dotted pair, RTPOINT / RT3DPOINT give lists of
// reals, RTNONE and RTVOID are skipped. An RTLE without its RTLB ends the
// list; lists still open at the end of the chain close there.
Value chainToList(const resbuf* chain);
// For ads_retval: the value of the item at node (an RTLB reads through its
// matching RTLE). RTNONE gives nil, RTVOID the null symbol.
Value nodeToValue(const resbuf* node);

// Frees a chain and its RTSTR strings (the tests' stand-in for ads_relrb).
void freeChain(resbuf* chain);

}  // namespace nbemu::lisp
