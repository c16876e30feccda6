#pragma once
// Operator and modifier enums of the syntax tree, with their source texts.

#include <cstdint>
#include <string_view>

namespace rsc::js {

enum class BinaryOperator : uint8_t {
  Equality,            // ==
  Inequality,          // !=
  StrictEquality,      // ===
  StrictInequality,    // !==
  LessThan,            // <
  LessEqualThan,       // <=
  GreaterThan,         // >
  GreaterEqualThan,    // >=
  ShiftLeft,           // <<
  ShiftRight,          // >>
  ShiftRightZeroFill,  // >>>
  Addition,            // +
  Subtraction,         // -
  Multiplication,      // *
  Division,            // /
  Remainder,           // %
  Exponential,         // **
  BitwiseOr,           // |
  BitwiseXor,          // ^
  BitwiseAnd,          // &
  In,                  // in
  Instanceof,          // instanceof
};

enum class LogicalOperator : uint8_t { Or, And, Coalesce };

enum class UnaryOperator : uint8_t { Minus, Plus, LogicalNot, BitwiseNot, Typeof, Void, Delete };

enum class UpdateOperator : uint8_t { Increment, Decrement };

enum class AssignmentOperator : uint8_t {
  Assign,              // =
  Addition,            // +=
  Subtraction,         // -=
  Multiplication,      // *=
  Division,            // /=
  Remainder,           // %=
  Exponential,         // **=
  ShiftLeft,           // <<=
  ShiftRight,          // >>=
  ShiftRightZeroFill,  // >>>=
  BitwiseOr,           // |=
  BitwiseXor,          // ^=
  BitwiseAnd,          // &=
  LogicalOr,           // ||=
  LogicalAnd,          // &&=
  LogicalNullish,      // ??=
};

enum class VariableDeclarationKind : uint8_t { Var, Let, Const, Using, AwaitUsing };

enum class PropertyKind : uint8_t { Init, Get, Set };

enum class MethodDefinitionKind : uint8_t { Constructor, Method, Get, Set };

enum class ImportPhase : uint8_t { None, Source, Defer };

// `import type` / `export type` against ordinary value imports and exports.
enum class ImportOrExportKind : uint8_t { Value, Type };

enum class Accessibility : uint8_t { None, Public, Private, Protected };

enum class TSModuleDeclarationKind : uint8_t { Global, Module, Namespace };

enum class TSTypeOperatorKind : uint8_t { Keyof, Unique, Readonly };

enum class TSMethodSignatureKind : uint8_t { Method, Get, Set };

// `?`, `+?`, `-?` on mapped types (and the same for `readonly`).
enum class TSMappedTypeModifier : uint8_t { None, True, Plus, Minus };

// Views, not C strings: the printer writes these on every operator, and a
// view carries its length.
std::string_view operator_text(BinaryOperator op);
std::string_view operator_text(LogicalOperator op);
std::string_view operator_text(UnaryOperator op);
std::string_view operator_text(UpdateOperator op);
std::string_view operator_text(AssignmentOperator op);
std::string_view keyword_text(VariableDeclarationKind kind);

}  // namespace rsc::js
