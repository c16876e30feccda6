/*
 * Chooses the form in which a finished text goes to the JavaScript engine. A scan for ASCII comes
 * first and lets such text be moved through unchanged; other text goes to a strict decoder that
 * builds UTF-16 in one pass. If the decoder gives up, its partial output is dropped and the
 * original bytes are passed on.
 */
#include "addon/result_text.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace rsc::addon {
namespace {

bool is_ascii_word(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  // The mask picks the top bit of each of the eight bytes, so byte order does not matter.
  return (word & 0x8080808080808080u) == 0;
}

bool is_ascii(std::string_view text) {
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    if (!is_ascii_word(text.data() + at)) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<uint8_t>(text[at]) >= 0x80) return false;
  }
  return true;
}

// The UTF-16 form of well-formed UTF-8, or nothing at the first sequence that
// is not (stray continuation bytes, overlong forms, surrogates, beyond
// U+10FFFF, cut short).
std::optional<std::u16string> utf16_from_utf8(std::string_view text) {
  std::u16string units(text.size(), u'\0');  // never more units than bytes
  char16_t* out = units.data();
  // Reading past the end gives 0, which is no continuation byte, so a sequence cut short fails
  // like a malformed one.
  auto byte = [&](size_t i) -> uint8_t { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
  auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  for (size_t at = 0; at < text.size();) {
    if (at + 8 <= text.size() && is_ascii_word(text.data() + at)) {
      for (size_t end = at + 8; at < end; ++at) *out++ = static_cast<char16_t>(text[at]);
      continue;
    }
    uint8_t lead = byte(at);
    char32_t code_point;
    size_t length;
    // Leads 0x80 to 0xC1 and those above 0xF4 match no branch: they are stray continuations,
    // overlong two-byte forms or out of range.
    if (lead < 0x80) {
      code_point = lead;
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF && continuation(at + 1)) {
      code_point = (char32_t(lead & 0x1F) << 6) | (byte(at + 1) & 0x3F);
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF && continuation(at + 1) && continuation(at + 2)) {
      code_point = (char32_t(lead & 0x0F) << 12) | (char32_t(byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
      // The lead byte alone cannot rule these out: E0 80 80 would decode to 0, while E2 82 AC
      // gives 0x20AC and passes.
      if (code_point < 0x800 || (code_point >= 0xD800 && code_point <= 0xDFFF)) return std::nullopt;
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4 && continuation(at + 1) && continuation(at + 2) && continuation(at + 3)) {
      code_point = (char32_t(lead & 0x07) << 18) | (char32_t(byte(at + 1) & 0x3F) << 12) |
                   (char32_t(byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
      if (code_point < 0x10000 || code_point > 0x10FFFF) return std::nullopt;
      length = 4;
    } else {
      return std::nullopt;
    }
    if (code_point < 0x10000) {
      *out++ = static_cast<char16_t>(code_point);
    } else {
      // For U+1F600 this leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the
      // pair D83D DE00.
      code_point -= 0x10000;
      *out++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
    }
    at += length;
  }
  units.resize(out - units.data());
  return units;
}

}  // namespace

ResultText prepare_result_text(std::string utf8) {
  if (is_ascii(utf8)) return {ResultText::Form::Latin1, std::move(utf8), {}};
  std::optional<std::u16string> units = utf16_from_utf8(utf8);
  // The decoder only viewed `utf8`, so it is still whole and can be moved here.
  if (!units) return {ResultText::Form::Utf8, std::move(utf8), {}};
  return {ResultText::Form::Utf16, {}, std::move(*units)};
}

}  // namespace rsc::addon
