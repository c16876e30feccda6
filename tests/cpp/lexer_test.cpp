// Lexer: tokens, decoded values, the parser-directed rescans and errors.

#include "js/lexer/lexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace rsc::js {
namespace {

// Runs the lexer over short sources and checks token kinds, decoded values, spans, comments and
// diagnostics. Lexed bundles the storage that a lexer writes to, and lex() fills it by pulling
// tokens until the end of the file. Tests that steer the scanning, through rescans or the JSX
// modes, build a Lexer on a Lexed directly and call it in the order a parser would, since each
// call goes on from where the last one stopped. The source and the Lexed must both outlive the
// tokens under test, because a value may be a view into either.
struct Lexed {
  Arena arena;
  std::vector<Diagnostic> diagnostics;
  std::vector<Comment> comments;
  std::vector<Token> tokens;
};

// Every token up to the end, read in the ordinary way.
void lex(Lexed& out, std::string_view source) {
  Lexer lexer(source, out.arena, out.diagnostics, out.comments);
  // The end token is not stored, so the sizes asserted below count real tokens: "12;" gives 2. The
  // loop relies on malformed input reaching EndOfFile too.
  for (Token token = lexer.next(); token.kind != TokenKind::EndOfFile; token = lexer.next())
    out.tokens.push_back(token);
}

TEST(Lexer, DecodesLiteralsAndNames) {
  struct Case {
    const char* source;
    TokenKind kind;
    const char* value;
  };
  const Case cases[] = {
      {"'plain'", TokenKind::StringLiteral, "plain"},
      {R"('a\nb\x41\u0042\u{1F600}\'')", TokenKind::StringLiteral, "a\nbAB\xF0\x9F\x98\x80'"},
      {"'line\\\ncontinued'", TokenKind::StringLiteral, "linecontinued"},
      {"'\\uD83D\\uDE00'", TokenKind::StringLiteral, "\xF0\x9F\x98\x80"},
      {"1_000_000", TokenKind::NumericLiteral, "1_000_000"},
      {"0x1Fn", TokenKind::BigIntLiteral, "0x1Fn"},
      {".5e-3", TokenKind::NumericLiteral, ".5e-3"},
      {"caf\\u00e9", TokenKind::Identifier, "caf\xC3\xA9"},
      {"\xCE\xBB", TokenKind::Identifier, "\xCE\xBB"},
      {"#secret", TokenKind::PrivateName, "secret"},
      {"`a\\u0041${", TokenKind::TemplateHead, "aA"},
      {"`cr\r\nlf`", TokenKind::NoSubstitutionTemplate, "cr\nlf"},
      {"satisfies", TokenKind::Satisfies, "satisfies"},
      {"instanceof", TokenKind::Instanceof, "instanceof"},
  };
  for (const Case& test : cases) {
    Lexed lexed;
    lex(lexed, test.source);
    ASSERT_EQ(lexed.tokens.size(), 1u) << test.source;
    EXPECT_EQ(lexed.tokens[0].kind, test.kind) << test.source;
    EXPECT_EQ(lexed.tokens[0].value, test.value) << test.source;
    // The message after << is evaluated on failure alone, so diagnostics[0] is not read from an
    // empty vector.
    EXPECT_TRUE(lexed.diagnostics.empty()) << test.source << ": " << lexed.diagnostics[0].message;
  }
  // Turns the spelling that a token keeps into a number: separators are skipped, 0b1010 is 8 + 2
  // and 0o17 is 8 + 7.
  EXPECT_DOUBLE_EQ(numeric_value("1_000.5"), 1000.5);
  EXPECT_DOUBLE_EQ(numeric_value("0b1010"), 10);
  EXPECT_DOUBLE_EQ(numeric_value("0o17"), 15);
}

TEST(Lexer, EscapedKeywordsAndInvalidEscapesAreFlagged) {
  Lexed keyword;
  lex(keyword, "\\u0069f");
  ASSERT_EQ(keyword.tokens.size(), 1u);
  EXPECT_EQ(keyword.tokens[0].kind, TokenKind::If);
  EXPECT_TRUE(keyword.tokens[0].escaped);

  Lexed octal;
  // Octal 101 is 64 + 1 = 65, which is 'A': the value is decoded even though the escape is
  // flagged.
  lex(octal, "'\\101'");
  EXPECT_TRUE(octal.tokens[0].invalid_escape);  // the parser reports it in strict code
  EXPECT_EQ(octal.tokens[0].value, "A");

  Lexed tagged;
  lex(tagged, "`\\unicode`");
  EXPECT_TRUE(tagged.tokens[0].invalid_escape);  // fine for a tagged template
  EXPECT_TRUE(tagged.diagnostics.empty());
}

TEST(Lexer, LineTerminatorsAndComments) {
  Lexed lexed;
  // The literal is split after \xA8 because a hex escape takes as many hex digits as follow, and
  // the next character, 'c', is one.
  lex(lexed,
      "a /* one\nline */ b\xE2\x80\xA8"
      "c // end\nd");
  ASSERT_EQ(lexed.tokens.size(), 4u);
  EXPECT_FALSE(lexed.tokens[0].newline_before);
  EXPECT_TRUE(lexed.tokens[1].newline_before);  // a block comment with a line break counts
  EXPECT_TRUE(lexed.tokens[2].newline_before);  // U+2028
  EXPECT_TRUE(lexed.tokens[3].newline_before);
  ASSERT_EQ(lexed.comments.size(), 2u);
  EXPECT_TRUE(lexed.comments[0].is_block);
  EXPECT_FALSE(lexed.comments[1].is_block);

  Lexed hashbang;
  // Built directly, since lex() keeps its lexer to itself and the hashbang is asked of the lexer,
  // here before the first token is read.
  Lexer lexer("#!/bin/node\nx", hashbang.arena, hashbang.diagnostics, hashbang.comments);
  EXPECT_TRUE(lexer.has_hashbang());
  // "#!/bin/node" is 11 bytes, so the exclusive end is the offset of the line break.
  EXPECT_EQ(lexer.hashbang_span().end, 11u);
  EXPECT_EQ(lexer.next().value, "x");
}

TEST(Lexer, ParserDirectedRescans) {
  Lexed state;
  std::string_view source = "/[/]+/gi >>>= } tail` a > b";
  Lexer lexer(source, state.arena, state.diagnostics, state.comments);
  Token slash = lexer.next();
  EXPECT_EQ(slash.kind, TokenKind::Slash);
  Token regexp = lexer.rescan_as_regexp(slash);
  EXPECT_EQ(regexp.kind, TokenKind::RegExpLiteral);
  // The '/' inside the class does not end the pattern. The value leaves out the delimiters and the
  // flags, while the span checked next covers both.
  EXPECT_EQ(regexp.value, "[/]+");
  EXPECT_EQ(source.substr(regexp.start, regexp.end - regexp.start), "/[/]+/gi");

  Token greater = lexer.next();
  EXPECT_EQ(greater.kind, TokenKind::Greater);  // always one character at first
  EXPECT_EQ(lexer.rescan_greater(greater).kind, TokenKind::ShiftRight3Equal);

  Token brace = lexer.next();
  // The '}' is read again as the end of a substitution, so the text up to the backtick becomes
  // template text with its leading space kept.
  Token tail = lexer.rescan_template_continuation(brace);
  EXPECT_EQ(tail.kind, TokenKind::TemplateTail);
  EXPECT_EQ(tail.value, " tail");
  EXPECT_TRUE(state.diagnostics.empty());
}

TEST(Lexer, JsxModes) {
  Lexed state;
  std::string_view source = "data-x='a&amp;b' > text &lt; {";
  Lexer lexer(source, state.arena, state.diagnostics, state.comments);
  Token name = lexer.next_jsx_tag();
  EXPECT_EQ(name.value, "data-x");
  lexer.next_jsx_tag();  // =
  Token value = lexer.next_jsx_tag();
  EXPECT_EQ(value.kind, TokenKind::StringLiteral);
  EXPECT_EQ(value.value, "a&b");
  EXPECT_EQ(lexer.next_jsx_tag().kind, TokenKind::Greater);
  // The mode changes right after the '>' of the tag: from here spaces are content, entities are
  // decoded and '{' ends the text.
  Token text = lexer.next_jsx_child();
  EXPECT_EQ(text.kind, TokenKind::JSXText);
  EXPECT_EQ(text.value, " text < ");
  EXPECT_EQ(lexer.next_jsx_child().kind, TokenKind::LeftBrace);
}

TEST(Lexer, ErrorCapInsideATokenKeepsItInTheSource) {
  // Each '>' in JSX text is a recoverable error; the cap is reached in the
  // middle of the text token, which must still end inside the source.
  Lexed state;
  // Five more errors than the cap, so the limit is hit before the text runs out.
  std::string source = "x" + std::string(Lexer::kMaxDiagnostics + 5, '>');
  Lexer lexer(source, state.arena, state.diagnostics, state.comments);
  Token text = lexer.next_jsx_child();
  EXPECT_EQ(text.kind, TokenKind::JSXText);
  EXPECT_LE(text.end, source.size());
  EXPECT_TRUE(lexer.stopped());
  Token end = lexer.next_jsx_child();
  EXPECT_EQ(end.kind, TokenKind::EndOfFile);
  EXPECT_EQ(end.start, source.size());
}

// Names, string and comment bodies and indentation are skipped many bytes at
// a time: every length around the 16-byte steps, each run ending at the very
// end of an exactly sized buffer (so a sanitizer build sees any read past
// it), or at a character that sends the run to the careful path.
TEST(Lexer, LongRunsEndWhereTheyEnd) {
  // The heap copy has exactly text.size() bytes and no terminating NUL. It is freed on return, so
  // each value is moved into the arena first.
  auto lex_exact = [](Lexed& out, const std::string& text) {
    std::unique_ptr<char[]> buffer(new char[text.size()]);
    std::memcpy(buffer.get(), text.data(), text.size());
    lex(out, std::string_view(buffer.get(), text.size()));
    for (Token& token : out.tokens)  // values may point into the buffer
      token.value = out.arena.copy_string(std::string(token.value));
  };
  // Lengths 1 to 40 fall below, on and past both 16 and 32.
  for (size_t length = 1; length <= 40; ++length) {
    std::string run(length, 'x');
    // Digits may follow the first character of a name but not start it; at length 1 this is just
    // "n".
    std::string name = "n" + std::string(length - 1, '7');
    struct Case {
      std::string source;
      TokenKind kind;
      std::string value;
    };
    // The euro sign in the comment case shares its lead byte E2 with U+2028 and U+2029, so that
    // byte alone must not end the comment. Inside a string U+2028 is ordinary content.
    const Case cases[] = {
        {name, TokenKind::Identifier, name},
        {name + "\\u0041", TokenKind::Identifier, name + "A"},
        {name + "\xC3\xA9", TokenKind::Identifier, name + "\xC3\xA9"},
        {"#" + name, TokenKind::PrivateName, name},
        {"#" + name + "\\u{42}", TokenKind::PrivateName, name + "B"},
        {"'" + run + "'", TokenKind::StringLiteral, run},
        {"\"" + run + "\\t'\"", TokenKind::StringLiteral, run + "\t'"},
        {"'" + run + "\xE2\x80\xA8'", TokenKind::StringLiteral, run + "\xE2\x80\xA8"},
        {"// " + run + "\xE2\x82\xAC\xE2\x80\xA9" + name, TokenKind::Identifier, name},
        {"\n" + std::string(length, ' ') + "\t" + name, TokenKind::Identifier, name},
        {std::string(length, '9'), TokenKind::NumericLiteral, std::string(length, '9')},
    };
    for (const Case& test : cases) {
      Lexed lexed;
      lex_exact(lexed, test.source);
      ASSERT_EQ(lexed.tokens.size(), 1u) << test.source;
      EXPECT_EQ(lexed.tokens[0].kind, test.kind) << test.source;
      EXPECT_EQ(lexed.tokens[0].value, test.value) << test.source;
      // The token comes last in each source, so its end must be the size of the buffer.
      EXPECT_EQ(lexed.tokens[0].end, test.source.size()) << test.source;
      EXPECT_TRUE(lexed.diagnostics.empty()) << test.source;
    }
    Lexed after_comment;
    lex_exact(after_comment, "//" + run + "\xE2\x80\xA8x");
    ASSERT_EQ(after_comment.comments.size(), 1u);
    // Two slashes plus the run: the line separator is not part of the comment.
    EXPECT_EQ(after_comment.comments[0].span.end, 2 + length);
    EXPECT_TRUE(after_comment.tokens.at(0).newline_before);

    Lexed unterminated;
    lex_exact(unterminated, "'" + run + "\n'");
    ASSERT_FALSE(unterminated.diagnostics.empty());
    EXPECT_EQ(unterminated.diagnostics[0].message, "Unterminated string");
  }
  // What may follow the digits of a short integer and still belong to the
  // literal, or make it an error.
  const std::pair<const char*, const char*> numbers[] = {
      {"12;", "12"}, {"12.5;", "12.5"}, {"12e3;", "12e3"}, {"12n;", "12n"}, {"1_2;", "1_2"}, {"0;", "0"},
  };
  for (const auto& [source, value] : numbers) {
    Lexed lexed;
    lex(lexed, source);
    // The number and the ';' must come out as two tokens, which shows that the literal stopped in
    // time.
    ASSERT_EQ(lexed.tokens.size(), 2u) << source;
    EXPECT_EQ(lexed.tokens[0].value, value) << source;
    EXPECT_TRUE(lexed.diagnostics.empty()) << source;
  }
  for (const char* source : {"12a", "12$", "12\\u0061", "12\xC3\xA9", "07"}) {
    Lexed lexed;
    lex(lexed, source);
    EXPECT_FALSE(lexed.diagnostics.empty()) << source;
  }
}

TEST(Lexer, ReportsMalformedTokens) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"'open", "Unterminated string"},
      {"`open", "Unterminated template"},
      {"/* open", "Unterminated multi-line comment"},
      {"0x", "Expected a digit after the number's base prefix"},
      {"1__0", "Numeric separators are only allowed between digits"},
      {"08", "Decimals with leading zeros are not allowed in strict mode"},
      {"1.5n", "Invalid BigInt literal"},
      {"\\u0030abc", "Invalid Unicode escape sequence in identifier"},
      {"\x01", "Invalid character"},
      {"\xFF", "Invalid UTF-8 in source text"},
  };
  for (const Case& test : cases) {
    Lexed lexed;
    lex(lexed, test.source);
    ASSERT_FALSE(lexed.diagnostics.empty()) << test.source;
    // Just the first diagnostic is compared, so a case may go on to report more.
    EXPECT_EQ(lexed.diagnostics[0].message, test.message) << test.source;
  }
}

}  // namespace
}  // namespace rsc::js
