#pragma once
// Tokens of JavaScript, JSX and TypeScript.

#include <cstdint>
#include <string_view>

#include "js/ast/span.h"

namespace rsc::js {

// Words, in three groups: contextual keywords (always usable as names),
// words reserved in strict code (and so in every module), and words reserved
// everywhere. The order of the groups is what is_* below rely on.
// The tables keep their rows as written.
// clang-format off
#define RSC_CONTEXTUAL_KEYWORDS(K)                                                                      \
  K(Abstract, "abstract") K(Accessor, "accessor") K(Any, "any") K(As, "as") K(Assert, "assert")          \
  K(Asserts, "asserts") K(Async, "async") K(Bigint, "bigint") K(Boolean, "boolean")                      \
  K(Constructor, "constructor") K(Declare, "declare") K(Defer, "defer") K(From, "from")                  \
  K(Get, "get") K(Global, "global") K(Infer, "infer") K(Intrinsic, "intrinsic") K(Is, "is")              \
  K(Keyof, "keyof") K(Meta, "meta") K(Module, "module") K(Namespace, "namespace") K(Never, "never")      \
  K(Number, "number") K(Object, "object") K(Of, "of") K(Out, "out") K(Override, "override")              \
  K(Readonly, "readonly") K(Require, "require") K(Satisfies, "satisfies") K(Set, "set")                  \
  K(Source, "source") K(String, "string") K(Symbol, "symbol") K(Target, "target") K(Type, "type")        \
  K(Undefined, "undefined") K(Unique, "unique") K(Unknown, "unknown") K(Using, "using")

#define RSC_STRICT_RESERVED_WORDS(K)                                                                    \
  K(Await, "await") K(Implements, "implements") K(Interface, "interface") K(Let, "let")                  \
  K(Package, "package") K(Private, "private") K(Protected, "protected") K(Public, "public")               \
  K(Static, "static") K(Yield, "yield")

#define RSC_RESERVED_WORDS(K)                                                                           \
  K(Break, "break") K(Case, "case") K(Catch, "catch") K(Class, "class") K(Const, "const")                \
  K(Continue, "continue") K(Debugger, "debugger") K(Default, "default") K(Delete, "delete") K(Do, "do")   \
  K(Else, "else") K(Enum, "enum") K(Export, "export") K(Extends, "extends") K(False, "false")            \
  K(Finally, "finally") K(For, "for") K(Function, "function") K(If, "if") K(Import, "import")            \
  K(In, "in") K(Instanceof, "instanceof") K(New, "new") K(Null, "null") K(Return, "return")              \
  K(Super, "super") K(Switch, "switch") K(This, "this") K(Throw, "throw") K(True, "true") K(Try, "try")   \
  K(Typeof, "typeof") K(Var, "var") K(Void, "void") K(While, "while") K(With, "with")
// clang-format on

enum class TokenKind : uint8_t {
  EndOfFile,
  // Literals and names that carry a value.
  PrivateName,  // #name (value without the '#')
  StringLiteral,
  NumericLiteral,
  BigIntLiteral,
  RegExpLiteral,
  NoSubstitutionTemplate,  // `...`
  TemplateHead,            // `...${
  TemplateMiddle,          // }...${
  TemplateTail,            // }...`
  JSXText,
  // Punctuators.
  LeftBrace,
  RightBrace,
  LeftParen,
  RightParen,
  LeftBracket,
  RightBracket,
  Dot,
  Ellipsis,
  Semicolon,
  Comma,
  Less,
  Greater,  // always a single '>'; see Lexer::rescan_greater
  LessEqual,
  GreaterEqual,
  Equal2,
  NotEqual,
  Equal3,
  NotEqual2,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Star2,
  Plus2,
  Minus2,
  ShiftLeft,
  ShiftRight,
  ShiftRight3,
  Amp,
  Pipe,
  Caret,
  Bang,
  Tilde,
  Amp2,
  Pipe2,
  Question2,
  Question,
  QuestionDot,
  Colon,
  Equal,
  PlusEqual,
  MinusEqual,
  StarEqual,
  SlashEqual,
  PercentEqual,
  Star2Equal,
  ShiftLeftEqual,
  ShiftRightEqual,
  ShiftRight3Equal,
  AmpEqual,
  PipeEqual,
  CaretEqual,
  Amp2Equal,
  Pipe2Equal,
  Question2Equal,
  Arrow,
  At,
  // Words. Identifier first: every kind from here on can be an IdentifierName.
  Identifier,
#define RSC_TOKEN_KIND(name, text) name,
  RSC_CONTEXTUAL_KEYWORDS(RSC_TOKEN_KIND) RSC_STRICT_RESERVED_WORDS(RSC_TOKEN_KIND) RSC_RESERVED_WORDS(RSC_TOKEN_KIND)
#undef RSC_TOKEN_KIND
};

constexpr bool is_word(TokenKind kind) { return kind >= TokenKind::Identifier; }
constexpr bool is_reserved_word(TokenKind kind) { return kind >= TokenKind::Break; }
constexpr bool is_strict_reserved_word(TokenKind kind) { return kind >= TokenKind::Await && kind <= TokenKind::Yield; }
// Usable as a name in a module (before the context rules on yield/await).
constexpr bool is_identifier_in_strict_code(TokenKind kind) { return is_word(kind) && kind < TokenKind::Await; }
constexpr bool is_assignment_operator(TokenKind kind) {
  return kind == TokenKind::Equal || (kind >= TokenKind::PlusEqual && kind <= TokenKind::Question2Equal);
}

// The word's kind, or Identifier when it is no keyword.
TokenKind keyword_kind(std::string_view word);

const char* token_text(TokenKind kind);

struct Token {
  TokenKind kind = TokenKind::EndOfFile;
  bool newline_before = false;
  // An identifier or keyword written with \u escapes, or a string with an
  // escape sequence.
  bool escaped = false;
  // A template chunk whose cooked value is undefined (invalid escape), or a
  // string with a legacy octal or \8 \9 escape.
  bool invalid_escape = false;
  uint32_t start = 0;
  uint32_t end = 0;
  uint32_t invalid_escape_offset = 0;
  // Names: the decoded name. Strings, templates, JSX text: the decoded value.
  // Regular expressions: the pattern; the flags follow it up to `end`.
  std::string_view value;
};
// The parser copies tokens on every step and every speculation: keep them at
// two 16-byte moves.
static_assert(sizeof(Token) == 32);

// Comments are no tokens; the lexer collects them as it skips them.
struct Comment {
  Span span;  // the whole comment, delimiters included
  bool is_block;
};

}  // namespace rsc::js
