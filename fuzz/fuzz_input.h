#pragma once
// The input format shared by every fuzz target, so one set of seeds and
// regression files serves them all:
//
//   byte 0     control: bits 0-1 choose the file name (and so the source
//              type), bit 2 is isServer, bits 3-7 are free for a target's
//              own choices (the lexer target uses them)
//   bytes 1..  the module's source text, as arbitrary bytes
//
// fuzz/build_seeds.sh writes corpus files in this form.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "js/source_type.h"
#include "js/unicode/unicode.h"

namespace rsc::fuzz {

struct FuzzInput {
  std::string_view file_name;
  js::SourceType type;
  bool is_server = false;
  uint8_t target_bits = 0;  // bits 3-7 of the control byte
  std::string_view source;
};

// False for the empty input, which has no control byte.
inline bool read_fuzz_input(const uint8_t* data, size_t size, FuzzInput& input) {
  static constexpr std::string_view kFileNames[] = {"module.js", "module.ts", "module.tsx", "module.d.ts"};
  if (size == 0) return false;
  input.file_name = kFileNames[data[0] & 3];
  input.type = std::get<js::SourceType>(js::source_type_from_file_name(input.file_name));
  input.is_server = (data[0] & 4) != 0;
  input.target_bits = static_cast<uint8_t>(data[0] >> 3);
  input.source = std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
  return true;
}

// Every module that reaches the product is valid UTF-8 (a call decodes its
// file strictly, and a JavaScript string converts to UTF-8); targets that
// check more than safety keep to such input.
inline bool is_utf8(std::string_view text) {
  const char* at = text.data();
  const char* end = at + text.size();
  while (at < end) {
    char32_t code_point;
    int length = js::unicode::decode_utf8(at, end, code_point);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// A broken property: libFuzzer treats the abort as a finding and keeps the input.
[[noreturn]] inline void report_finding(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz finding: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace rsc::fuzz
