/*
 * Checks at compile time that the node structs fit their kinds, and turns kinds, operators and
 * declaration keywords into text. Most lookups index a constant table by enumerator value, so a
 * table's order must match its enum's, and the range is not checked at run time. The returned text
 * is static and needs no arena.
 */
#include "js/ast/ast.h"

#include <type_traits>

namespace rsc::js {

// Every kind in kinds.def has its struct, tagged with that kind, and nothing
// in the tree needs a destructor.
#define RSC_NODE(category, name, ...)                             \
  static_assert(name::kKind == Kind::name, #name " has its tag"); \
  static_assert(std::is_trivially_destructible_v<name>, #name " lives in the arena");
#include "js/ast/kinds.def"
#undef RSC_NODE

const char* kind_name(Kind kind) {
  // Built from the same rows of kinds.def as Kind itself, so entries and enumerators stay in step
  // when a row is added or moved.
  static constexpr const char* kNames[] = {
#define RSC_NODE(category, name, ...) #name,
#include "js/ast/kinds.def"
#undef RSC_NODE
  };
  return kNames[static_cast<size_t>(kind)];
}

std::string_view operator_text(BinaryOperator op) {
  static constexpr std::string_view kTexts[] = {
      "==", "!=", "===", "!==", "<", "<=", ">", ">=", "<<", ">>", ">>>",
      "+",  "-",  "*",   "/",   "%", "**", "|", "^",  "&",  "in", "instanceof"};
  return kTexts[static_cast<size_t>(op)];
}

std::string_view operator_text(LogicalOperator op) {
  static constexpr std::string_view kTexts[] = {"||", "&&", "??"};
  return kTexts[static_cast<size_t>(op)];
}

std::string_view operator_text(UnaryOperator op) {
  static constexpr std::string_view kTexts[] = {"-", "+", "!", "~", "typeof", "void", "delete"};
  return kTexts[static_cast<size_t>(op)];
}

std::string_view operator_text(UpdateOperator op) { return op == UpdateOperator::Increment ? "++" : "--"; }

std::string_view operator_text(AssignmentOperator op) {
  static constexpr std::string_view kTexts[] = {
      "=", "+=", "-=", "*=", "/=", "%=", "**=", "<<=", ">>=", ">>>=", "|=", "^=", "&=", "||=", "&&=", "?\?="};
  return kTexts[static_cast<size_t>(op)];
}

std::string_view keyword_text(VariableDeclarationKind kind) {
  static constexpr std::string_view kTexts[] = {"var", "let", "const", "using", "await using"};
  return kTexts[static_cast<size_t>(kind)];
}

}  // namespace rsc::js
