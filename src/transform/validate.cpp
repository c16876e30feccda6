#include "transform/validate.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace rsc::transform {
namespace {

// Interim validation until the parser lands: it reads the module's directive
// prologue straight from the text and classifies by the markers found there.
// No parse, so no syntax errors are reported, `imports` stays empty and no
// async function is seen (isServerAction is false).
class PrologueReader {
 public:
  explicit PrologueReader(std::string_view source) : source_(source) {}

  // The string value of the next directive, or nothing when the prologue ends.
  std::optional<std::string> next_directive() {
    if (position_ == 0 && source_.substr(0, 2) == "#!") skip_line();
    skip_trivia();
    if (at_end() || (peek() != '"' && peek() != '\'')) return std::nullopt;
    std::optional<std::string> value = read_string();
    if (!value) return std::nullopt;
    bool newline = skip_trivia();
    if (at_end() || peek() == '}') return value;
    if (peek() == ';') {
      ++position_;
      return value;
    }
    if (newline && !continues_expression()) return value;
    return std::nullopt;
  }

 private:
  bool at_end() const { return position_ >= source_.size(); }
  char peek(size_t ahead = 0) const { return position_ + ahead < source_.size() ? source_[position_ + ahead] : '\0'; }

  void skip_line() {
    while (!at_end() && peek() != '\n' && peek() != '\r') ++position_;
  }

  // Skips white space and comments; tells whether a line break was passed.
  bool skip_trivia() {
    bool newline = false;
    while (!at_end()) {
      unsigned char c = peek();
      if (c == '\n' || c == '\r') {
        newline = true;
        ++position_;
      } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
        ++position_;
      } else if (source_.substr(position_, 2) == "\xC2\xA0") {
        position_ += 2;
      } else if (source_.substr(position_, 3) == "\xEF\xBB\xBF") {
        position_ += 3;
      } else if (source_.substr(position_, 3) == "\xE2\x80\xA8" || source_.substr(position_, 3) == "\xE2\x80\xA9") {
        newline = true;
        position_ += 3;
      } else if (c == '/' && peek(1) == '/') {
        skip_line();
      } else if (c == '/' && peek(1) == '*') {
        size_t end = source_.find("*/", position_ + 2);
        std::string_view body = source_.substr(position_, end == std::string_view::npos ? end : end - position_);
        if (body.find_first_of("\n\r") != std::string_view::npos) newline = true;
        position_ = end == std::string_view::npos ? source_.size() : end + 2;
      } else {
        break;
      }
    }
    return newline;
  }

  // After a line break, whether the next token still belongs to the string's expression.
  bool continues_expression() const {
    char c = peek();
    if ((c == '+' && peek(1) == '+') || (c == '-' && peek(1) == '-')) return false;
    if (std::string_view(".[(`+-*/%=<>!?&|^,").find(c) != std::string_view::npos) return true;
    for (std::string_view keyword : {"instanceof", "in"}) {
      if (source_.substr(position_, keyword.size()) == keyword) {
        char after = peek(keyword.size());
        bool identifier_goes_on = std::isalnum(static_cast<unsigned char>(after)) || after == '_' || after == '$' ||
                                  static_cast<unsigned char>(after) >= 0x80;
        if (!identifier_goes_on) return true;
      }
    }
    return false;
  }

  static void append_utf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
      out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
      out += static_cast<char>(0xC0 | (code_point >> 6));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
      out += static_cast<char>(0xE0 | (code_point >> 12));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code_point >> 18));
      out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
  }

  std::optional<uint32_t> read_hex(size_t digits) {
    uint32_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
      int digit = hex_digit(peek());
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
      ++position_;
    }
    return value;
  }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A string literal's value with its escapes resolved; nothing if malformed.
  std::optional<std::string> read_string() {
    char quote = peek();
    ++position_;
    std::string value;
    while (!at_end()) {
      char c = peek();
      if (c == quote) {
        ++position_;
        return value;
      }
      if (c == '\n' || c == '\r') return std::nullopt;
      ++position_;
      if (c != '\\') {
        value += c;
        continue;
      }
      if (at_end()) return std::nullopt;
      char escape = peek();
      ++position_;
      switch (escape) {
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'r': value += '\r'; break;
        case 'b': value += '\b'; break;
        case 'f': value += '\f'; break;
        case 'v': value += '\v'; break;
        case '0': value += '\0'; break;
        case '\r':
          if (peek() == '\n') ++position_;
          break;
        case '\n': break;
        case 'x': {
          std::optional<uint32_t> code = read_hex(2);
          if (!code) return std::nullopt;
          append_utf8(value, *code);
          break;
        }
        case 'u': {
          std::optional<uint32_t> code;
          if (peek() == '{') {
            size_t close = source_.find('}', position_);
            if (close == std::string_view::npos || close == position_ + 1 || close - position_ > 7) return std::nullopt;
            ++position_;
            code = read_hex(close - position_);
            ++position_;
          } else {
            code = read_hex(4);
          }
          if (!code || *code > 0x10FFFF) return std::nullopt;
          append_utf8(value, *code);
          break;
        }
        default: value += escape; break;
      }
    }
    return std::nullopt;
  }

  std::string_view source_;
  size_t position_ = 0;
};

}  // namespace

Result<ValidationResult> validate_module(std::string_view source, js::SourceType /*type*/, bool /*is_server*/) {
  bool use_client = false;
  bool use_server = false;
  PrologueReader prologue(source);
  while (std::optional<std::string> directive = prologue.next_directive()) {
    if (*directive == "use server") {
      use_server = true;
    } else if (*directive == "use client") {
      use_client = true;
    }
  }

  ValidationResult result;
  if (use_client && use_server) {
    result.file_type = FileType::Client;
    result.error = RSCError::CannotUseBothClientAndServer;
  } else if (use_client) {
    result.file_type = FileType::Client;
  } else if (use_server) {
    result.file_type = FileType::Server;
  } else {
    result.file_type = FileType::Isomorphic;
  }
  return result;
}

}  // namespace rsc::transform
