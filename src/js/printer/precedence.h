#pragma once
// Precedence levels of the printer, lowest first. An expression printed at
// level L is wrapped in parentheses when L is at or above its own level:
// a binary operand is printed one level below its operator (or at it, for the
// side that associates), a call's callee at Postfix, and so on.

#include <cstdint>

namespace rsc::js {

enum class Level : uint8_t {
  Lowest,
  Comma,
  Spread,
  Yield,
  Assign,
  Conditional,
  NullishCoalescing,
  LogicalOr,
  LogicalAnd,
  BitwiseOr,
  BitwiseXor,
  BitwiseAnd,
  Equals,
  Compare,
  Shift,
  Add,
  Multiply,
  Exponentiation,
  Prefix,
  Postfix,
  New,
  Call,
  Member,
};

constexpr Level one_below(Level level) { return static_cast<Level>(static_cast<uint8_t>(level) - 1); }

// Context an expression cannot see from its level alone.
enum PrintFlags : uint8_t {
  kNoFlags = 0,
  kForbidIn = 1 << 0,    // inside a `for (...;` head: a bare `in` would end it
  kForbidCall = 1 << 1,  // in the callee of `new`: a call would take the `new`'s arguments
  // TypeScript: the run of tokens the expression stands in was walked for
  // type argument readings (see type_argument_readings.cpp).
  kReadingsChecked = 1 << 2,
};

}  // namespace rsc::js
