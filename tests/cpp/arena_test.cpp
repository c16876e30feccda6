// Arena: alignment, growth past a chunk, strings, and arena vectors.

#include "js/arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rsc::js {
namespace {

TEST(Arena, AllocationsAreAlignedAndSurviveGrowth) {
  Arena arena;
  std::vector<uint64_t*> values;
  for (uint64_t i = 0; i < 100000; ++i) {
    arena.allocate(1, 1);  // misalign the cursor on purpose
    auto* value = arena.make<uint64_t>(i);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(value) % alignof(uint64_t), 0u);
    values.push_back(value);
  }
  for (uint64_t i = 0; i < values.size(); ++i) ASSERT_EQ(*values[i], i);
  // A request larger than any chunk still gets a block of its own.
  auto* big = static_cast<char*>(arena.allocate(32 * 1024 * 1024, 16));
  big[0] = 'a';
  big[32 * 1024 * 1024 - 1] = 'z';
  EXPECT_GE(arena.bytes_reserved(), 32u * 1024 * 1024);
}

TEST(Arena, CopiesStrings) {
  Arena arena;
  std::string text = "decoded value";
  std::string_view copy = arena.copy_string(text);
  text.assign("overwritten!!");
  EXPECT_EQ(copy, "decoded value");
  EXPECT_TRUE(arena.copy_string("").empty());
}

// Within an ArenaChunkReuse an arena's chunks go to the next arena of the
// thread, whole and not shared; without one, or after it ends, nothing is kept.
TEST(Arena, ChunkReuseHandsChunksOnWithoutSharingThem) {
  ArenaChunkReuse reuse;
  void* first_of_a = nullptr;
  {
    Arena a;
    first_of_a = a.allocate(8, 8);
    for (int i = 0; i < 100000; ++i) a.make<uint64_t>(uint64_t(i));
  }
  Arena b;
  EXPECT_EQ(b.allocate(8, 8), first_of_a);  // the smallest kept chunk comes back first
  std::vector<uint64_t*> values;
  for (uint64_t i = 0; i < 200000; ++i) values.push_back(b.make<uint64_t>(i));
  // Larger than any kept chunk: a new one.
  auto* big = static_cast<char*>(b.allocate(48 * 1024 * 1024, 16));
  std::fill(big, big + 48 * 1024 * 1024, 'x');
  {
    ArenaChunkReuse inner;
    Arena c;
    for (int i = 0; i < 10000; ++i) c.make<uint64_t>(~uint64_t(0));
  }
  for (uint64_t i = 0; i < values.size(); ++i) ASSERT_EQ(*values[i], i);
  EXPECT_EQ(big[0], 'x');
}

TEST(ArenaVector, PushBuildAssign) {
  Arena arena;
  ArenaVector<int> vector;
  EXPECT_TRUE(vector.empty());
  for (int i = 0; i < 1000; ++i) vector.push_back(arena, i);
  ASSERT_EQ(vector.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(vector[i], i);

  std::vector<int> scratch = {1, 2, 4};
  ArenaVector<int> built = ArenaVector<int>::from(arena, scratch);
  built.push_back(arena, 8);
  built[0] = 10;
  std::vector<int> seen(built.begin(), built.end());
  EXPECT_EQ(seen, (std::vector<int>{10, 2, 4, 8}));
  static_assert(std::is_trivially_destructible_v<ArenaVector<int>>);
}

}  // namespace
}  // namespace rsc::js
