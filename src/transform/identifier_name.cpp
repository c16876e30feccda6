#include "transform/identifier_name.h"

#include <algorithm>
#include <iterator>

#include "js/unicode/unicode.h"

namespace rsc::transform {
namespace {

// Reserved words of strict module code, and the two names strict code may not bind.
constexpr std::string_view kUnbindable[] = {
    "arguments", "await",      "break",     "case",   "catch",    "class",  "const",      "continue",
    "debugger",  "default",    "delete",    "do",     "else",     "enum",   "eval",       "export",
    "extends",   "false",      "finally",   "for",    "function", "if",     "implements", "import",
    "in",        "instanceof", "interface", "let",    "new",      "null",   "package",    "private",
    "protected", "public",     "return",    "static", "super",    "switch", "this",       "throw",
    "true",      "try",        "typeof",    "var",    "void",     "while",  "with",       "yield",
};

bool is_start(char32_t code_point) {
  return code_point == '$' || code_point == '_' || js::unicode::is_id_start(code_point);
}

bool is_continue(char32_t code_point) {
  return code_point == '$' || code_point == 0x200C || code_point == 0x200D || js::unicode::is_id_continue(code_point);
}

}  // namespace

bool is_bindable_identifier(std::string_view text) {
  if (text.empty()) return false;
  const char* at = text.data();
  const char* end = at + text.size();
  bool first = true;
  while (at < end) {
    char32_t code_point = 0;
    int length = js::unicode::decode_utf8(at, end, code_point);
    if (length == 0) return false;
    if (!(first ? is_start(code_point) : is_continue(code_point))) return false;
    first = false;
    at += length;
  }
  return std::find(std::begin(kUnbindable), std::end(kUnbindable), text) == std::end(kUnbindable);
}

}  // namespace rsc::transform
