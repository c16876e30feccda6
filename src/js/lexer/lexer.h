#pragma once
// The hand-written lexer. It scans one token at a time, on demand; where the
// grammar is ambiguous the parser says what it expects by calling a rescan or
// a JSX entry point for the token it holds:
//   - `/` and `/=` are division unless the parser asks for rescan_as_regexp;
//   - `}` ends a block unless the parser asks for rescan_template_continuation;
//   - `>` is always one character; in expressions the parser asks for
//     rescan_greater to read `>=`, `>>`, `>>=`, `>>>`, `>>>=` (so TypeScript
//     type arguments can close on `>` without splitting tokens);
//   - JSX text, children and tag names have their own entry points.
// Errors go to the shared diagnostic list; a fatal one stops the lexer, which
// then returns only EndOfFile.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "js/arena.h"
#include "js/diagnostics/diagnostic.h"
#include "js/lexer/token.h"

namespace rsc::js {

class Lexer {
 public:
  Lexer(std::string_view source, Arena& arena, std::vector<Diagnostic>& diagnostics, std::vector<Comment>& comments);

  // The `#!` line at the very start, if any (span of the whole line).
  bool has_hashbang() const { return hashbang_end_ != 0; }
  Span hashbang_span() const { return {0, hashbang_end_}; }

  // Scans the next token into `token`: the parser's current token is written
  // in place, with no temporary to copy.
  void next(Token& token);
  Token next() {
    Token token;
    next(token);
    return token;
  }
  // `validate_pattern` false leaves the pattern and the flag letters
  // unchecked (for a look-ahead that reports nothing). In `typescript`
  // files a group never closed and a malformed `\u` escape with the u or v
  // flag pass: TypeScript's parser leaves patterns to its checker, and the
  // typescript corpus holds both in valid files (parser579071.ts,
  // unicodeExtendedEscapesInRegularExpressions07.ts).
  Token rescan_as_regexp(const Token& slash, bool validate_pattern = true, bool typescript = false);
  Token rescan_template_continuation(const Token& right_brace);
  Token rescan_greater(const Token& greater);

  // JSX: the token after `>` of an opening tag or after a child: text, `{`
  // or `<`.
  Token next_jsx_child();
  // JSX: inside a tag: names may contain `-`, strings have no escapes.
  Token next_jsx_tag();
  // The given token read again as a JSX tag token (for the first name after
  // `<`, which was scanned in the ordinary way).
  Token rescan_jsx_tag(const Token& token);

  struct Checkpoint {
    uint32_t position;
    size_t comment_count;
    size_t diagnostic_count;
    bool stopped;
  };
  Checkpoint checkpoint() const { return {position_, comments_.size(), diagnostics_.size(), stopped_}; }
  void rewind(const Checkpoint& checkpoint);

  // Records an error. A fatal one moves the lexer to the end of the input.
  void error(Span span, std::string message, std::string label = {}, std::string help = {});
  void fatal_error(Span span, std::string message, std::string label = {}, std::string help = {});
  void stop() {
    stopped_ = true;
    position_ = static_cast<uint32_t>(source_.size());
  }
  bool stopped() const { return stopped_; }
  // Recoverable errors recorded before the parse gives up.
  static constexpr size_t kMaxDiagnostics = 100;

  std::string_view source() const { return source_; }
  Arena& arena() { return arena_; }

 private:
  // Skip white space, line terminators and comments; return whether a line
  // terminator was passed. skip_trivia is the fast path that next() inlines;
  // it hands comments and non-ASCII white space to skip_any_trivia.
  bool skip_trivia();
  bool skip_any_trivia();
  void skip_line_comment();
  bool skip_block_comment();  // true when the comment holds a line terminator
  bool contains_line_terminator(const char* from, const char* to) const;

  // Both fill in `token` from its start, which next() has set. scan_token is
  // inlined into next(); scan_token_out_of_line serves the JSX entry points.
  void scan_token(Token& token);
  void scan_token_out_of_line(Token& token);
  void scan_identifier_or_keyword(Token& token);
  // Names with escapes or non-ASCII characters.
  void scan_decoded_identifier(Token& token);
  // The token at start is no token: the error, or a name scan_token missed.
  void scan_other(Token& token);
  Token scan_private_name(uint32_t start);
  Token scan_number(uint32_t start);
  Token scan_string(uint32_t start, char quote);
  Token scan_template_chunk(uint32_t start, bool is_head);
  Token scan_jsx_text(uint32_t start);
  Token scan_jsx_string(uint32_t start, char quote);
  Token scan_jsx_identifier(uint32_t start);

  // Identifier helpers. Reads one identifier character (ASCII, UTF-8 or a
  // \u escape) at position_; returns false when there is none.
  bool read_identifier_part(bool start_position, std::string* decoded, bool* escaped);
  // Reads \uXXXX or \u{X...} after the backslash at `start`; -1 when invalid.
  int32_t read_unicode_escape(uint32_t start);
  // Decodes the escape sequence at position_ (after the backslash) into out.
  // Returns false on an invalid escape (its message in *problem).
  enum class EscapeContext { String, Template };
  bool read_escape(EscapeContext context, std::string& out, const char** problem, bool* legacy_octal);

  char32_t peek_code_point(uint32_t at, int* length) const;
  bool at_line_terminator(uint32_t at, int* length) const;

  Token make(TokenKind kind, uint32_t start) const;
  std::string_view save_string(const std::string& text) { return arena_.copy_string(text); }

  std::string_view source_;
  Arena& arena_;
  std::vector<Diagnostic>& diagnostics_;
  std::vector<Comment>& comments_;
  uint32_t position_ = 0;
  uint32_t hashbang_end_ = 0;
  bool newline_before_ = false;
  bool stopped_ = false;
  std::string scratch_;  // decoding buffer, reused
};

// The value of a numeric literal from its raw text (separators allowed).
double numeric_value(std::string_view raw);
// JSX text with its character references (`&amp;`, `&#123;`) decoded.
std::string_view decode_jsx_entities(Arena& arena, std::string_view raw);
bool is_js_whitespace(char32_t code_point);

}  // namespace rsc::js
