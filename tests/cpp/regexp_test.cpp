/*
 * Checks which pattern and flag pairs validate_regexp accepts and, for the refused ones, which
 * message and offset it reports. Most tests are tables of rows handed to one of two helpers:
 * expect_valid wants an empty result, expect_rejected wants an error with an exact text and a
 * position inside the pattern. The flag test has its own loop, because there the position counts
 * within the flags string instead. The tests share no state and can run in any order. Nothing here
 * matches a pattern against text; only the syntax verdict is checked.
 */
#include "js/regexp/regexp.h"

#include <gtest/gtest.h>

#include <string>

namespace rsc::js {
namespace {

struct Literal {
  const char* pattern;
  const char* flags;
};

void expect_valid(const Literal& literal) {
  const auto error = validate_regexp(literal.pattern, literal.flags);
  // A failure is reported at this line whichever row caused it, so the streamed pattern and flags
  // are what identify the row. The conditional keeps the message from being read through an empty
  // result.
  EXPECT_FALSE(error) << "/" << literal.pattern << "/" << literal.flags << ": " << (error ? error->message : "");
}

struct Rejected {
  const char* pattern;
  const char* flags;
  const char* message;  // after "Invalid regular expression: "
  // Index into the pattern after C++ has processed the literal, so a doubled backslash counts
  // once: "\\b*" is the three characters \b* and its star is at 2.
  uint32_t offset;
};

void expect_rejected(const Rejected& c) {
  const auto error = validate_regexp(c.pattern, c.flags);
  // ASSERT_TRUE returns from this helper when there is no error, so the lines below can
  // dereference the result. It leaves only the helper, not the calling test, so the remaining rows
  // still run. ASSERT macros need a function returning void.
  ASSERT_TRUE(error) << "/" << c.pattern << "/" << c.flags << " was accepted";
  EXPECT_EQ(error->message, std::string("Invalid regular expression: ") + c.message)
      << "/" << c.pattern << "/" << c.flags;
  EXPECT_EQ(error->offset, c.offset) << "/" << c.pattern << "/" << c.flags;
  EXPECT_FALSE(error->in_flags);
}

TEST(RegExpFlags, EachKnownFlagOnceAndNotUWithV) {
  // u and v exclude each other, so no single string can hold the full set of flags. Two strings
  // cover it, one with each.
  expect_valid({"a", "dgimsuy"});
  expect_valid({"a", "dgimsvy"});
  expect_valid({"a", ""});
  struct Case {
    const char* flags;
    const char* message;
    uint32_t offset;
  };
  const Case cases[] = {
      {"gg", "duplicate flag 'g'", 1},
      {"gimx", "invalid flag", 3},
      {"G", "invalid flag", 0},
      {"\\u0067", "invalid flag", 0},  // escapes are not allowed in flags
      {"uv", "flags 'u' and 'v' cannot be combined", 1},
      {"vgu", "flags 'u' and 'v' cannot be combined", 2},
  };
  for (const auto& c : cases) {
    const auto error = validate_regexp("a", c.flags);
    // Unlike in expect_rejected, this assertion sits in the test body, so one wrongly accepted
    // flags string ends the whole test and skips the later rows.
    ASSERT_TRUE(error) << c.flags;
    EXPECT_EQ(error->message, std::string("Invalid regular expression: ") + c.message) << c.flags;
    EXPECT_EQ(error->offset, c.offset) << c.flags;
    EXPECT_TRUE(error->in_flags) << c.flags;
  }
}

// Syntax that only the web-compatibility grammar allows: valid without u/v,
// an error with u (and v).
TEST(RegExpPattern, LegacySyntaxWithoutUnicodeFlags) {
  // Several rows depend on context. In "(a)\\2" there is one group, so \2 is a legacy octal escape
  // and not a back reference. "\\k<a>" is plain text only because the pattern has no named group.
  // "{*" repeats a literal brace, whereas a complete "{1}" with nothing before it is refused even
  // without flags.
  const char* legacy_only[] = {
      "]",        "{",         "}",     "a{",        "a{1",   "a{1,",  "x{,5}",   "\\1",     "\\8",
      "(a)\\2",   "\\01",      "\\377", "[\\1-\\7]", "\\c",   "\\c1",  "[\\c1]",  "[\\c_]",  "[\\c]",
      "\\a",      "\\-",       "\\q",   "\\x4",      "\\u12", "\\u{1", "[\\d-a]", "[a-\\w]", "(?=a)*",
      "(?!a){2}", "\\p{Nope}", "\\k",   "\\k<a>",    "[\\k]", "{*",    "a]{2}",   "\\0001",  "\\😀",
  };
  for (const char* pattern : legacy_only) {
    expect_valid({pattern, ""});
    // Only the refusal is checked here, not its message or offset.
    EXPECT_TRUE(validate_regexp(pattern, "u")) << pattern << " accepted with u";
  }
}

TEST(RegExpPattern, ValidInEveryMode) {
  // Forward references such as "\\k<x>(?<x>a)" mean a reference can't be judged until the groups
  // after it are known. The bound 99999999999999999999 does not fit in 64 bits, and "a{0099,100}"
  // must compare as 99 <= 100 despite the longer digit string. The surrogate pair in a group name
  // joins as 0x10000 + 0x35 * 0x400 + 0x9C = 0x1D49C, with or without u.
  const char* patterns[] = {
      "",
      "a|b|",
      "^a$",
      "(?:)*",
      "()+?",
      "a{0}",
      "a{1,}?",
      "a{1,99999999999999999999}",
      "a{0099,100}",
      "(?<=a)b(?<!c)",
      "(?=a)(?!b)",
      "\\b\\B",
      "[]",
      "[^]",
      "[a-z0-9_]",
      "[a\\-z]",
      "\\d\\D\\s\\S\\w\\W",
      "\\f\\n\\r\\t\\v\\0",
      "\\cA\\cz",
      "\\x41\\u0041",
      "\\^\\$\\\\\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\/",
      "(a)(b)\\2\\1",
      "\\1(a)",  // forward reference
      "(?<year>\\d{4})-\\k<year>",
      "\\k<x>(?<x>a)",
      "(?<$>)(?<_a1>)(?<\\u0062>)(?<\\u{63}>)",
      "(?<\\uD835\\uDC9C>.)",  // escaped surrogate pair: U+1D49C
      "(?<𝒜>.)",
      "(?<é\xE2\x80\x8C>.)",  // ID_Continue and ZWNJ
      "(?i:a)(?-i:b)(?ims:c)(?i-ms:d)(?i-:e)(?-ims:f)",
      "😀+",
  };
  for (const char* pattern : patterns) {
    for (const char* flags : {"", "u", "v"}) expect_valid({pattern, flags});
  }
}

TEST(RegExpPattern, RejectedInEveryMode) {
  // An unclosed group is reported at the innermost one still open: in "a(b(c)" the group at 3 is
  // closed, leaving 1. The 21-digit bounds differ only in their last digit, so clamping both to a
  // maximum would miss the wrong order. Without u, [😀-😁] reads as D83D, the range DE00-D83D, then
  // DE01, and that range runs backwards. One named group anywhere, even after the \k, makes \k
  // strict.
  const Rejected cases[] = {
      {"(", "", "unterminated group", 0},
      {"a(b(c)", "", "unterminated group", 1},
      {"(?:a", "", "unterminated group", 0},
      {"a)", "", "unmatched ')'", 1},
      {"[a", "", "unterminated character class", 0},
      {"[a", "v", "unterminated character class", 0},
      {"a\\", "", "\\ at end of pattern", 1},
      {"[\\", "", "\\ at end of pattern", 1},
      {"*", "", "nothing to repeat", 0},
      {"a|+", "", "nothing to repeat", 2},
      {"a**", "", "nothing to repeat", 2},
      {"a???", "", "nothing to repeat", 3},
      {"^*", "", "nothing to repeat", 1},
      {"$+", "", "nothing to repeat", 1},
      {"\\b*", "", "nothing to repeat", 2},
      {"\\B{2}", "", "nothing to repeat", 2},
      {"(?<=a)*", "", "nothing to repeat", 6},
      {"(?<!a)?", "", "nothing to repeat", 6},
      {"{1}", "", "nothing to repeat", 0},
      {"a{1}{2}", "", "nothing to repeat", 4},
      {"x{2,1}", "", "numbers out of order in {} quantifier", 1},
      {"x{100000000000000000001,100000000000000000000}", "", "numbers out of order in {} quantifier", 1},
      {"[z-a]", "", "range out of order in character class", 1},
      {"[\\x62-\\x61]", "", "range out of order in character class", 1},
      {"[😀-😁]", "", "range out of order in character class", 1},  // code units without u
      {"(?", "", "invalid group", 0},
      {"(?a)", "", "invalid group", 0},
      {"(?i)", "", "invalid group", 0},
      {"(?<)", "", "invalid capture group name", 0},
      {"(?<>a)", "", "invalid capture group name", 0},
      {"(?<1a>)", "", "invalid capture group name", 0},
      {"(?<a-b>)", "", "invalid capture group name", 0},
      {"(?<a", "", "invalid capture group name", 0},
      {"(?<\\uD835>.)", "", "invalid capture group name", 0},  // lone surrogate
      {"(?<\\x41>)", "", "invalid capture group name", 0},
      {"(?<a>)\\k", "", "invalid named reference", 6},
      {"(?<a>)\\k<b>", "", "invalid named capture referenced", 6},
      {"\\k<b>(?<a>)", "", "invalid named capture referenced", 0},
      {"(?<a>)[\\k]", "", "invalid escape", 7},
      {"(?ii:a)", "", "repeated flag in modifiers", 3},
      {"(?i-i:a)", "", "repeated flag in modifiers", 4},
      {"(?-:a)", "", "modifiers must add or remove a flag", 0},
      {"(?x:a)", "", "invalid group", 0},
      {"(?i-", "", "invalid group", 0},
      {"(?i-m", "", "invalid group", 0},
  };
  for (const auto& c : cases) expect_rejected(c);
}

TEST(RegExpPattern, UnicodeModeStrictness) {
  const Rejected cases[] = {
      {"]", "u", "lone quantifier brackets", 0},
      {"}", "u", "lone quantifier brackets", 0},
      {"{", "u", "lone quantifier brackets", 0},
      {"a{1", "u", "incomplete quantifier", 1},
      {"a{,1}", "u", "incomplete quantifier", 1},
      {"{1}", "u", "nothing to repeat", 0},
      {"(?=a)*", "u", "nothing to repeat", 5},
      {"\\1", "u", "back reference to a group that does not exist", 0},
      {"(a)\\2", "u", "back reference to a group that does not exist", 3},
      {"(a)\\99999999999999999999", "u", "back reference to a group that does not exist", 3},
      {"\\00", "u", "invalid decimal escape", 0},
      {"[\\1]", "u", "invalid class escape", 1},
      {"\\a", "u", "invalid escape", 0},
      {"\\-", "u", "invalid escape", 0},
      {"\\k", "u", "invalid named reference", 0},
      {"\\k<a>", "u", "invalid named capture referenced", 0},
      {"\\c", "u", "invalid escape", 0},
      {"\\c1", "u", "invalid escape", 0},
      {"[\\c_]", "u", "invalid escape", 1},
      {"\\x4", "u", "invalid escape", 0},
      {"\\u12", "u", "invalid unicode escape", 0},
      {"\\u{}", "u", "invalid unicode escape", 0},
      {"\\u{110000}", "u", "invalid unicode escape", 0},
      {"\\u{1", "u", "invalid unicode escape", 0},
      {"[\\d-a]", "u", "invalid character class range", 1},
      {"[a-\\p{L}]", "u", "invalid character class range", 1},
      {"[\\uDE00-\\uD83D]", "u", "range out of order in character class", 1},
      {"\\p", "u", "invalid property name", 0},
      {"\\p{", "u", "invalid property name", 0},
      {"\\p{L", "u", "invalid property name", 0},
      {"\\p{Nope}", "u", "invalid property name", 0},
      {"\\p{Latin}", "u", "invalid property name", 0},  // a Script value needs sc=
      {"\\p{sc=Lu}", "u", "invalid property name", 0},
      {"\\p{gc=Latin}", "u", "invalid property name", 0},
      {"\\p{Block=Basic_Latin}", "u", "invalid property name", 0},
      {"\\p{alphabetic}", "u", "invalid property name", 0},  // names are case-sensitive
      {"\\p{ General_Category=Lu}", "u", "invalid property name", 0},
      {"\\p{gc=Lu=Lu}", "u", "invalid property name", 0},
      {"\\p{RGI_Emoji}", "u", "invalid property name", 0},  // properties of strings need v
      {"\\P{Basic_Emoji}", "v", "invalid property name", 0},
  };
  for (const auto& c : cases) expect_rejected(c);

  const Literal valid[] = {
      {"[😀-😁]", "u"},
      {"[\\uD83D\\uDE00-\\uD83D\\uDE01]", "u"},  // escaped pairs are one code point
      {"[\\u{1F600}-\\u{1F601}]", "u"},
      {"\\u{0000000000041}", "u"},
      {"\\u{10FFFF}", "u"},
      {"\\uD83D", "u"},
      {"[\\-]", "u"},
      {"[\\b]", "u"},
      {"\\p{L}\\P{L}\\p{Lu}\\p{Letter}\\p{punct}\\p{LC}", "u"},
      {"\\p{General_Category=Decimal_Number}\\p{gc=Nd}", "u"},
      {"\\p{Script=Greek}\\p{sc=Grek}\\p{Script_Extensions=Latn}\\p{scx=Zyyy}", "u"},
      {"\\p{sc=Beria_Erfe}\\p{sc=Sidetic}", "u"},  // added in Unicode 17
      {"\\p{Any}\\p{ASCII}\\p{Assigned}\\p{ID_Start}\\p{IDS}\\p{Extended_Pictographic}", "u"},
      {"\\P{White_Space}\\p{space}", "u"},
      {"(a)\\1", "u"},
      {"\\0", "u"},
  };
  for (const auto& c : valid) expect_valid(c);
}

TEST(RegExpPattern, UnicodeSetsMode) {
  // Whether a class may hold strings matters only under negation. "[^\\q{a|b}]" passes because
  // both alternatives are single characters. In "[^^]" the first caret negates and the second is a
  // literal, so they don't count as a doubled punctuator. Single punctuators from that set are
  // ordinary members.
  const Literal valid[] = {
      {"[a&&b]", "v"},
      {"[\\w&&\\d&&[0-4]]", "v"},
      {"[\\w--\\d--_]", "v"},
      {"[[a-z]--[aeiou]]", "v"},
      {"[[[[a]]]]", "v"},
      {"[\\p{RGI_Emoji}\\q{abc|d}]", "v"},
      {"[\\p{Basic_Emoji}--\\q{x}]", "v"},
      {"[^\\q{a|b}]", "v"},
      {"[^[\\q{ab}]&&a]", "v"},  // an intersection holds strings only if all operands do
      {"[^a--\\q{ab}]", "v"},    // a subtraction only if its first operand does
      {"[\\q{}]", "v"},
      {"[\\&\\-\\!\\#\\%\\,\\:\\;\\<\\=\\>\\@\\`\\~]", "v"},
      {"[&!#%,:;<=>@`~]", "v"},
      {"[^^]", "v"},
      {"\\p{RGI_Emoji_ZWJ_Sequence}\\p{Emoji_Keycap_Sequence}\\p{RGI_Emoji_Flag_Sequence}", "v"},
      {"\\p{RGI_Emoji_Modifier_Sequence}\\p{RGI_Emoji_Tag_Sequence}", "v"},
      {"[\\q{\\u{1F600}|\\uD83D\\uDE00}]", "v"},
  };
  for (const auto& c : valid) expect_valid(c);

  // A class is either a plain union or a chain of one operator, so "[ab&&c]" fails at the operator
  // at 3 and "[a&&b--c]" at the second operator at 5. A range can't be an operand unless it is
  // wrapped in its own brackets. The string check goes by the kind of each operand, not by the
  // resulting set: ab is no emoji, yet "[^\\q{ab}&&\\p{RGI_Emoji}]" is refused. An empty \q{} also
  // counts as a string. Those errors point at the opening bracket.
  const Rejected cases[] = {
      {"[a-]", "v", "invalid character in character class", 3},
      {"[-a]", "v", "invalid character in character class", 1},
      {"[(]", "v", "invalid character in character class", 1},
      {"[a|b]", "v", "invalid character in character class", 2},
      {"[{]", "v", "invalid character in character class", 1},
      {"[/]", "v", "invalid character in character class", 1},
      {"[a!!b]", "v", "invalid set operation in character class", 2},
      {"[a&&&b]", "v", "invalid set operation in character class", 4},
      {"[&&a]", "v", "invalid set operation in character class", 1},
      {"[a&&]", "v", "invalid set operation in character class", 4},
      {"[ab&&c]", "v", "invalid set operation in character class", 3},
      {"[a&&b--c]", "v", "invalid set operation in character class", 5},
      {"[a--b&&c]", "v", "invalid set operation in character class", 5},
      {"[a-z&&b]", "v", "invalid set operation in character class", 4},
      {"[a&&b-c]", "v", "invalid set operation in character class", 4},
      {"[a&&bc]", "v", "invalid set operation in character class", 5},
      {"[z-a]", "v", "range out of order in character class", 1},
      {"[^\\p{RGI_Emoji}]", "v", "negated character class may contain strings", 0},
      {"[^\\q{ab}]", "v", "negated character class may contain strings", 0},
      {"[^\\q{}]", "v", "negated character class may contain strings", 0},
      {"[^[\\q{ab}]]", "v", "negated character class may contain strings", 0},
      {"[^\\q{ab}&&\\p{RGI_Emoji}]", "v", "negated character class may contain strings", 0},
      {"[\\q{a", "v", "unterminated character class", 1},
      {"[\\q{a]", "v", "invalid character in character class", 5},
      {"[\\q{(}]", "v", "invalid character in character class", 4},
      {"[\\q]", "v", "invalid escape", 1},
      {"\\q{a}", "v", "invalid escape", 0},  // \q only inside a class
      {"[\\k]", "v", "invalid escape", 1},
      {"[\\1]", "v", "invalid class escape", 1},
      {"[[a]", "v", "unterminated character class", 0},
      {"[a]]", "v", "lone quantifier brackets", 3},
  };
  for (const auto& c : cases) expect_rejected(c);
}

// Two groups may share a name only when no match can take part in both.
TEST(RegExpPattern, DuplicateGroupNames) {
  // What counts is the alternation that separates two groups, at whatever depth it lies. In
  // "((?<a>x)|b)|(?<a>y)" the outer bar does it, although the first a is nested. A \k may refer to
  // a name that is shared this way.
  const char* valid[] = {
      "(?<a>x)|(?<a>y)",
      "(?<a>x)|(?<a>y)|(?<a>z)",
      "(?:(?<a>x)|(?<a>y))\\k<a>",
      "(?<a>x)|(?:(?<a>y)|(?<a>z))",
      "((?<a>x)|b)|(?<a>y)",
      "(?<a>x)|(?<b>y)(?<a>z)",
      "(?:(?<a>x)|(?<b>y))|(?:(?<a>z)|(?<b>w))",
  };
  for (const char* pattern : valid) {
    for (const char* flags : {"", "u"}) expect_valid({pattern, flags});
  }
  const Rejected cases[] = {
      {"(?<a>x)(?<a>y)", "", "duplicate capture group name", 7},
      {"(?<a>x)(?<\\u0061>y)", "", "duplicate capture group name", 7},
      {"(?:(?<a>x)|(?<a>y))(?<a>z)", "", "duplicate capture group name", 19},
      {"(?<a>(?<a>x)|y)", "", "duplicate capture group name", 5},
      {"(?<a>x)|(?<b>y)(?<b>z)", "u", "duplicate capture group name", 15},
      // Only neighbours in source order are compared; a clash with an earlier
      // group always shows in some neighbouring pair.
      {"(?:(?<a>x)|(?:(?<a>y)|(?<a>z)))(?<a>w)", "", "duplicate capture group name", 31},
      {"(?<a>x)|(?<b>y)(?:(?<a>z)|(?<b>w))", "", "duplicate capture group name", 26},
  };
  for (const auto& c : cases) expect_rejected(c);
}

TEST(RegExpPattern, DeepNestingNeedsNoStack) {
  // At 200000 levels, a validator that called itself once per open bracket would risk running out
  // of stack.
  const std::string groups = std::string(200000, '(') + std::string(200000, ')');
  EXPECT_FALSE(validate_regexp(groups, ""));
  const auto unclosed = validate_regexp(std::string(200000, '('), "");
  ASSERT_TRUE(unclosed);
  // The innermost open group is the last of the 200000 characters, at index 199999.
  EXPECT_EQ(unclosed->offset, 199999u);

  // Classes nest only with v, so the flag is needed to reach this depth; without it an inner [ is
  // a literal member.
  const std::string classes = std::string(200000, '[') + "a" + std::string(200000, ']');
  EXPECT_FALSE(validate_regexp(classes, "v"));
  EXPECT_TRUE(validate_regexp(std::string(200000, '['), "v"));
}

TEST(RegExpPattern, InvalidUtf8NeverCrashes) {
  // The lexer hands over raw bytes; a stray byte is just a character here.
  for (const char* flags : {"", "u", "v"}) {
    EXPECT_FALSE(validate_regexp("a\xFF", flags)) << flags;
    // E2 80 starts a three-byte sequence that is cut short. If the closing bracket were taken as
    // its third byte, the class would look unterminated and the pattern would be refused.
    EXPECT_FALSE(validate_regexp("[\xE2\x80]", flags)) << flags;
  }
  // A group name must be made of identifier characters, so the same stray byte that passes in
  // ordinary pattern text is an error here.
  EXPECT_TRUE(validate_regexp("(?<a\xFF>)", ""));
}

}  // namespace
}  // namespace rsc::js
