#pragma once
// The printer's output: a std::string written through a raw cursor. Each
// write is one bounds check and a copy, inlined where the printer calls it;
// std::string's own appends are calls into the library that check and
// update its length on every byte or piece.
//
// The string's length runs up to kChunkBytes ahead of the cursor (zero-filled
// by resize, and still in cache when the cursor reaches it); take() cuts it
// back to what was written.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace rsc::js {

class OutputBuffer {
 public:
  explicit OutputBuffer(size_t capacity_hint) {
    text_.reserve(capacity_hint);
    cursor_ = end_ = text_.data();
  }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  size_t size() const { return static_cast<size_t>(cursor_ - text_.data()); }

  void write(std::string_view piece) {
    if (piece.size() > static_cast<size_t>(end_ - cursor_)) grow(piece.size());
    copy_short_or_long(cursor_, piece.data(), piece.size());
    cursor_ += piece.size();
  }
  void write(char c) {
    if (cursor_ == end_) grow(1);
    *cursor_++ = c;
  }
  void write_repeated(char c, size_t count) {
    if (count <= kRepeatBlock) {
      // A fixed-size fill is a few inlined stores, not a call; only `count`
      // of its bytes are kept.
      if (kRepeatBlock > static_cast<size_t>(end_ - cursor_)) grow(kRepeatBlock);
      std::memset(cursor_, c, kRepeatBlock);
    } else {
      if (count > static_cast<size_t>(end_ - cursor_)) grow(count);
      std::memset(cursor_, c, count);
    }
    cursor_ += count;
  }

  // The text written; the buffer is empty afterwards.
  std::string take() {
    text_.resize(size());
    cursor_ = end_ = text_.data();
    return std::move(text_);
  }

 private:
  static constexpr size_t kChunkBytes = 16 * 1024;
  static constexpr size_t kRepeatBlock = 64;

  // Most pieces are names and operators of a few bytes: two overlapping
  // fixed-size copies cover them inline, where a memcpy call would cost more
  // than the copy.
  static void copy_short_or_long(char* to, const char* from, size_t size) {
    if (__builtin_constant_p(size)) {
      std::memcpy(to, from, size);  // a literal: the compiler inlines this copy itself
    } else if (size >= 8 && size <= 16) {
      copy_fixed<8>(to, from);
      copy_fixed<8>(to + size - 8, from + size - 8);
    } else if (size >= 4 && size < 8) {
      copy_fixed<4>(to, from);
      copy_fixed<4>(to + size - 4, from + size - 4);
    } else if (size > 0 && size < 4) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    } else if (size > 16) {
      std::memcpy(to, from, size);
    }
  }
  template <size_t kSize>
  static void copy_fixed(char* to, const char* from) {
    std::memcpy(to, from, kSize);
  }

  // Makes room for at least `bytes` more after the cursor.
  [[gnu::noinline]] void grow(size_t bytes) {
    size_t used = size();
    text_.resize(used + (bytes > kChunkBytes ? bytes : kChunkBytes));
    cursor_ = text_.data() + used;
    end_ = text_.data() + text_.size();
  }

  std::string text_;
  char* cursor_;
  char* end_;
};

}  // namespace rsc::js
