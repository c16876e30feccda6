#include "transform/request.h"

#include <gtest/gtest.h>

#include "util/abnormal_failure.h"

namespace rsc::transform {
namespace {

TEST(DecodeUtf8, KeepsValidTextAsItIs) {
  const std::string texts[] = {
      "",
      "plain ascii",
      std::string("with\0nul", 8),
      "\xEF\xBB\xBF// a byte-order mark stays",
      "\xC2\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xED\x9F\xBF \xEE\x80\x80",
      "0123456\xE2\x82\xAC"
      "0123456789abcdef\xF0\x9F\x98\x80",  // sequences across 8-byte words
  };
  for (const std::string& text : texts) EXPECT_EQ(decode_utf8(text), text);
}

TEST(DecodeUtf8, InvalidSequencesAreAbnormalFailures) {
  struct Case {
    std::string bytes;
    size_t offset;
  };
  const Case cases[] = {
      {"\xFF", 0},              // never a UTF-8 byte
      {"ab\x80", 2},            // stray continuation byte
      {"\xC0\xAF", 0},          // overlong '/'
      {"\xE0\x80\xAF", 0},      // overlong, three bytes
      {"\xED\xA0\x80", 0},      // surrogate U+D800
      {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
      {"ok\xE2\x82", 2},        // cut short at the end
      {"\xF0\x9F\x98x", 0},     // cut short before ASCII
      // after runs of ASCII that are read a word at a time
      {"01234567\xC0\xAF", 8},
      {"0123456789abcdef\x80 and more ascii", 16},
      {"0123456789\xE2\x82", 10},
  };
  for (const Case& c : cases) {
    try {
      decode_utf8(c.bytes);
      ADD_FAILURE() << "accepted invalid bytes at " << c.offset;
    } catch (const util::AbnormalFailure& failure) {
      EXPECT_FALSE(failure.is_fixed_text());
      EXPECT_NE(failure.message().find("offset " + std::to_string(c.offset)), std::string::npos) << failure.message();
    }
  }
}

}  // namespace
}  // namespace rsc::transform
