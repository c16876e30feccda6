// Whether a `(` may open an arrow function's parameters, told by the token
// after its matching `)`. Reading a head ahead costs the text up to that `)`;
// nested parentheses (`X = (X = (X = ...`) would each read the rest of the
// nesting again, in quadratic time. One scan over tokens finds the `)` of
// every `(` it passes, so each stretch of text is scanned once.

#include <vector>

#include "js/parser/parser_impl.h"

namespace rsc::js {

namespace {

// Whether an operand may start after a token: then a `/` starts a regular
// expression (and, in JSX, a `<` an element); otherwise the lexer's division
// (and less-than) stand. The brackets and `++` / `--` are decided by the scan
// (see paren_may_open_arrow_head), and so is TypeScript's `>`, which may close
// type arguments; uncertain after `of`, where the scan gives up if it matters.
enum class OperandStart { Yes, No, Unsure };

OperandStart operand_may_start_after(TokenKind kind) {
  switch (kind) {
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
    case TokenKind::False: return OperandStart::No;
    case TokenKind::Of: return OperandStart::Unsure;
    default: break;
  }
  if (!is_word(kind)) return OperandStart::Yes;  // after an operator or an opening bracket
  // A name, also a contextual keyword used as one; a keyword or a reserved
  // word of module code comes before an operand.
  return kind < TokenKind::Await ? OperandStart::No : OperandStart::Yes;
}

// Where an operand may start but no statement: a `{` there opens an object
// literal, whose `}` ends an operand. After these a `{` opens a block (or a
// body) instead.
constexpr bool starts_statement_or_body_after(TokenKind kind) {
  return kind == TokenKind::Semicolon || kind == TokenKind::LeftBrace || kind == TokenKind::RightBrace ||
         kind == TokenKind::RightParen || kind == TokenKind::Colon || kind == TokenKind::Arrow ||
         kind == TokenKind::Else || kind == TokenKind::Do || kind == TokenKind::Try || kind == TokenKind::Finally;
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
  opens.push_back({ScanContext::Paren, open});
  auto record = [&](uint32_t start, bool maybe_arrow) {
    scanned_parens_.insert(start);
    if (maybe_arrow) parens_maybe_before_arrow_.insert(start);
  };
  auto top = [&] { return opens.back().context; };
  // A `)` waits for the next token to tell what follows it.
  bool close_pending = false;
  uint32_t pending_start = 0;
  TokenKind previous = TokenKind::LeftParen;
  // Whether an operand may start after the last token, as the bracket it
  // closed or the token before it tells.
  OperandStart operand_next = OperandStart::Yes;
  OperandStart decided = OperandStart::Yes;  // set by a step for the token it took
  bool decided_by_step = false;
  auto decide = [&](OperandStart value) {
    decided = value;
    decided_by_step = true;
  };
  // The token that ends a JSX element, as far as the code after it goes.
  Token element_end;
  element_end.kind = TokenKind::RightBracket;

  // Code: takes one token in; false to give up.
  auto code_step = [&](Token& token) {
    switch (token.kind) {
      case TokenKind::LeftParen:
        opens.push_back({ScanContext::Paren, token.start, is_word(previous) && opens_statement_head(previous)});
        return true;
      case TokenKind::LeftBracket: opens.push_back({ScanContext::Bracket, token.start}); return true;
      case TokenKind::LeftBrace:
        opens.push_back({ScanContext::Brace, token.start, false,
                         operand_next == OperandStart::Yes && !starts_statement_or_body_after(previous)});
        return true;
      case TokenKind::TemplateHead: opens.push_back({ScanContext::Template, token.start}); return true;
      case TokenKind::RightParen:
        if (top() != ScanContext::Paren) return false;
        close_pending = true;
        pending_start = opens.back().start;
        // After `if (...)` a statement starts; after other parentheses an
        // operand ended.
        decide(opens.back().statement_head ? OperandStart::Yes : OperandStart::No);
        opens.pop_back();
        return true;
      case TokenKind::RightBracket:
        if (top() != ScanContext::Bracket) return false;
        opens.pop_back();
        return true;
      case TokenKind::RightBrace:
        if (top() == ScanContext::Brace) {
          // An object literal ends an operand; a block or a body may be
          // followed by either.
          decide(opens.back().object_literal ? OperandStart::No : OperandStart::Unsure);
          opens.pop_back();
          return true;
        }
        if (top() == ScanContext::JsxBrace) {
          opens.pop_back();
          return true;
        }
        if (top() != ScanContext::Template) return false;
        token = lexer_.rescan_template_continuation(token);
        if (token.kind == TokenKind::TemplateTail) opens.pop_back();
        return !lexer_.stopped();
      case TokenKind::Plus2:
      case TokenKind::Minus2:
        // Postfix on the operand before it (on its line), or prefix.
        decide(operand_next == OperandStart::No && !token.newline_before ? OperandStart::No
               : operand_next == OperandStart::Yes                       ? OperandStart::Yes
                                                                         : OperandStart::Unsure);
        return true;
      case TokenKind::Slash:
      case TokenKind::SlashEqual:
        switch (operand_next) {
          case OperandStart::No: return true;
          case OperandStart::Yes: token = lexer_.rescan_as_regexp(token, false); return !lexer_.stopped();
          case OperandStart::Unsure: return false;
        }
        return false;
      case TokenKind::Less:
        if (jsx()) {
          if (operand_next == OperandStart::Unsure) return false;
          if (operand_next == OperandStart::Yes) {
            opens.push_back({ScanContext::JsxTag, token.start});
            return true;
          }
        }
        if (typescript()) ++opens.back().angles;
        return true;
      case TokenKind::Greater:
        // In TypeScript a `>` may close type arguments (`f<T> / x`) when a
        // `<` at this level is still open; otherwise it compares.
        if (typescript() && opens.back().angles > 0) {
          --opens.back().angles;
          decide(OperandStart::Unsure);
        }
        return true;
      default: return true;
    }
  };

  // Inside a JSX tag, `<a b="c" {...d}>` or `</a>`.
  auto tag_step = [&](Token& token) {
    switch (token.kind) {
      case TokenKind::LeftBrace: opens.push_back({ScanContext::JsxBrace, token.start}); return true;
      case TokenKind::Less: opens.push_back({ScanContext::JsxTag, token.start}); return true;  // `b=<c />`
      case TokenKind::Slash: {
        if (top() == ScanContext::JsxClosingTag) return false;
        Token greater = lexer_.next_jsx_tag();  // `/>` ends the element
        opens.pop_back();
        token = element_end;
        decide(OperandStart::No);
        return greater.kind == TokenKind::Greater;
      }
      case TokenKind::Greater:
        if (top() == ScanContext::JsxClosingTag) {
          opens.pop_back();
          token = element_end;
          decide(OperandStart::No);
        } else {
          opens.back().context = ScanContext::JsxChildren;
        }
        return true;
      case TokenKind::Equal:
      case TokenKind::Dot:
      case TokenKind::Colon:
      case TokenKind::StringLiteral: return true;
      // Names; anything else is no tag (`<T,>(x) => x` is a generic arrow).
      default: return is_word(token.kind);
    }
  };

  // Between an element's tags: text, `{...}` or `<`.
  auto children_step = [&](Token& token) {
    switch (token.kind) {
      case TokenKind::LeftBrace: opens.push_back({ScanContext::JsxBrace, token.start}); return true;
      case TokenKind::Less: {
        Token next = lexer_.next_jsx_tag();
        if (next.kind == TokenKind::Slash) {
          opens.back().context = ScanContext::JsxClosingTag;
          return true;
        }
        opens.push_back({ScanContext::JsxTag, token.start});
        token = next;
        return tag_step(token);
      }
      case TokenKind::JSXText: return true;
      default: return false;
    }
  };

  Lexer::Checkpoint checkpoint = lexer_.checkpoint();
  bool complete = false;
  while (!complete) {
    // Once the first `(` has closed, only the token after it is read: code.
    ScanContext context = opens.empty() ? ScanContext::Paren : top();
    bool in_tag = context == ScanContext::JsxTag || context == ScanContext::JsxClosingTag;
    Token token = in_tag                                ? lexer_.next_jsx_tag()
                  : context == ScanContext::JsxChildren ? lexer_.next_jsx_child()
                                                        : lexer_.next();
    if (lexer_.stopped() || token.kind == TokenKind::EndOfFile) break;
    if (close_pending) {
      close_pending = false;
      record(pending_start, token.kind == TokenKind::Arrow || (typescript() && token.kind == TokenKind::Colon));
      complete = opens.empty();
      if (complete) break;
    }
    decided_by_step = false;
    bool ok = in_tag ? tag_step(token) : context == ScanContext::JsxChildren ? children_step(token) : code_step(token);
    if (!ok || lexer_.stopped()) break;
    operand_next = decided_by_step ? decided : operand_may_start_after(token.kind);
    previous = token.kind;
  }
  // Parentheses still open (and a `)` whose next token was not read) are
  // left to a reading ahead: recorded as maybe arrow heads, never scanned
  // again.
  if (!complete) {
    if (close_pending) record(pending_start, true);
    for (const ScanOpen& entry : opens) {
      if (entry.context == ScanContext::Paren) record(entry.start, true);
    }
  }
  lexer_.rewind(checkpoint);
  return parens_maybe_before_arrow_.contains(open);
}

}  // namespace rsc::js
