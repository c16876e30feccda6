#pragma once
// The lexer's long runs of plain bytes (indentation, names, comment and
// string bodies), skipped 16 bytes at a time with SSE2 where the target has
// it, one byte at a time elsewhere. Every function returns the first byte in
// [from, to) that ends the run, or `to`; none reads at or past `to`.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rsc::js::byte_scan {

// [A-Za-z_$]; `| 0x20` folds the upper-case letters onto the lower-case ones
// and no other byte into a-z.
constexpr bool is_ascii_identifier_start(char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26 || c == '_' || c == '$';
}
constexpr bool is_ascii_identifier_part(char c) { return is_ascii_identifier_start(c) || (c >= '0' && c <= '9'); }

#if defined(__SSE2__)

// The byte offset of the first set bit of a 16-bit compare mask.
inline int first_of(int mask) { return __builtin_ctz(static_cast<unsigned>(mask)); }

inline __m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i splat(char c) { return _mm_set1_epi8(c); }

// Bytes that are ASCII name characters: [A-Za-z0-9_$]. Bytes >= 0x80 are
// negative in the signed compares and so fall out.
inline int identifier_part_mask(__m128i bytes) {
  __m128i lower = _mm_or_si128(bytes, splat(0x20));
  __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, splat('a' - 1)), _mm_cmplt_epi8(lower, splat('z' + 1)));
  __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(bytes, splat('0' - 1)), _mm_cmplt_epi8(bytes, splat('9' + 1)));
  __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(bytes, splat('_')), _mm_cmpeq_epi8(bytes, splat('$')));
  return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), sign));
}

#endif

// Spaces and tabs: the indentation after a line break.
inline const char* skip_blanks(const char* from, const char* to) {
#if defined(__SSE2__)
  while (to - from >= 16) {
    __m128i bytes = load16(from);
    int blank = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, splat(' ')), _mm_cmpeq_epi8(bytes, splat('\t'))));
    if (blank != 0xFFFF) return from + first_of(~blank);
    from += 16;
  }
#endif
  while (from < to && (*from == ' ' || *from == '\t')) ++from;
  return from;
}

// ASCII name characters.
inline const char* skip_identifier_part(const char* from, const char* to) {
#if defined(__SSE2__)
  while (to - from >= 16) {
    int part = identifier_part_mask(load16(from));
    if (part != 0xFFFF) return from + first_of(~part);
    from += 16;
  }
#endif
  while (from < to && is_ascii_identifier_part(*from)) ++from;
  return from;
}

// A line comment's body: it ends before \n, \r or 0xE2 (which may start
// U+2028 or U+2029).
inline const char* find_line_comment_stop(const char* from, const char* to) {
#if defined(__SSE2__)
  while (to - from >= 16) {
    __m128i bytes = load16(from);
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, splat('\n')), _mm_cmpeq_epi8(bytes, splat('\r'))),
                                _mm_cmpeq_epi8(bytes, splat('\xE2')));
    int mask = _mm_movemask_epi8(stop);
    if (mask != 0) return from + first_of(mask);
    from += 16;
  }
#endif
  while (from < to && *from != '\n' && *from != '\r' && *from != '\xE2') ++from;
  return from;
}

// A string literal's body up to its closing quote, a backslash or a line
// break.
inline const char* find_string_stop(const char* from, const char* to, char quote) {
#if defined(__SSE2__)
  __m128i quotes = splat(quote);
  while (to - from >= 16) {
    __m128i bytes = load16(from);
    __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, splat('\\'))),
                                _mm_or_si128(_mm_cmpeq_epi8(bytes, splat('\n')), _mm_cmpeq_epi8(bytes, splat('\r'))));
    int mask = _mm_movemask_epi8(stop);
    if (mask != 0) return from + first_of(mask);
    from += 16;
  }
#endif
  while (from < to && *from != quote && *from != '\\' && *from != '\n' && *from != '\r') ++from;
  return from;
}

}  // namespace rsc::js::byte_scan
