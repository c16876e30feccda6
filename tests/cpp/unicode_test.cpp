/*
 * Exercises three separate parts of the Unicode support: the identifier character tests, the UTF-8
 * decoder, and the lookup of property names as used in `\p{...}` of regular expressions. The tests
 * share no state. They concentrate on boundaries, such as the last code point, sequences cut
 * short, and names that are valid in one position but not in another.
 */
#include "js/unicode/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace rsc::js::unicode {
namespace {

// The functions answer for the Unicode properties, not for JavaScript identifiers: `$` is in
// neither set and `_` can just continue. A scanner has to accept those two itself.
TEST(UnicodeIdentifier, AsciiAndBoundaries) {
  struct Case {
    char32_t cp;
    bool start;
    bool cont;
  };
  // 0x110000 is one past the last code point and must give false instead of indexing beyond a
  // table.
  const Case cases[] = {
      {'a', true, true},        {'Z', true, true},        {'0', false, true},      {'_', false, true},
      {'$', false, false},      {' ', false, false},      {0x7F, false, false},    {0xAA, true, true},
      {0xB7, false, true},                              // MIDDLE DOT
      {0xD7, false, false},     {0x0300, false, true},  // combining grave
      {0x2118, true, true},     {0x309B, true, true},   // Other_ID_Start
      {0x1369, false, true},    {0x200C, false, true},  // ZWNJ is ID_Continue
      {0x2E2F, false, false},                           // VERTICAL TILDE: Pattern_Syntax, excluded
      {0x4E00, true, true},     {0x20000, true, true},    {0x3134A, true, true},   {0xFFFF, false, false},
      {0x10FFFF, false, false}, {0x110000, false, false}, {0x1F600, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes the stream print a number; `char32_t` has no usable stream output in C++20.
    EXPECT_EQ(is_id_start(c.cp), c.start) << std::hex << uint32_t(c.cp);
    EXPECT_EQ(is_id_continue(c.cp), c.cont) << std::hex << uint32_t(c.cp);
  }
}

TEST(UnicodeIdentifier, RecentVersionCharacters) {
  EXPECT_TRUE(is_id_start(0x1C89));   // CYRILLIC CAPITAL LETTER TJE (16.0)
  EXPECT_TRUE(is_id_start(0x10940));  // Sidetic (17.0)
  EXPECT_TRUE(is_id_start(0x16EA0));  // Beria Erfe (17.0)
}

// Goes through the whole code point range, since the two answers could disagree at a single
// character. ASSERT ends the test at the first mismatch instead of printing thousands.
TEST(UnicodeIdentifier, StartImpliesContinue) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (is_id_start(cp)) {
      ASSERT_TRUE(is_id_continue(cp)) << std::hex << uint32_t(cp);
    }
  }
}

TEST(Utf8, DecodesAndRejects) {
  struct Case {
    std::string bytes;
    // Bytes consumed, or 0 when the input is rejected.
    int length;
    char32_t cp;
  };
  // A worked case: C2 A9 gives (0x02 << 6) | 0x29 = 0xA9. The overlong E0 9F BF would give 0x7FF,
  // which fits in two bytes, and F4 90 80 80 would give 0x110000, so both must be refused even
  // though their continuation bytes are well formed.
  const Case cases[] = {
      {"a", 1, 'a'},
      {"\xC2\xA9", 2, 0xA9},
      {"\xE2\x80\xA8", 3, 0x2028},
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\x80", 0, 0},              // stray continuation
      {"\xC0\x80", 0, 0},          // overlong NUL
      {"\xC1\xBF", 0, 0},          // overlong
      {"\xE0\x9F\xBF", 0, 0},      // overlong 3-byte
      {"\xED\xA0\x80", 0, 0},      // surrogate D800
      {"\xED\xBF\xBF", 0, 0},      // surrogate DFFF
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong 4-byte
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xE2\x80", 0, 0},      // truncated
      {"\xF0\x9F\x98", 0, 0},  // truncated
      {"\xC2\x41", 0, 0},      // bad continuation
  };
  for (const auto& c : cases) {
    char32_t cp = 0;
    const char* p = c.bytes.data();
    EXPECT_EQ(decode_utf8(p, p + c.bytes.size(), cp), c.length) << c.bytes;
    // The code point is compared just for accepted input; after a rejection the test asks nothing
    // of `cp`.
    if (c.length > 0) {
      EXPECT_EQ(cp, c.cp) << c.bytes;
    }
  }
}

TEST(Utf8, StopsAtEnd) {
  // The sequence is complete in memory but the range given ends early.
  const char bytes[] = "\xE2\x80\xA8";
  char32_t cp = 0;
  // The third byte exists and would complete U+2028, so a result of 3 would show that the decoder
  // read past `end`.
  EXPECT_EQ(decode_utf8(bytes, bytes + 2, cp), 0);
}

// A name standing alone may be a binary property or a general category value such as `Lu`, in its
// short or long form. Names are case sensitive, and `General_Category` alone is unknown because it
// needs a value.
TEST(PropertyNames, LoneAndValues) {
  EXPECT_EQ(lone_property_kind("Alphabetic"), PropertyKind::binary);
  EXPECT_EQ(lone_property_kind("Alpha"), PropertyKind::binary);
  EXPECT_EQ(lone_property_kind("Lu"), PropertyKind::binary);
  EXPECT_EQ(lone_property_kind("Uppercase_Letter"), PropertyKind::binary);
  EXPECT_EQ(lone_property_kind("Any"), PropertyKind::binary);
  EXPECT_EQ(lone_property_kind("RGI_Emoji"), PropertyKind::string_property);
  EXPECT_EQ(lone_property_kind("Latin"), PropertyKind::unknown);  // values need sc=
  EXPECT_EQ(lone_property_kind("alphabetic"), PropertyKind::unknown);
  EXPECT_EQ(lone_property_kind("Block"), PropertyKind::unknown);
  EXPECT_EQ(lone_property_kind("ID_Compat_Math_Start"), PropertyKind::unknown);
  EXPECT_EQ(lone_property_kind("General_Category"), PropertyKind::unknown);

  // Each value belongs to its own property: `Lu` is valid for `gc` but not for `sc`, and `Latin`
  // the reverse. `scx` takes script names just as `sc` does, while a binary property such as
  // `Alphabetic` takes no value.
  EXPECT_TRUE(is_property_value("gc", "Lu"));
  EXPECT_TRUE(is_property_value("General_Category", "punct"));
  EXPECT_TRUE(is_property_value("sc", "Latn"));
  EXPECT_TRUE(is_property_value("Script_Extensions", "Beria_Erfe"));
  EXPECT_TRUE(is_property_value("scx", "Zyyy"));
  EXPECT_FALSE(is_property_value("sc", "Lu"));
  EXPECT_FALSE(is_property_value("gc", "Latin"));
  EXPECT_FALSE(is_property_value("Alphabetic", "Y"));
  EXPECT_FALSE(is_property_value("Block", "Basic_Latin"));
  EXPECT_FALSE(is_property_value("sc", ""));
}

}  // namespace
}  // namespace rsc::js::unicode
