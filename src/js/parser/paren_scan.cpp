// Whether a `(` may open an arrow function's parameters, told by the token
// after its matching `)`. Reading a head ahead costs the text up to that `)`;
// nested parentheses (`X = (X = (X = ...`) would each read the rest of the
// nesting again, in quadratic time. One scan over tokens finds the `)` of
// every `(` it passes, so each stretch of text is scanned once.

#include <vector>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// What a `/` after `previous` is: the lexer reads division, the parser asks
// for a regular expression where an operand starts. Uncertain after `}`
// (a block or an object), `++` / `--`, `of` and, in TypeScript, the `>` of
// type arguments: the scan gives up there.
enum class SlashReading { Division, RegExp, Unsure };

SlashReading slash_after(const Token& previous, bool closes_statement_head, bool typescript) {
  TokenKind kind = previous.kind;
  switch (kind) {
    case TokenKind::RightParen: return closes_statement_head ? SlashReading::RegExp : SlashReading::Division;
    case TokenKind::RightBracket:
    case TokenKind::PrivateName:
    case TokenKind::StringLiteral:
    case TokenKind::NumericLiteral:
    case TokenKind::BigIntLiteral:
    case TokenKind::RegExpLiteral:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateTail:
    case TokenKind::This:
    case TokenKind::Super:
    case TokenKind::Null:
    case TokenKind::True:
    case TokenKind::False: return SlashReading::Division;
    case TokenKind::RightBrace:
    case TokenKind::Plus2:
    case TokenKind::Minus2:
    case TokenKind::Of: return SlashReading::Unsure;
    case TokenKind::Greater: return typescript ? SlashReading::Unsure : SlashReading::RegExp;
    default: break;
  }
  if (!is_word(kind)) return SlashReading::RegExp;  // after an operator or an opening bracket
  // A name, also a contextual keyword used as one; a keyword or a reserved
  // word of module code comes before an operand.
  return kind < TokenKind::Await ? SlashReading::Division : SlashReading::RegExp;
}

constexpr bool opens_statement_head(TokenKind kind) {
  return kind == TokenKind::If || kind == TokenKind::While || kind == TokenKind::For || kind == TokenKind::With;
}

}  // namespace

bool Parser::paren_may_open_arrow_head() {
  uint32_t open = token_.start;
  if (scanned_parens_.contains(open)) return parens_maybe_before_arrow_.contains(open);

  std::vector<ScanOpen>& opens = paren_scan_stack_;
  opens.clear();
  opens.push_back({TokenKind::LeftParen, open, false});
  auto record = [&](uint32_t start, bool maybe_arrow) {
    scanned_parens_.insert(start);
    if (maybe_arrow) parens_maybe_before_arrow_.insert(start);
  };
  // A `)` waits for the next token to tell what follows it.
  bool close_pending = false;
  uint32_t pending_start = 0;
  bool closed_statement_head = false;  // the last token is the `)` of `if (...)` or the like
  Token previous = token_;

  // Takes one token in; false to give up.
  auto step = [&](Token& token) {
    switch (token.kind) {
      case TokenKind::LeftParen:
        opens.push_back({token.kind, token.start, opens_statement_head(previous.kind)});
        return true;
      case TokenKind::LeftBracket:
      case TokenKind::LeftBrace:
      case TokenKind::TemplateHead: opens.push_back({token.kind, token.start, false}); return true;
      case TokenKind::RightParen:
        if (opens.back().kind != TokenKind::LeftParen) return false;
        close_pending = true;
        pending_start = opens.back().start;
        closed_statement_head = opens.back().statement_head;
        opens.pop_back();
        return true;
      case TokenKind::RightBracket:
        if (opens.back().kind != TokenKind::LeftBracket) return false;
        opens.pop_back();
        return true;
      case TokenKind::RightBrace:
        if (opens.back().kind == TokenKind::LeftBrace) {
          opens.pop_back();
          return true;
        }
        if (opens.back().kind != TokenKind::TemplateHead) return false;
        token = lexer_.rescan_template_continuation(token);
        if (token.kind == TokenKind::TemplateTail) opens.pop_back();
        return !lexer_.stopped();
      case TokenKind::Slash:
      case TokenKind::SlashEqual:
        switch (slash_after(previous, closed_statement_head, typescript())) {
          case SlashReading::Division: return true;
          case SlashReading::RegExp: token = lexer_.rescan_as_regexp(token, false); return !lexer_.stopped();
          case SlashReading::Unsure: return false;
        }
        return false;
      case TokenKind::Less: return !jsx();  // an element's text may hold anything
      default: return true;
    }
  };

  Lexer::Checkpoint checkpoint = lexer_.checkpoint();
  bool complete = false;
  while (!complete) {
    Token token = lexer_.next();
    if (lexer_.stopped() || token.kind == TokenKind::EndOfFile) break;
    if (close_pending) {
      close_pending = false;
      record(pending_start, token.kind == TokenKind::Arrow || (typescript() && token.kind == TokenKind::Colon));
      complete = opens.empty();
      if (complete) break;
    }
    bool was_closing = token.kind == TokenKind::RightParen;
    if (!step(token)) break;
    if (!was_closing) closed_statement_head = false;
    previous = token;
  }
  // Parentheses still open (and a `)` whose next token was not read) are
  // left to a reading ahead: recorded as maybe arrow heads, never scanned
  // again.
  if (!complete) {
    if (close_pending) record(pending_start, true);
    for (const ScanOpen& entry : opens) {
      if (entry.kind == TokenKind::LeftParen) record(entry.start, true);
    }
  }
  lexer_.rewind(checkpoint);
  return parens_maybe_before_arrow_.contains(open);
}

}  // namespace rsc::js
