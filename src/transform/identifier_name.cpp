#include "transform/identifier_name.h"

#include "js/lexer/token.h"
#include "js/unicode/unicode.h"

namespace rsc::transform {
namespace {

// Reserved words of strict module code (the token table's), and the two
// names strict code may not bind.
bool is_unbindable_word(std::string_view text) {
  js::TokenKind kind = js::keyword_kind(text);
  return js::is_reserved_word(kind) || js::is_strict_reserved_word(kind) || text == "arguments" || text == "eval";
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
    if (!(first ? js::unicode::is_identifier_start(code_point) : js::unicode::is_identifier_part(code_point)))
      return false;
    first = false;
    at += length;
  }
  return !is_unbindable_word(text);
}

}  // namespace rsc::transform
