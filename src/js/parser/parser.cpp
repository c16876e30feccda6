// The parser's entry point, token handling, errors and speculation.

#include "js/parser/parser.h"

#include <utility>

#include "js/parser/parser_impl.h"
#include "js/parser/source_bytes.h"

namespace rsc::js {

// The Parser holds a reference to `result`, and its lexer writes diagnostics and comments straight
// into it, so `result` must exist first and outlive the parser.
ParseResult parse(Arena& arena, std::string_view source, SourceType type) {
  ParseResult result;
  Parser parser(arena, source, type, result);
  result.program = parser.parse_program();
  return result;
}

// The offset sets only receive their size here and allocate on their first insert, so a source
// without speculation pays nothing for them.
Parser::Parser(Arena& arena, std::string_view source, SourceType type, ParseResult& result)
    : arena_(arena),
      source_(source),
      source_type_(type),
      result_(result),
      lexer_(source, arena, result.diagnostics, result.comments),
      spread_followed_by_comma_(static_cast<uint32_t>(source.size())),
      failed_arrow_starts_(static_cast<uint32_t>(source.size())),
      scanned_parens_(static_cast<uint32_t>(source.size())),
      parens_maybe_before_arrow_(static_cast<uint32_t>(source.size())),
      failed_type_argument_starts_(static_cast<uint32_t>(source.size())) {
  context_.ambient = type.is_definition();
}

Program* Parser::parse_program() {
  auto* program = make<Program>(0);
  program->source_type = source_type_;
  // Offsets are 32 bits wide, so a longer source is refused before the first advance(); the
  // program returned is empty but still non-null.
  if (source_.size() > UINT32_MAX - 16) {
    fatal({0, 0}, "Source text is too large");
    program->span = {0, 0};
    result_.stopped_early = true;
    return program;
  }
  if (lexer_.has_hashbang()) {
    auto* hashbang = new_node<Hashbang>(arena_, lexer_.hashbang_span());
    // Drops the leading `#!`: for `#!/bin/sh` the span ends at 9, and substr(2, 7) gives
    // `/bin/sh`.
    hashbang->value = source_.substr(2, lexer_.hashbang_span().end - 2);
    program->hashbang_or_null = hashbang;
  }
  // Productions look at `token_`, so the first token must be loaded before any of them runs.
  advance();
  parse_directives_and_statements(&program->directives, &program->body, TokenKind::EndOfFile, true, nullptr);
  program->span = {0, static_cast<uint32_t>(source_.size())};
  result_.stopped_early = lexer_.stopped();
  return program;
}

// Leaves `previous_end_` alone, so a node finished right after a fatal error still ends at the
// last token consumed.
void Parser::end_token_stream() {
  token_ = Token{};
  token_.start = token_.end = static_cast<uint32_t>(source_.size());
}

void Parser::expect_or_report(TokenKind kind) {
  if (token_.kind == kind) {
    if (token_.escaped && is_word(kind)) error(token_span(), "Keywords cannot contain escape characters");
    advance();
    return;
  }
  // fatal() would drop a second report anyway; returning here saves building the message while the
  // productions unwind.
  if (stopped()) return;
  std::string found = token_.kind == TokenKind::EndOfFile
                          ? "end of file"
                          : std::string(source_.substr(token_.start, token_.end - token_.start));
  fatal(token_span(), std::string("Expected `") + token_text(kind) + "` but found `" + found + "`",
        std::string("`") + token_text(kind) + "` expected");
}

void Parser::expect_contextual(TokenKind kind) {
  if (at_contextual(kind)) {
    advance();
    return;
  }
  if (token_.kind == kind) {
    error(token_span(), "Keywords cannot contain escape characters");
    advance();
    return;
  }
  // The kinds differ at this point, so this call always takes the reporting path.
  expect(kind);
}

// Consumes nothing, and counts a written `;` as well as the places where one is inserted.
bool Parser::can_insert_semicolon() const {
  return token_.kind == TokenKind::Semicolon || token_.kind == TokenKind::RightBrace ||
         token_.kind == TokenKind::EndOfFile || token_.newline_before;
}

void Parser::report_missing_semicolon() {
  if (stopped()) return;
  // An empty span just after the last consumed token marks where the `;` belongs: for `a b` it is
  // offset 1, not the `b`.
  fatal({previous_end_, previous_end_},
        "Expected a semicolon or an implicit semicolon after a statement, but found none", "`;` expected",
        "Try inserting a semicolon here");
}

Token Parser::peek() {
  Lexer::Checkpoint checkpoint = lexer_.checkpoint();
  Token next = lexer_.next();
  lexer_.rewind(checkpoint);
  return next;
}

// For `a \n b` at `a` this gives `b` with `newline_before` true. When the byte is 0, the flag
// covers only the blanks walked so far, not a newline inside a comment that follows.
Parser::NextByte Parser::next_token_byte() const {
  bool newline_before = false;
  for (size_t position = token_.end; position < source_.size(); ++position) {
    char c = source_[position];
    if (!source_bytes::is_blank(c)) return {source_bytes::needs_lexer(c) ? '\0' : c, newline_before};
    if (c == '\n' || c == '\r') newline_before = true;
  }
  return {'\0', newline_before};
}

void Parser::error(Span span, std::string message, std::string label, std::string help) {
  lexer_.error(span, std::move(message), std::move(label), std::move(help));
  // The error cap stops the parse like a fatal error.
  if (stopped()) end_token_stream();
}

// The first fatal error wins, since later ones are consequences of the stop.
void Parser::fatal(Span span, std::string message, std::string label, std::string help) {
  if (stopped()) return;
  lexer_.fatal_error(span, std::move(message), std::move(label), std::move(help));
  end_token_stream();
}

void Parser::unexpected() {
  if (stopped()) return;
  if (token_.kind == TokenKind::EndOfFile) {
    fatal(token_span(), "Unexpected end of input");
    return;
  }
  fatal(token_span(), "Unexpected token");
}

void Parser::too_deep() {
  // Set before fatal(), which returns early if the parse has already stopped.
  stopped_too_deep_ = true;
  fatal(token_span(), "nesting is too deep", "the nesting limit is reached here",
        "split the deepest expression or block into smaller parts");
}

// Stacks are saved as lengths, not copies. That holds only while a speculative reading appends to
// them and leaves the entries below the mark untouched.
Parser::State Parser::save_state() const {
  size_t unresolved = private_scopes_.empty() ? 0 : private_scopes_.back().unresolved.size();
  // The values must follow the field order of State: swapping two of the neighbouring bools or
  // sizes would still compile.
  return {lexer_.checkpoint(),
          token_,
          previous_end_,
          pending_cover_errors_.size(),
          unresolved,
          private_name_followers_.size(),
          stopped_too_deep_,
          arrow_return_type_allowed_,
          jsdoc_type_mark_reported_,
          context_};
}

void Parser::restore_state(const State& state) {
  lexer_.rewind(state.lexer);
  // A failed reading may have replaced the token with the end of input, so rewinding the lexer
  // alone is not enough.
  token_ = state.token;
  previous_end_ = state.previous_end;
  pending_cover_errors_.resize(state.pending_cover_errors);
  // Class bodies opened by the reading have all closed again (a body closes
  // even when the parse stops in it), passing their unresolved uses out.
  if (!private_scopes_.empty()) private_scopes_.back().unresolved.resize(state.unresolved_private_names);
  private_name_followers_.resize(state.private_name_followers);
  stopped_too_deep_ = state.stopped_too_deep;
  arrow_return_type_allowed_ = state.arrow_return_type_allowed;
  jsdoc_type_mark_reported_ = state.jsdoc_type_mark_reported;
  context_ = state.context;
}

StringLiteral* Parser::make_string_literal(const Token& token) {
  auto* literal = new_node<StringLiteral>(arena_, {token.start, token.end});
  literal->value = token.value;
  literal->raw = source_.substr(token.start, token.end - token.start);
  // The error is not fatal and the node is kept. Its fields are filled first because error() can
  // overwrite `token_` at the error cap, and `token` may refer to it.
  if (token.invalid_escape) {
    error({token.invalid_escape_offset, token.invalid_escape_offset + 2},
          "Octal escape sequences are not allowed in strict mode", {}, "use \\x or \\u escapes instead");
  }
  return literal;
}

// Consumes no token. The empty span is what makes is_lone_name() reject it, so a missing operand
// is not taken for a real name.
Expression* Parser::placeholder_expression() {
  auto* identifier = make<IdentifierReference>(token_.start);
  identifier->span.end = token_.start;
  return identifier;
}

}  // namespace rsc::js
