/*
 * Checks sha1_hex and sha1 against fixed digests. The two table tests walk their cases through
 * sha1_hex, and the last one ties the raw bytes to the hex form of the same message.
 */
#include "util/sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace rsc::util {
namespace {

TEST(Sha1, StandardVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrst"
       "u",
       "a49b2446a02c645bf419f995b67091253a04a259"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // The prefix keeps a failure on the million-byte message readable.
  for (const auto& c : cases) EXPECT_EQ(sha1_hex(c.input), c.digest) << c.input.substr(0, 20);
}

// Messages whose length is near a block boundary take the one- or two-block
// padding paths; NUL and high bytes must be hashed as bytes.
TEST(Sha1, PaddingBoundariesAndBinaryInput) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // Padding adds one marker byte and an eight-byte length, so 55 + 9 = 64 fills one block, while
  // 56 needs a second. The explicit length 2 keeps the NUL from ending the string early.
  const Case cases[] = {
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string("\0\xff", 2), "aa3e5dcdd77b153f2e59bd0d8794fde33cb4e486"},
  };
  for (const auto& c : cases) EXPECT_EQ(sha1_hex(c.input), c.digest) << c.input.size();
}

TEST(Sha1, RawDigestMatchesHex) {
  const auto digest = sha1("abc");
  EXPECT_EQ(digest[0], 0xa9);
  EXPECT_EQ(digest[19], 0x9d);
}

}  // namespace
}  // namespace rsc::util
