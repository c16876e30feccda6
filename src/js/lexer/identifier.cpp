// Identifiers, keywords and private names.

#include <array>
#include <cstring>

#include "js/lexer/lexer.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

struct Keyword {
  std::string_view text;
  TokenKind kind;
};

constexpr Keyword kKeywords[] = {
#define RSC_KEYWORD_ENTRY(name, text) {text, TokenKind::name},
    RSC_CONTEXTUAL_KEYWORDS(RSC_KEYWORD_ENTRY) RSC_STRICT_RESERVED_WORDS(RSC_KEYWORD_ENTRY)
        RSC_RESERVED_WORDS(RSC_KEYWORD_ENTRY)
#undef RSC_KEYWORD_ENTRY
};

// Keywords bucketed by (length, first letter): a lookup compares at most a
// handful of candidates.
struct KeywordTable {
  static constexpr size_t kMaxLength = 12;
  std::array<std::array<uint8_t, 26>, kMaxLength + 1> first{};
  std::array<std::array<uint8_t, 26>, kMaxLength + 1> count{};
  std::array<uint8_t, std::size(kKeywords)> order{};

  KeywordTable() {
    size_t next = 0;
    for (size_t length = 1; length <= kMaxLength; ++length) {
      for (int letter = 0; letter < 26; ++letter) {
        first[length][letter] = static_cast<uint8_t>(next);
        for (size_t i = 0; i < std::size(kKeywords); ++i) {
          if (kKeywords[i].text.size() == length && kKeywords[i].text[0] - 'a' == letter) {
            order[next++] = static_cast<uint8_t>(i);
            ++count[length][letter];
          }
        }
      }
    }
  }
};

const KeywordTable& keyword_table() {
  static const KeywordTable table;
  return table;
}

// 1: may start an identifier, 2: may continue one (ASCII only).
constexpr auto kAsciiIdentifierTable = [] {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 128; ++c) {
    bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    bool part = start || (c >= '0' && c <= '9');
    table[c] = (start ? 1 : 0) | (part ? 2 : 0);
  }
  return table;
}();

bool is_ascii_identifier_start(char c) { return kAsciiIdentifierTable[static_cast<unsigned char>(c)] & 1; }
bool is_ascii_identifier_part(char c) { return kAsciiIdentifierTable[static_cast<unsigned char>(c)] & 2; }

}  // namespace

TokenKind keyword_kind(std::string_view word) {
  if (word.size() < 2 || word.size() > KeywordTable::kMaxLength || word[0] < 'a' || word[0] > 'z')
    return TokenKind::Identifier;
  const KeywordTable& table = keyword_table();
  int letter = word[0] - 'a';
  size_t begin = table.first[word.size()][letter];
  size_t end = begin + table.count[word.size()][letter];
  for (size_t i = begin; i < end; ++i) {
    const Keyword& keyword = kKeywords[table.order[i]];
    // Same length and first letter; a byte loop beats a memcmp call on words this short.
    size_t k = 1;
    while (k < word.size() && keyword.text[k] == word[k]) ++k;
    if (k == word.size()) return keyword.kind;
  }
  return TokenKind::Identifier;
}

const char* token_text(TokenKind kind) {
  switch (kind) {
    case TokenKind::EndOfFile: return "end of file";
    case TokenKind::PrivateName: return "private name";
    case TokenKind::StringLiteral: return "string";
    case TokenKind::NumericLiteral: return "number";
    case TokenKind::BigIntLiteral: return "bigint";
    case TokenKind::RegExpLiteral: return "regular expression";
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
    case TokenKind::TemplateMiddle:
    case TokenKind::TemplateTail: return "template";
    case TokenKind::JSXText: return "JSX text";
    case TokenKind::LeftBrace: return "{";
    case TokenKind::RightBrace: return "}";
    case TokenKind::LeftParen: return "(";
    case TokenKind::RightParen: return ")";
    case TokenKind::LeftBracket: return "[";
    case TokenKind::RightBracket: return "]";
    case TokenKind::Dot: return ".";
    case TokenKind::Ellipsis: return "...";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Comma: return ",";
    case TokenKind::Less: return "<";
    case TokenKind::Greater: return ">";
    case TokenKind::LessEqual: return "<=";
    case TokenKind::GreaterEqual: return ">=";
    case TokenKind::Equal2: return "==";
    case TokenKind::NotEqual: return "!=";
    case TokenKind::Equal3: return "===";
    case TokenKind::NotEqual2: return "!==";
    case TokenKind::Plus: return "+";
    case TokenKind::Minus: return "-";
    case TokenKind::Star: return "*";
    case TokenKind::Slash: return "/";
    case TokenKind::Percent: return "%";
    case TokenKind::Star2: return "**";
    case TokenKind::Plus2: return "++";
    case TokenKind::Minus2: return "--";
    case TokenKind::ShiftLeft: return "<<";
    case TokenKind::ShiftRight: return ">>";
    case TokenKind::ShiftRight3: return ">>>";
    case TokenKind::Amp: return "&";
    case TokenKind::Pipe: return "|";
    case TokenKind::Caret: return "^";
    case TokenKind::Bang: return "!";
    case TokenKind::Tilde: return "~";
    case TokenKind::Amp2: return "&&";
    case TokenKind::Pipe2: return "||";
    case TokenKind::Question2: return "??";
    case TokenKind::Question: return "?";
    case TokenKind::QuestionDot: return "?.";
    case TokenKind::Colon: return ":";
    case TokenKind::Equal: return "=";
    case TokenKind::PlusEqual: return "+=";
    case TokenKind::MinusEqual: return "-=";
    case TokenKind::StarEqual: return "*=";
    case TokenKind::SlashEqual: return "/=";
    case TokenKind::PercentEqual: return "%=";
    case TokenKind::Star2Equal: return "**=";
    case TokenKind::ShiftLeftEqual: return "<<=";
    case TokenKind::ShiftRightEqual: return ">>=";
    case TokenKind::ShiftRight3Equal: return ">>>=";
    case TokenKind::AmpEqual: return "&=";
    case TokenKind::PipeEqual: return "|=";
    case TokenKind::CaretEqual: return "^=";
    case TokenKind::Amp2Equal: return "&&=";
    case TokenKind::Pipe2Equal: return "||=";
    case TokenKind::Question2Equal: return "?\?=";
    case TokenKind::Arrow: return "=>";
    case TokenKind::At: return "@";
    case TokenKind::Identifier: return "identifier";
    default: break;
  }
  for (const Keyword& keyword : kKeywords)
    if (keyword.kind == kind) return keyword.text.data();
  return "token";
}

int32_t Lexer::read_unicode_escape(uint32_t start) {
  // position_ is at the backslash.
  uint32_t p = start + 1;
  if (p >= source_.size() || source_[p] != 'u') return -1;
  ++p;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int32_t value = 0;
  if (p < source_.size() && source_[p] == '{') {
    ++p;
    int digits = 0;
    while (p < source_.size() && hex(source_[p]) >= 0) {
      value = value * 16 + hex(source_[p]);
      if (value > 0x10FFFF) return -1;
      ++p, ++digits;
    }
    if (digits == 0 || p >= source_.size() || source_[p] != '}') return -1;
    position_ = p + 1;
    return value;
  }
  for (int i = 0; i < 4; ++i, ++p) {
    if (p >= source_.size() || hex(source_[p]) < 0) return -1;
    value = value * 16 + hex(source_[p]);
  }
  position_ = p;
  return value;
}

bool Lexer::read_identifier_part(bool start_position, std::string* decoded, bool* escaped) {
  if (position_ >= source_.size()) return false;
  char c = source_[position_];
  if (c == '\\') {
    uint32_t start = position_;
    int32_t cp = read_unicode_escape(start);
    bool valid = cp >= 0 && (start_position ? (cp == '$' || cp == '_' || unicode::is_id_start(cp))
                                            : (cp == '$' || cp == '_' || cp == 0x200C || cp == 0x200D ||
                                               unicode::is_id_continue(cp)));
    if (!valid) {
      position_ = start;
      fatal_error({start, start + 1}, "Invalid Unicode escape sequence in identifier");
      return false;
    }
    *escaped = true;
    unicode::append_utf8(*decoded, static_cast<char32_t>(cp));
    return true;
  }
  if (static_cast<unsigned char>(c) < 0x80) {
    if (start_position ? !is_ascii_identifier_start(c) : !is_ascii_identifier_part(c)) return false;
    decoded->push_back(c);
    ++position_;
    return true;
  }
  int length = 0;
  char32_t cp = peek_code_point(position_, &length);
  if (length == 0) return false;
  bool valid = start_position ? unicode::is_id_start(cp)
                              : (cp == 0x200C || cp == 0x200D || unicode::is_id_continue(cp));
  if (!valid) return false;
  decoded->append(source_.data() + position_, length);
  position_ += length;
  return true;
}

Token Lexer::scan_identifier_or_keyword(uint32_t start) {
  // ASCII fast path: no decoding, the name is a slice of the source.
  uint32_t p = start;
  while (p < source_.size() && is_ascii_identifier_part(source_[p])) ++p;
  if (p > start && (p >= source_.size() || (source_[p] != '\\' && static_cast<unsigned char>(source_[p]) < 0x80))) {
    position_ = p;
    std::string_view name = source_.substr(start, p - start);
    Token token = make(keyword_kind(name), start);
    token.value = name;
    return token;
  }
  position_ = start;
  scratch_.clear();
  bool escaped = false;
  if (!read_identifier_part(true, &scratch_, &escaped)) {
    position_ = start;
    return make(TokenKind::Identifier, start);  // empty: not an identifier
  }
  while (read_identifier_part(false, &scratch_, &escaped)) {
  }
  Token token = make(keyword_kind(scratch_), start);
  token.escaped = escaped;
  token.value = escaped ? save_string(scratch_) : source_.substr(start, position_ - start);
  return token;
}

Token Lexer::scan_private_name(uint32_t start) {
  position_ = start + 1;
  scratch_.clear();
  bool escaped = false;
  if (!read_identifier_part(true, &scratch_, &escaped)) {
    if (!stopped_) fatal_error({start, start + 1}, "Unexpected character '#'");
    return make(TokenKind::EndOfFile, position_);
  }
  while (read_identifier_part(false, &scratch_, &escaped)) {
  }
  Token token = make(TokenKind::PrivateName, start);
  token.escaped = escaped;
  token.value = escaped ? save_string(scratch_) : source_.substr(start + 1, position_ - start - 1);
  return token;
}

}  // namespace rsc::js
