// Identifiers, keywords and private names.

#include <array>
#include <cstring>

#include "js/lexer/byte_scan.h"
#include "js/lexer/lexer.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

// One entry of the keyword list. token_text hands out text.data() as a C string, so each text must
// be a whole string literal with its terminating NUL.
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

// A perfect hash of the keywords: the length and the first, second and last
// letters, multiplied into the top 9 bits, pick one slot, so a lookup is one
// table read and one comparison. The multiplier was found by search; the
// table below is built from the list and refuses to compile on a collision.
constexpr size_t kMaxKeywordLength = 11;
// Tied to the present word list and to the key layout in keyword_hash: a change to either can
// bring two words into one slot and call for another multiplier.
constexpr uint32_t kKeywordHashMultiplier = 0x9d88b9e3;
constexpr int kKeywordHashBits = 9;

// Reads word[1], so the length must be at least 2. For "if" the bytes are 0x69, 0x66 and again
// 0x66 as the last letter, with length 2, which gives the key 0x02666669.
constexpr uint32_t keyword_hash(const char* word, size_t length) {
  uint32_t key = static_cast<uint8_t>(word[0]) | static_cast<uint8_t>(word[1]) << 8 |
                 static_cast<uint32_t>(static_cast<uint8_t>(word[length - 1])) << 16 |
                 static_cast<uint32_t>(length) << 24;
  // The product wraps modulo 2^32; shifting it right by 23 leaves 0 to 511, exactly the range of
  // the slot table.
  return (key * kKeywordHashMultiplier) >> (32 - kKeywordHashBits);
}

// Slot -> 1 + index in kKeywords, or 0 for an empty slot.
constexpr auto kKeywordSlots = [] {
  std::array<uint8_t, size_t{1} << kKeywordHashBits> slots{};
  for (size_t i = 0; i < std::size(kKeywords); ++i) {
    uint32_t slot = keyword_hash(kKeywords[i].text.data(), kKeywords[i].text.size());
    // This runs during constant evaluation, where reaching a throw is a compile error. The length
    // test is here because find_keyword turns away longer words before hashing, so such a keyword
    // would never be found.
    if (slots[slot] != 0 || kKeywords[i].text.size() > kMaxKeywordLength) throw "keyword hash collision";
    // The index plus one has to fit in a byte, which limits the list to 255 keywords.
    slots[slot] = static_cast<uint8_t>(i + 1);
  }
  return slots;
}();

// Whether an ASCII name ends at p for good: no escape or non-ASCII character
// continues it, so it needs no decoding.
bool ends_plain_name(const char* p, const char* text_end) {
  // The end test comes first so that *p is not read past the source. After "caf" in "café" the
  // next byte is 0xC3, so the answer is false and the decoding path takes the whole name.
  return p == text_end || (*p != '\\' && static_cast<unsigned char>(*p) < 0x80);
}

// keyword_kind, in a form the identifier scan inlines.
inline TokenKind find_keyword(std::string_view word) {
  // One-letter names must leave here, before the hash reads a second letter.
  if (word.size() < 2 || word.size() > kMaxKeywordLength) return TokenKind::Identifier;
  uint8_t slot = kKeywordSlots[keyword_hash(word.data(), word.size())];
  if (slot == 0) return TokenKind::Identifier;
  const Keyword& keyword = kKeywords[slot - 1];
  // A byte loop beats a memcmp call on words this short.
  if (keyword.text.size() != word.size()) return TokenKind::Identifier;
  // The key ignores the middle letters: "this" and "thus" have the same key and land in the same
  // slot, so only a full comparison tells them apart.
  for (size_t k = 0; k < word.size(); ++k)
    if (keyword.text[k] != word[k]) return TokenKind::Identifier;
  return keyword.kind;
}

}  // namespace

TokenKind keyword_kind(std::string_view word) { return find_keyword(word); }

// Punctuation and literal kinds are answered by the switch; keyword kinds fall through to a search
// of kKeywords, and a kind found in neither gives "token".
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
      // Checked after each digit, so value stays far below the int32_t limit however many digits
      // follow; leading zeros are harmless.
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

// Appends one character of a name to decoded and steps over it. False means that the name ends
// here or that an escape was bad. escaped is only ever set, not cleared, so callers start it at
// false and learn whether any character was escaped.
bool Lexer::read_identifier_part(bool start_position, std::string* decoded, bool* escaped) {
  if (position_ >= source_.size()) return false;
  char c = source_[position_];
  if (c == '\\') {
    uint32_t start = position_;
    int32_t cp = read_unicode_escape(start);
    bool valid = cp >= 0 && (start_position ? unicode::is_identifier_start(static_cast<char32_t>(cp))
                                            : unicode::is_identifier_part(static_cast<char32_t>(cp)));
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
    if (start_position ? !byte_scan::is_ascii_identifier_start(c) : !byte_scan::is_ascii_identifier_part(c))
      return false;
    decoded->push_back(c);
    ++position_;
    return true;
  }
  int length = 0;
  char32_t cp = peek_code_point(position_, &length);
  if (length == 0) return false;
  bool valid = start_position ? unicode::is_identifier_start(cp) : unicode::is_identifier_part(cp);
  if (!valid) return false;
  // The source bytes are copied as they stand, with no need to encode cp again.
  decoded->append(source_.data() + position_, length);
  position_ += length;
  return true;
}

// Expects token.start at the first character of the name. That must not be a digit, since the skip
// below accepts digits in first place too. The fast path fills in only kind, end and value, and
// leaves the token's other fields as the caller set them.
void Lexer::scan_identifier_or_keyword(Token& token) {
  uint32_t start = token.start;
  // ASCII fast path: no decoding, the name is a slice of the source.
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  const char* p = byte_scan::skip_identifier_part(text + start, text_end);
  if (p > text + start && ends_plain_name(p, text_end)) {
    position_ = static_cast<uint32_t>(p - text);
    std::string_view name(text + start, p - (text + start));
    token.kind = find_keyword(name);
    token.end = position_;
    token.value = name;
    return;
  }
  scan_decoded_identifier(token);
}

// Out of line, so the ASCII path above saves no registers for it.
[[gnu::noinline]] void Lexer::scan_decoded_identifier(Token& token) {
  // Starts over from the first character, so that scratch_ also receives the ASCII letters the
  // fast path had already passed.
  uint32_t start = token.start;
  position_ = start;
  scratch_.clear();
  bool escaped = false;
  if (!read_identifier_part(true, &scratch_, &escaped)) {
    position_ = start;
    token = make(TokenKind::Identifier, start);  // empty: not an identifier
    return;
  }
  while (read_identifier_part(false, &scratch_, &escaped)) {
  }
  token = make(keyword_kind(scratch_), start);
  token.escaped = escaped;
  // scratch_ is cleared for the next such name, so decoded text goes through save_string; without
  // escapes the source slice already has the right bytes.
  token.value = escaped ? save_string(scratch_) : source_.substr(start, position_ - start);
}

// start is at the #, which the token's range includes but its value leaves out. No keyword lookup
// is made, so #if is an ordinary private name.
Token Lexer::scan_private_name(uint32_t start) {
  // ASCII fast path, as for identifiers.
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  const char* name = text + start + 1;
  // The first byte is tested by itself because skip_identifier_part would accept a digit, and #1
  // must not become a name.
  if (name < text_end && byte_scan::is_ascii_identifier_start(*name)) {
    const char* p = byte_scan::skip_identifier_part(name + 1, text_end);
    if (ends_plain_name(p, text_end)) {
      position_ = static_cast<uint32_t>(p - text);
      Token token = make(TokenKind::PrivateName, start);
      token.value = std::string_view(name, p - name);
      return token;
    }
  }
  position_ = start + 1;
  scratch_.clear();
  bool escaped = false;
  if (!read_identifier_part(true, &scratch_, &escaped)) {
    // A bad escape has been reported by read_identifier_part already; testing stopped_ keeps this
    // message for a # with no name after it.
    if (!stopped_) fatal_error({start, start + 1}, "Unexpected character '#'");
    return make(TokenKind::EndOfFile, position_);
  }
  while (read_identifier_part(false, &scratch_, &escaped)) {
  }
  Token token = make(TokenKind::PrivateName, start);
  token.escaped = escaped;
  // For #é at offset 10 position_ ends at 13, so the slice starts at 11 and is 2 bytes long.
  token.value = escaped ? save_string(scratch_) : source_.substr(start + 1, position_ - start - 1);
  return token;
}

}  // namespace rsc::js
