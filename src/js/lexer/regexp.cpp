// Regular expression literals: the lexer finds where one ends, the regexp
// validator checks the pattern and flags.

#include "js/regexp/regexp.h"

#include "js/lexer/byte_scan.h"
#include "js/lexer/lexer.h"

namespace rsc::js {

// Reads a regular expression literal again from a slash token, once the caller knows that the
// slash is no division. It finds the closing slash, then the flags, and hands both to the
// validator if asked. The token's value is the pattern alone.
Token Lexer::rescan_as_regexp(const Token& slash, bool validate_pattern, bool typescript) {
  uint32_t start = slash.start;
  position_ = start + 1;
  // Inside brackets a slash is plain text: `/[/]/` ends at the third slash.
  bool in_class = false;
  int length = 0;
  while (true) {
    if (position_ >= source_.size() || at_line_terminator(position_, &length)) {
      fatal_error({start, position_}, "Unterminated regular expression", "regular expression starts here");
      return make(TokenKind::EndOfFile, position_);
    }
    char c = source_[position_];
    if (c == '\\') {
      ++position_;
      // After a backslash, a line terminator is left unread so that the top of the loop reports it
      // as unterminated.
      if (position_ < source_.size() && !at_line_terminator(position_, &length)) {
        int skip = 1;
        if (static_cast<unsigned char>(source_[position_]) >= 0x80) {
          peek_code_point(position_, &skip);
          if (skip == 0) skip = 1;
        }
        position_ += skip;
      }
      continue;
    }
    if (c == '[') {
      in_class = true;
    } else if (c == ']') {
      in_class = false;
    } else if (c == '/' && !in_class) {
      break;
    }
    ++position_;
  }
  uint32_t pattern_end = position_;
  ++position_;
  uint32_t flags_start = position_;
  while (position_ < source_.size()) {
    char c = source_[position_];
    if (byte_scan::is_ascii_identifier_part(c)) {
      ++position_;
      continue;
    }
    if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) {
      std::string ignored;
      bool escaped = false;
      uint32_t at = position_;
      if (c == '\\' || read_identifier_part(false, &ignored, &escaped)) {
        // Steps over the backslash alone; the characters after it are read as further flags.
        if (c == '\\') position_ = at + 1;
        error({at, position_}, "Invalid regular expression flag");
        continue;
      }
    }
    break;
  }
  Token token = make(TokenKind::RegExpLiteral, start);
  token.newline_before = slash.newline_before;
  token.value = source_.substr(start + 1, pattern_end - start - 1);
  std::string_view flags = source_.substr(flags_start, position_ - flags_start);
  if (!validate_pattern) return token;
  if (auto problem = validate_regexp(token.value, flags)) {
    // With `typescript` set, only problems of kind `other` are reported.
    if (typescript && problem->kind != RegExpErrorKind::other) return token;
    // Validator offsets count from the pattern or the flags: with the slash at 10, pattern offset
    // 3 is source offset 14.
    uint32_t offset = (problem->in_flags ? flags_start : start + 1) + problem->offset;
    error({offset, std::min<uint32_t>(offset + 1, position_)}, problem->message);
  }
  return token;
}

}  // namespace rsc::js
