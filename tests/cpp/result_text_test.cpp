/*
 * Checks which of three forms a string is prepared in. ASCII keeps its bytes under Latin1, other
 * valid UTF-8 is decoded to UTF-16, and text that is not valid UTF-8 keeps its bytes under Utf8.
 * The form decides whether `bytes` or `units` is read.
 */
#include "addon/result_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rsc::addon {
namespace {

using Form = ResultText::Form;

TEST(ResultText, AsciiStaysAsItIs) {
  for (const std::string& text : {std::string(), std::string("a"), std::string("with\0nul, longer than a word", 29)}) {
    ResultText prepared = prepare_result_text(text);
    EXPECT_EQ(prepared.form, Form::Latin1);
    EXPECT_EQ(prepared.bytes, text);
  }
}

TEST(ResultText, OtherTextIsDecodedToUtf16) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  // In the second case seven ASCII bytes put the euro sign at bytes 7 to 9, so it straddles the
  // first word boundary. U+1F600 becomes two units, D83D DE00.
  const Case cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"0123456\xE2\x82\xAC"
       "0123456789",
       u"0123456\u20AC0123456789"},  // across 8-byte words
      {"\xEF\xBB\xBF"
       "a",
       u"\uFEFFa"},
      {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", u"\U0001F600 \U0010FFFF"},
      {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},  // beside the surrogate range
      {std::string("\0\xC2\x80", 3), std::u16string(u"\0\u0080", 2)},
  };
  for (const Case& c : cases) {
    ResultText prepared = prepare_result_text(c.utf8);
    EXPECT_EQ(prepared.form, Form::Utf16) << c.utf8;
    EXPECT_EQ(prepared.units, c.utf16) << c.utf8;
  }
}

TEST(ResultText, BytesThatAreNotUtf8AreLeftAsTheyAre) {
  // The last case shows that one bad sequence leaves the whole text undecoded, including the valid
  // character before it.
  const std::string cases[] = {
      "\xED\xA0\x80",                // a lone surrogate in its three-byte form
      "abc\x80",                     // stray continuation byte
      "\xC0\xAF",                    // overlong
      "\xF4\x90\x80\x80",            // beyond U+10FFFF
      "\xC3\xA9 then cut \xE2\x82",  // cut short at the end
  };
  for (const std::string& bytes : cases) {
    ResultText prepared = prepare_result_text(bytes);
    EXPECT_EQ(prepared.form, Form::Utf8);
    EXPECT_EQ(prepared.bytes, bytes);
  }
}

}  // namespace
}  // namespace rsc::addon
