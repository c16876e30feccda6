#pragma once
// One bump allocator per parse. Every syntax-tree node, child list and decoded
// string lives here; dropping the arena frees the whole tree in one step, so
// nothing stored in it may need a destructor.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rsc::js {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    Chunk* chunk = head_;
    while (chunk != nullptr) {
      Chunk* previous = chunk->previous;
      release_chunk(chunk);
      chunk = previous;
    }
  }

  void* allocate(size_t size, size_t align) {
    uintptr_t aligned = (reinterpret_cast<uintptr_t>(cursor_) + align - 1) & ~(uintptr_t(align) - 1);
    if (aligned + size > reinterpret_cast<uintptr_t>(limit_) || cursor_ == nullptr) {
      grow(size + align);
      aligned = (reinterpret_cast<uintptr_t>(cursor_) + align - 1) & ~(uintptr_t(align) - 1);
    }
    cursor_ = reinterpret_cast<char*>(aligned + size);
    return reinterpret_cast<void*>(aligned);
  }

  template <class T, class... A>
  T* make(A&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena objects are never destroyed");
    return new (allocate(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
  }

  template <class T>
  T* allocate_array(size_t count) {
    static_assert(std::is_trivially_destructible_v<T>, "arena objects are never destroyed");
    return static_cast<T*>(allocate(sizeof(T) * (count == 0 ? 1 : count), alignof(T)));
  }

  std::string_view copy_string(std::string_view text) {
    if (text.empty()) return {};
    char* copy = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
    return {copy, text.size()};
  }

  // Bytes handed out so far, including chunk slack (for tests and statistics).
  size_t bytes_reserved() const { return reserved_; }

 private:
  friend class ArenaChunkReuse;

  struct Chunk {
    Chunk* previous;
    size_t size;  // including this header
  };

  void grow(size_t at_least) {
    size_t size = next_chunk_size_;
    while (size < at_least + sizeof(Chunk)) size *= 2;
    if (next_chunk_size_ < kMaxChunkSize) next_chunk_size_ *= 2;
    Chunk* chunk = acquire_chunk(size);
    chunk->previous = head_;
    head_ = chunk;
    cursor_ = reinterpret_cast<char*>(chunk) + sizeof(Chunk);
    limit_ = reinterpret_cast<char*>(chunk) + chunk->size;
    reserved_ += chunk->size;
  }

  // A chunk of at least `size` bytes: a kept one when an ArenaChunkReuse is
  // active on this thread and holds one, else a new one.
  static Chunk* acquire_chunk(size_t size);
  // Hands the chunk to this thread's active ArenaChunkReuse, or frees it.
  static void release_chunk(Chunk* chunk);
  static void free_chunk(Chunk* chunk);

  static constexpr size_t kFirstChunkSize = 16 * 1024;
  static constexpr size_t kMaxChunkSize = 4 * 1024 * 1024;
  static constexpr size_t kHugeChunkSize = 2 * 1024 * 1024;

  Chunk* head_ = nullptr;
  char* cursor_ = nullptr;
  char* limit_ = nullptr;
  size_t next_chunk_size_ = kFirstChunkSize;
  size_t reserved_ = 0;
};

// While one of these lives on a thread, arenas destroyed on that thread give
// their chunks to it and arenas that grow there take chunks from it. A
// module parsed twice in a row (validation, then the rewrite) so parses the
// second time into memory the first parse already touched, instead of having
// the kernel zero fresh pages: for a 9 MB bundle that is about 40 MB of page
// faults. Everything it holds is freed when it goes away, so nothing is kept
// between calls. Live on the stack only, as the innermost one of its thread.
class ArenaChunkReuse {
 public:
  ArenaChunkReuse();
  ~ArenaChunkReuse();
  ArenaChunkReuse(const ArenaChunkReuse&) = delete;
  ArenaChunkReuse& operator=(const ArenaChunkReuse&) = delete;

 private:
  friend class Arena;
  Arena::Chunk* kept_ = nullptr;  // linked through `previous`
  ArenaChunkReuse* outer_;
};

// A growable array whose storage lives in an arena. Trivially destructible, so
// nodes can hold it; growing leaves the old block behind in the arena. The
// parser collects elements in a scratch buffer and builds the final vector
// with `from` in one allocation.
template <class T>
class ArenaVector {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  ArenaVector() = default;

  template <class Range>
  static ArenaVector from(Arena& arena, const Range& items) {
    ArenaVector vector;
    size_t count = std::size(items);
    if (count == 0) return vector;
    vector.data_ = arena.allocate_array<T>(count);
    size_t index = 0;
    for (const auto& item : items) new (&vector.data_[index++]) T(item);
    vector.size_ = vector.capacity_ = static_cast<uint32_t>(count);
    return vector;
  }

  void push_back(Arena& arena, T value) {
    if (size_ == capacity_) {
      uint32_t capacity = capacity_ == 0 ? 4 : capacity_ * 2;
      T* data = arena.allocate_array<T>(capacity);
      for (uint32_t i = 0; i < size_; ++i) new (&data[i]) T(data_[i]);
      data_ = data;
      capacity_ = capacity;
    }
    new (&data_[size_++]) T(std::move(value));
  }

  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](uint32_t index) {
    assert(index < size_);
    return data_[index];
  }
  const T& operator[](uint32_t index) const {
    assert(index < size_);
    return data_[index];
  }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

 private:
  T* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace rsc::js
