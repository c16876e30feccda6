#include "transform/request.h"

#include <cstdint>
#include <cstring>
#include <variant>

#include "transform/driver.h"
#include "util/abnormal_failure.h"

namespace rsc::transform {
namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 if there is none
// (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut short).
size_t utf8_sequence_length(std::string_view text, size_t at) {
  auto byte = [&](size_t i) -> uint8_t { return at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0; };
  auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    uint8_t second = byte(1);
    bool second_ok = lead == 0xE0   ? (second >= 0xA0 && second <= 0xBF)
                     : lead == 0xED ? (second >= 0x80 && second <= 0x9F)
                                    : continuation(1);
    return second_ok && continuation(2) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    uint8_t second = byte(1);
    bool second_ok = lead == 0xF0   ? (second >= 0x90 && second <= 0xBF)
                     : lead == 0xF4 ? (second >= 0x80 && second <= 0x8F)
                                    : continuation(1);
    return second_ok && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// Whether the 8 bytes at `at` are all ASCII: source text mostly is, and one
// test per word makes the check several times faster than one per byte.
bool is_ascii_word(std::string_view text, size_t at) {
  uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return (word & 0x8080808080808080u) == 0;
}

}  // namespace

std::string decode_utf8(std::string bytes) {
  for (size_t at = 0; at < bytes.size();) {
    if (at + 8 <= bytes.size() && is_ascii_word(bytes, at)) {
      at += 8;
      continue;
    }
    size_t length = utf8_sequence_length(bytes, at);
    if (length == 0) {
      util::raise_abnormal_failure("the file is not valid UTF-8: invalid byte sequence at offset " +
                                   std::to_string(at));
    }
    at += length;
  }
  return bytes;
}

util::Task<Result<std::string>> run_request(Request request, util::AsyncFileReader read_file) {
  util::FileReadResult read = co_await read_file(request.file_path);
  if (auto* failure = std::get_if<util::FileReadError>(&read)) {
    co_return AddonError{Status::Unknown, "Failed to read file: " + failure->text};
  }
  std::string source = decode_utf8(std::move(std::get<std::string>(read)));
  co_return transform_module(std::move(source), request.file_path, request.file_name, request.is_server);
}

}  // namespace rsc::transform
