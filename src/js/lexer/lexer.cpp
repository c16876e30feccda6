/*
 * Turns source text into tokens, one per call, from a single cursor, position_. next() first skips
 * blanks and comments, noting whether a line break was passed, then dispatches on the first byte:
 * names, single-byte punctuators, longer operators and literals, and last the rare or invalid
 * bytes. Comments and errors are appended to lists owned by the caller, which a checkpoint can cut
 * back after a look-ahead. A fatal error, or too many errors, moves the cursor to the end, so
 * later calls to next() yield EndOfFile until a rewind restores the earlier state.
 */
#include "js/lexer/lexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "js/lexer/byte_scan.h"
#include "js/unicode/unicode.h"

namespace rsc::js {

namespace {

// The token of each byte that is a punctuator on its own (`>` too: see
// rescan_greater), EndOfFile for every other byte. One table read and one
// branch take these, the commonest tokens after names, past the switch.
constexpr auto kSingleByteTokens = [] {
  // Value-initialisation sets each entry to the enumerator with value 0, so the lookup in
  // scan_token relies on that being EndOfFile.
  std::array<TokenKind, 256> kinds{};
  kinds['{'] = TokenKind::LeftBrace;
  kinds['}'] = TokenKind::RightBrace;
  kinds['('] = TokenKind::LeftParen;
  kinds[')'] = TokenKind::RightParen;
  kinds['['] = TokenKind::LeftBracket;
  kinds[']'] = TokenKind::RightBracket;
  kinds[';'] = TokenKind::Semicolon;
  kinds[','] = TokenKind::Comma;
  kinds[':'] = TokenKind::Colon;
  kinds['~'] = TokenKind::Tilde;
  kinds['@'] = TokenKind::At;
  kinds['>'] = TokenKind::Greater;
  return kinds;
}();

}  // namespace

// Line terminators are left out on purpose of this set: skip_any_trivia tests for them separately,
// because they must also set the newline flag.
bool is_js_whitespace(char32_t cp) {
  switch (cp) {
    case '\t':
    case '\v':
    case '\f':
    case ' ':
    case 0xA0:
    case 0xFEFF:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return cp >= 0x2000 && cp <= 0x200A;
  }
}

Lexer::Lexer(std::string_view source, Arena& arena, std::vector<Diagnostic>& diagnostics,
             std::vector<Comment>& comments)
    : source_(source), arena_(arena), diagnostics_(diagnostics), comments_(comments) {
  // Only a `#!` at offset 0 counts. The scan stops before the line terminator, so the first token
  // after it still sees a line break, and hashbang_end_ is at least 2, which leaves 0 free to mean
  // that there is none.
  if (source_.size() >= 2 && source_[0] == '#' && source_[1] == '!') {
    position_ = 2;
    int length = 0;
    while (position_ < source_.size() && !at_line_terminator(position_, &length)) ++position_;
    hashbang_end_ = position_;
  }
}

void Lexer::error(Span span, std::string message, std::string label, std::string help) {
  // Once the lexer has stopped, later errors are dropped, so one fatal error does not bring a
  // trail of others with it.
  if (stopped_) return;
  Diagnostic diagnostic;
  diagnostic.message = std::move(message);
  diagnostic.labels.push_back({span, std::move(label)});
  diagnostic.help = std::move(help);
  diagnostics_.push_back(std::move(diagnostic));
  // A module with errors everywhere gets a bounded report: after this many
  // the parse stops, with one last diagnostic that says so.
  if (diagnostics_.size() == kMaxDiagnostics) {
    // The push that makes the list 100 long adds this closing message as entry 101 and stops the
    // lexer.
    Diagnostic last;
    last.message = "Too many errors; the rest of the module is not checked";
    last.labels.push_back({span, "the last error reported"});
    diagnostics_.push_back(std::move(last));
    stop();
  }
}

void Lexer::fatal_error(Span span, std::string message, std::string label, std::string help) {
  // The error must be recorded before stop(), since error() ignores everything once stopped_ is
  // set.
  error(span, std::move(message), std::move(label), std::move(help));
  stop();
}

// Drops the comments and diagnostics added since the checkpoint, so text scanned again does not
// record them twice. Restoring stopped_ lets the lexer go on after a look-ahead that hit a fatal
// error. newline_before_ needs no restoring, as next() computes it afresh.
void Lexer::rewind(const Checkpoint& checkpoint) {
  position_ = checkpoint.position;
  comments_.resize(checkpoint.comment_count);
  diagnostics_.resize(checkpoint.diagnostic_count);
  stopped_ = checkpoint.stopped;
}

// The caller must pass an offset inside the source, as the first byte is read unchecked. `*length`
// is written only on success.
bool Lexer::at_line_terminator(uint32_t at, int* length) const {
  unsigned char c = static_cast<unsigned char>(source_[at]);
  if (c == '\n' || c == '\r') {
    *length = 1;
    return true;
  }
  // U+2028 and U+2029 differ only in the lowest bit of their third byte, A8 or A9, so masking that
  // bit tests for both at once.
  if (c == 0xE2 && at + 2 < source_.size() && static_cast<unsigned char>(source_[at + 1]) == 0x80 &&
      (static_cast<unsigned char>(source_[at + 2]) & 0xFE) == 0xA8) {
    *length = 3;
    return true;
  }
  return false;
}

char32_t Lexer::peek_code_point(uint32_t at, int* length) const {
  char32_t cp = 0;
  *length = unicode::decode_utf8(source_.data() + at, source_.data() + source_.size(), cp);
  // Malformed UTF-8 gives length 0 and a value above every code point, so it matches no white
  // space or line terminator test.
  return *length == 0 ? 0xFFFFFFFF : cp;
}

// The end comes from the cursor, so a scanner must move position_ past the token before it calls
// this.
Token Lexer::make(TokenKind kind, uint32_t start) const {
  Token token;
  token.kind = kind;
  token.start = start;
  // Reaching the error cap moves the lexer to the end in the middle of a
  // scan, and a loop that reported the error may still step once past it.
  token.end = std::min<uint32_t>(position_, static_cast<uint32_t>(source_.size()));
  token.newline_before = newline_before_;
  return token;
}

void Lexer::skip_line_comment() {
  uint32_t start = position_;
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  // Comments are long runs of plain bytes: skip them many at a time and stop
  // only where a line terminator may start.
  const char* p = text + start + 2;
  int length = 0;
  while ((p = byte_scan::find_line_comment_stop(p, text_end)) < text_end) {
    // E2 also begins many ordinary characters, such as the dash U+2014 (E2 80 94); those are
    // stepped over and the search resumes. A real terminator is left unread, so the caller's loop
    // sees it and sets the newline flag.
    if (*p != '\xE2' || at_line_terminator(static_cast<uint32_t>(p - text), &length)) break;
    ++p;
  }
  position_ = static_cast<uint32_t>(p - text);
  comments_.push_back({{start, position_}, false});
}

bool Lexer::skip_block_comment() {
  uint32_t start = position_;
  // The end is found with memchr, which scans many bytes per step; only then
  // is the body searched for a line terminator, and only when it matters.
  const char* body = source_.data() + start + 2;
  const char* text_end = source_.data() + source_.size();
  const char* close = nullptr;
  for (const char* from = body; from < text_end;) {
    const char* star = static_cast<const char*>(std::memchr(from, '*', text_end - from));
    if (star == nullptr || star + 1 >= text_end) break;
    if (star[1] == '/') {
      close = star;
      break;
    }
    from = star + 1;
  }
  if (close == nullptr) {
    position_ = start + 2;
    fatal_error({start, start + 2}, "Unterminated multi-line comment", "comment starts here");
    return false;
  }
  position_ = static_cast<uint32_t>(close + 2 - source_.data());
  comments_.push_back({{start, position_}, true});
  // A comment that spans lines counts as a line break for the token after it.
  return contains_line_terminator(body, close);
}

bool Lexer::contains_line_terminator(const char* from, const char* to) const {
  size_t size = static_cast<size_t>(to - from);
  if (std::memchr(from, '\n', size) != nullptr || std::memchr(from, '\r', size) != nullptr) return true;
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
  int length = 0;
  // Each E2 byte is only a candidate; when the full sequence does not match, the search goes on
  // one byte later.
  for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, '\xE2', to - p))) != nullptr; ++p) {
    if (at_line_terminator(static_cast<uint32_t>(p - source_.data()), &length)) return true;
  }
  return false;
}

// Inlined into next(), so the cursor stays in a register from the trivia to
// the token's first byte.
[[gnu::always_inline]] inline bool Lexer::skip_trivia() {
  // Blanks and line breaks, the usual trivia, in a loop that calls nothing
  // and so saves no registers.
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  const char* p = text + position_;
  bool newline = false;
  while (p < text_end) {
    switch (*p) {
      case ' ':
      case '\t':
      case '\v':
      case '\f': ++p; continue;
      case '\n':
      case '\r':
        newline = true;
        ++p;
        p = byte_scan::skip_blanks(p, text_end);  // the next line's indentation
        continue;
      default: break;
    }
    // A lone '/' is an operator and ends the trivia. A non-ASCII byte may be white space or the
    // start of a name; skip_any_trivia decides, and leaves the cursor in place if it is a name.
    if ((*p == '/' && p + 1 < text_end && (p[1] == '/' || p[1] == '*')) || static_cast<unsigned char>(*p) >= 0x80) {
      position_ = static_cast<uint32_t>(p - text);
      // The call must come first: with `newline` on the left, `||` would skip it after a line
      // break and leave the comment unread.
      return skip_any_trivia() || newline;
    }
    break;
  }
  position_ = static_cast<uint32_t>(p - text);
  return newline;
}

[[gnu::noinline]] bool Lexer::skip_any_trivia() {
  // A local cursor: the compiler cannot keep position_ in a register across
  // byte loads (a char may alias it), and trivia runs are long.
  const char* const text = source_.data();
  const char* const text_end = text + source_.size();
  const char* p = text + position_;
  bool newline = false;
  while (p < text_end) {
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case ' ':
      case '\t':
      case '\v':
      case '\f': ++p; continue;
      case '\n':
      case '\r':
        newline = true;
        ++p;
        p = byte_scan::skip_blanks(p, text_end);  // the next line's indentation
        continue;
      case '/':
        if (p + 1 < text_end && (p[1] == '/' || p[1] == '*')) {
          // The comment scanners work on position_, so the local cursor is written back before the
          // call and read again after it. An unterminated comment moves position_ to the end of
          // the source, which also ends this loop.
          position_ = static_cast<uint32_t>(p - text);
          if (p[1] == '/')
            skip_line_comment();
          else if (skip_block_comment())
            newline = true;
          p = text + position_;
          continue;
        }
        break;
      default:
        // Anything non-ASCII that is neither white space nor a line terminator ends the trivia,
        // malformed bytes included; scan_other reports those.
        if (c >= 0x80) {
          int length = 0;
          char32_t cp = peek_code_point(static_cast<uint32_t>(p - text), &length);
          if (cp == 0x2028 || cp == 0x2029) {
            newline = true;
            p += length;
            continue;
          }
          if (is_js_whitespace(cp)) {
            p += length;
            continue;
          }
        }
        break;
    }
    break;
  }
  position_ = static_cast<uint32_t>(p - text);
  return newline;
}

// Expects position_ inside the source and on the token's first byte, with the token's start and
// flags already set. Each path either fills in the kind and end or replaces the whole token.
[[gnu::always_inline]] inline void Lexer::scan_token(Token& token) {
  uint32_t start = position_;
  // Reads past the end give '\0', which matches no operator character, so the tests below need no
  // bounds checks of their own.
  auto at = [&](uint32_t offset) -> char { return start + offset < source_.size() ? source_[start + offset] : '\0'; };
  auto punct = [&](TokenKind kind, uint32_t length) {
    position_ = start + length;
    token.kind = kind;
    token.end = position_;
  };
  char c = source_[start];
  // Names first: they are about half of all tokens.
  if (byte_scan::is_ascii_identifier_start(c)) {
    scan_identifier_or_keyword(token);
    return;
  }
  if (TokenKind kind = kSingleByteTokens[static_cast<unsigned char>(c)]; kind != TokenKind::EndOfFile)
    return punct(kind, 1);
  switch (c) {
    case '.':
      // A digit after the dot makes it a number: `.5` is one token, while `a.b` has a Dot.
      if (at(1) >= '0' && at(1) <= '9') {
        token = scan_number(start);
        return;
      }
      if (at(1) == '.' && at(2) == '.') return punct(TokenKind::Ellipsis, 3);
      return punct(TokenKind::Dot, 1);
    case '<':
      // The longest operator wins: `<<=` has '<' and then '=' after the first byte and takes 3
      // bytes, `<<` followed by anything else takes 2. The other operators follow the same
      // pattern.
      if (at(1) == '<') return at(2) == '=' ? punct(TokenKind::ShiftLeftEqual, 3) : punct(TokenKind::ShiftLeft, 2);
      if (at(1) == '=') return punct(TokenKind::LessEqual, 2);
      return punct(TokenKind::Less, 1);
    case '=':
      if (at(1) == '=') return at(2) == '=' ? punct(TokenKind::Equal3, 3) : punct(TokenKind::Equal2, 2);
      if (at(1) == '>') return punct(TokenKind::Arrow, 2);
      return punct(TokenKind::Equal, 1);
    case '!':
      if (at(1) == '=') return at(2) == '=' ? punct(TokenKind::NotEqual2, 3) : punct(TokenKind::NotEqual, 2);
      return punct(TokenKind::Bang, 1);
    case '+':
      if (at(1) == '+') return punct(TokenKind::Plus2, 2);
      if (at(1) == '=') return punct(TokenKind::PlusEqual, 2);
      return punct(TokenKind::Plus, 1);
    case '-':
      if (at(1) == '-') return punct(TokenKind::Minus2, 2);
      if (at(1) == '=') return punct(TokenKind::MinusEqual, 2);
      return punct(TokenKind::Minus, 1);
    case '*':
      if (at(1) == '*') return at(2) == '=' ? punct(TokenKind::Star2Equal, 3) : punct(TokenKind::Star2, 2);
      if (at(1) == '=') return punct(TokenKind::StarEqual, 2);
      return punct(TokenKind::Star, 1);
    case '/':
      // Comments were already skipped as trivia, so a slash that arrives here is an operator or
      // the start of a regular expression, which the parser must ask for.
      if (at(1) == '=') return punct(TokenKind::SlashEqual, 2);
      return punct(TokenKind::Slash, 1);
    case '%':
      if (at(1) == '=') return punct(TokenKind::PercentEqual, 2);
      return punct(TokenKind::Percent, 1);
    case '&':
      if (at(1) == '&') return at(2) == '=' ? punct(TokenKind::Amp2Equal, 3) : punct(TokenKind::Amp2, 2);
      if (at(1) == '=') return punct(TokenKind::AmpEqual, 2);
      return punct(TokenKind::Amp, 1);
    case '|':
      if (at(1) == '|') return at(2) == '=' ? punct(TokenKind::Pipe2Equal, 3) : punct(TokenKind::Pipe2, 2);
      if (at(1) == '=') return punct(TokenKind::PipeEqual, 2);
      return punct(TokenKind::Pipe, 1);
    case '^':
      if (at(1) == '=') return punct(TokenKind::CaretEqual, 2);
      return punct(TokenKind::Caret, 1);
    case '?':
      if (at(1) == '?') return at(2) == '=' ? punct(TokenKind::Question2Equal, 3) : punct(TokenKind::Question2, 2);
      // `a?.5:b` is a conditional, not optional chaining.
      if (at(1) == '.' && !(at(2) >= '0' && at(2) <= '9')) return punct(TokenKind::QuestionDot, 2);
      return punct(TokenKind::Question, 1);
    case '"':
    case '\'': token = scan_string(start, c); return;
    case '`': token = scan_template_chunk(start, true); return;
    case '#': token = scan_private_name(start); return;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': token = scan_number(start); return;
    default: break;
  }
  // What remains is a backslash, a non-ASCII byte or a character that starts no token.
  scan_other(token);
}

void Lexer::next(Token& token) {
  newline_before_ = skip_trivia();
  // stopped_ is tested after the trivia because an unterminated comment may just have set it. The
  // cursor is set to the exact end, since a scan that hit the error cap can leave it one byte
  // beyond.
  if (position_ >= source_.size() || stopped_) {
    position_ = static_cast<uint32_t>(source_.size());
    token = make(TokenKind::EndOfFile, position_);
    return;
  }
  // The caller reuses the same token object, so the fields of the previous token are cleared
  // before the scan; the punctuator path writes only kind and end.
  token.newline_before = newline_before_;
  token.escaped = false;
  token.invalid_escape = false;
  token.start = position_;
  token.invalid_escape_offset = 0;
  token.value = {};
  scan_token(token);
}

void Lexer::scan_token_out_of_line(Token& token) { scan_token(token); }

// Out of line, so scan_token saves no registers for the error paths.
[[gnu::noinline]] void Lexer::scan_other(Token& token) {
  uint32_t start = token.start;
  char c = source_[start];
  if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) {
    // The fast test in scan_token covers only ASCII starts, so names that begin with an escape or
    // a non-ASCII letter are tried here. An end past start means a name was read.
    scan_identifier_or_keyword(token);
    if (token.end > start) return;
    // The name scan has already reported a fatal error, so no second message is built for the same
    // text.
    if (stopped_) {
      token = make(TokenKind::EndOfFile, position_);
      return;
    }
  }
  // The error span covers the whole character: 1 byte for ASCII, or the decoded length otherwise,
  // such as 3 for U+2026. Length 0 means the bytes do not decode, which gets its own message.
  int length = 1;
  if (static_cast<unsigned char>(c) >= 0x80) {
    peek_code_point(start, &length);
    if (length == 0) {
      fatal_error({start, start + 1}, "Invalid UTF-8 in source text");
      token = make(TokenKind::EndOfFile, position_);
      return;
    }
  }
  fatal_error({start, start + static_cast<uint32_t>(length)}, "Invalid character");
  // fatal_error has moved position_ to the end, so this EndOfFile token lies there and not at the
  // bad character.
  token = make(TokenKind::EndOfFile, position_);
}

// Reads again from the start of the `>` and moves the cursor past the longest operator found, so
// it must be called before any later token is scanned. `>>>=` takes 4 bytes, `>>=` takes 3, and a
// lone `>` comes back unchanged with length 1.
Token Lexer::rescan_greater(const Token& greater) {
  uint32_t start = greater.start;
  auto at = [&](uint32_t offset) -> char { return start + offset < source_.size() ? source_[start + offset] : '\0'; };
  TokenKind kind = TokenKind::Greater;
  uint32_t length = 1;
  if (at(1) == '=') {
    kind = TokenKind::GreaterEqual, length = 2;
  } else if (at(1) == '>') {
    if (at(2) == '>') {
      if (at(3) == '=')
        kind = TokenKind::ShiftRight3Equal, length = 4;
      else
        kind = TokenKind::ShiftRight3, length = 3;
    } else if (at(2) == '=') {
      kind = TokenKind::ShiftRightEqual, length = 3;
    } else {
      kind = TokenKind::ShiftRight, length = 2;
    }
  }
  position_ = start + length;
  // Copying the old token keeps its start and newline_before, which the longer operator shares.
  Token token = greater;
  token.kind = kind;
  token.end = position_;
  return token;
}

}  // namespace rsc::js
