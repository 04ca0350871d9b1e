// Bitwise functions on integers: logand logior lsh ~ boole, and gcd.
#include <cstdint>
#include <numeric>

#include "emulator/lisp/builtin_args.h"
#include "emulator/lisp/builtins.h"
#include "emulator/lisp/interpreter.h"

namespace nbemu::lisp {

namespace {

using Args = std::vector<Value>;

// Bits are worked on unsigned, so that shifts and negatives are defined.
std::uint32_t bits(const Value& v) {
  return static_cast<std::uint32_t>(intArg(v));
}

Value intOfBits(std::uint32_t b) {
  return makeInt(static_cast<std::int32_t>(b));
}

Builtin bitFold(std::uint32_t start, std::uint32_t (*op)(std::uint32_t, std::uint32_t)) {
  return [start, op](Interpreter&, Args& args) {
    std::uint32_t acc = start;
    for (const Value& v : args) acc = op(acc, bits(v));
    return intOfBits(acc);
  };
}

// (lsh int numbits): left for positive counts, right (zero fill) for
// negative ones; 32 or more shifts every bit out.
Value lshOf(Interpreter&, Args& args) {
  checkArgCount(args, 0, 2);
  if (args.empty()) return makeInt(0);
  const std::uint32_t value = bits(args[0]);
  const std::int32_t count = args.size() > 1 ? intArg(args[1]) : 0;
  if (count >= 32 || count <= -32) return makeInt(0);
  return intOfBits(count >= 0 ? value << count : value >> -count);
}

// (boole operator int1 int2 ...): operator's four low bits are the truth
// table, bit 1 for (1,1), 2 for (1,0), 4 for (0,1), 8 for (0,0): 1 is and,
// 6 xor, 7 or, 8 nor.
Value booleOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, kAnyCount);
  const std::uint32_t table = bits(args[0]);
  std::uint32_t acc = bits(args[1]);
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::uint32_t b = bits(args[i]);
    std::uint32_t result = 0;
    if (table & 1u) result |= acc & b;
    if (table & 2u) result |= acc & ~b;
    if (table & 4u) result |= ~acc & b;
    if (table & 8u) result |= ~acc & ~b;
    acc = result;
  }
  return intOfBits(acc);
}

Value gcdOf(Interpreter&, Args& args) {
  checkArgCount(args, 2, 2);
  const std::int32_t a = intArg(args[0]);
  const std::int32_t b = intArg(args[1]);
  if (a <= 0) badArgValue("positive: " + std::to_string(a));
  if (b <= 0) badArgValue("positive: " + std::to_string(b));
  return makeInt(std::gcd(a, b));
}

}  // namespace

void installLogicBuiltins(Interpreter& interp) {
  interp.defineFunction("logand",
                        bitFold(~0u, [](std::uint32_t a, std::uint32_t b) { return a & b; }));
  interp.defineFunction("logior",
                        bitFold(0u, [](std::uint32_t a, std::uint32_t b) { return a | b; }));
  interp.defineFunction("lsh", lshOf);
  interp.defineFunction("~", [](Interpreter&, Args& args) {
    checkArgCount(args, 1, 1);
    return intOfBits(~bits(args[0]));
  });
  interp.defineFunction("boole", booleOf);
  interp.defineFunction("gcd", gcdOf);
}

}  // namespace nbemu::lisp
