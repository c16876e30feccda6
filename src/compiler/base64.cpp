/*
 * Appends the base64 form of a byte string to existing text, three bytes to four digits, with a
 * padded last group.
 */
#include "compiler/base64.h"

#include <cstdint>

namespace rsc::compiler {

void append_base64(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  size_t at = out.size();
  // Rounds up to whole groups: 4 bytes take 8 characters. The cursor is taken afterwards because
  // resizing may move the buffer.
  out.resize(at + (size + 2) / 3 * 4);
  char* cursor = out.data() + at;
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t group = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    cursor[0] = kDigits[group >> 18];
    cursor[1] = kDigits[(group >> 12) & 63];
    cursor[2] = kDigits[(group >> 6) & 63];
    cursor[3] = kDigits[group & 63];
    cursor += 4;
  }
  // One or two bytes remain, with absent bits as zero: "M" gives "TQ==".
  if (i < size) {
    uint32_t group = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0);
    cursor[0] = kDigits[group >> 18];
    cursor[1] = kDigits[(group >> 12) & 63];
    cursor[2] = i + 1 < size ? kDigits[(group >> 6) & 63] : '=';
    cursor[3] = '=';
  }
}

}  // namespace rsc::compiler
