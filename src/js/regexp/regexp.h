#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rsc::js {

// The errors some callers let pass (see Lexer::rescan_as_regexp); the rest
// are `other`.
enum class RegExpErrorKind : uint8_t {
  other,
  unclosed_group,            // `(` without its `)`
  malformed_unicode_escape,  // with u or v, a `\u` that is no escape
};

struct RegExpError {
  std::string message;
  uint32_t offset;  // byte offset into the pattern, or into the flags when in_flags
  bool in_flags;
  RegExpErrorKind kind = RegExpErrorKind::other;
};

// Checks a regular expression literal against the ECMAScript 2025 pattern
// grammar and its early errors, with the web-compatibility syntax of Annex B
// in patterns without the u or v flag.
// pattern: the raw source text between the slashes (UTF-8, escapes not
// decoded); flags: the text after the closing slash.
std::optional<RegExpError> validate_regexp(std::string_view pattern, std::string_view flags);

}  // namespace rsc::js
