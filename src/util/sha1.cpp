/*
 * Computes a SHA-1 digest in one call, as raw bytes or as hexadecimal text. The whole 64-byte
 * blocks are read straight from the input, then one or two padded blocks from a local buffer.
 * Blocks must go in message order, since each starts from the five words the one before it left.
 */
#include "util/sha1.h"

#include <bit>
#include <cstring>

namespace rsc::util {
namespace {

struct Sha1State {
  uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

  void process_block(const unsigned char* block) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
      // Assembles each word big-endian whatever the host's byte order; widening before the shift
      // keeps a byte of 0x80 or more out of a signed int's sign bit.
      w[t] = uint32_t(block[4 * t]) << 24 | uint32_t(block[4 * t + 1]) << 16 | uint32_t(block[4 * t + 2]) << 8 |
             uint32_t(block[4 * t + 3]);
    }
    for (int t = 16; t < 80; ++t) {
      w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
      uint32_t f, k;
      if (t < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (t < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (t < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const uint32_t temp = std::rotl(a, 5) + f + e + k + w[t];
      e = d;
      d = c;
      c = std::rotl(b, 30);
      b = a;
      a = temp;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
  }
};

}  // namespace

std::array<uint8_t, 20> sha1(std::string_view data) {
  Sha1State state;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const size_t full_blocks = data.size() / 64;
  for (size_t i = 0; i < full_blocks; ++i) state.process_block(bytes + 64 * i);

  // Padding: a 1 bit, zeros, then the message length in bits as a 64-bit
  // big-endian number; one or two final blocks.
  unsigned char tail[128] = {};
  const size_t rest = data.size() % 64;
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (rest > 0) std::memcpy(tail, bytes + 64 * full_blocks, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes need 9 bytes: a rest of 55 just fills one block, a rest
  // of 56 needs two.
  const size_t tail_size = rest < 56 ? 64 : 128;
  const uint64_t bit_length = uint64_t(data.size()) * 8;
  for (int i = 0; i < 8; ++i) tail[tail_size - 1 - i] = uint8_t(bit_length >> (8 * i));
  state.process_block(tail);
  if (tail_size == 128) state.process_block(tail + 64);

  std::array<uint8_t, 20> digest;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = uint8_t(state.h[i] >> (24 - 8 * j));
  }
  return digest;
}

std::string sha1_hex(std::string_view data) {
  static constexpr char digits[] = "0123456789abcdef";
  const auto digest = sha1(data);
  std::string hex(40, '0');
  for (size_t i = 0; i < digest.size(); ++i) {
    hex[2 * i] = digits[digest[i] >> 4];
    hex[2 * i + 1] = digits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace rsc::util
