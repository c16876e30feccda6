#include "js/arena.h"

#include <sys/mman.h>

namespace rsc::js {

namespace {

// Large chunks are mapped on a huge-page boundary and marked for transparent
// huge pages: a tree of tens of megabytes then costs a few dozen page faults
// instead of thousands (a quarter of the parse time of a 9 MB bundle), and
// fewer TLB misses for every later walk over it.
void* map_huge_chunk(size_t size) {
  constexpr size_t kHugePage = 2 * 1024 * 1024;
  size_t mapped = size + kHugePage;
  void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  uintptr_t start = reinterpret_cast<uintptr_t>(memory);
  uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(memory, aligned - start);
  uintptr_t tail = aligned + size;
  if (start + mapped > tail) munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
#ifdef MADV_HUGEPAGE
  // Linux only; elsewhere the aligned mapping stays in ordinary pages.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

// Initial-exec: one instruction per access, also inside the addon.
__attribute__((tls_model("initial-exec"))) thread_local ArenaChunkReuse* active_reuse = nullptr;

}  // namespace

ArenaChunkReuse::ArenaChunkReuse() : outer_(active_reuse) { active_reuse = this; }

ArenaChunkReuse::~ArenaChunkReuse() {
  active_reuse = outer_;
  while (kept_ != nullptr) {
    Arena::Chunk* previous = kept_->previous;
    Arena::free_chunk(kept_);
    kept_ = previous;
  }
}

Arena::Chunk* Arena::acquire_chunk(size_t size) {
  if (ArenaChunkReuse* reuse = active_reuse) {
    // The first kept chunk that is large enough; the list is short (chunk
    // sizes double up to kMaxChunkSize).
    for (Chunk** link = &reuse->kept_; *link != nullptr; link = &(*link)->previous) {
      Chunk* chunk = *link;
      if (chunk->size >= size) {
        *link = chunk->previous;
        return chunk;
      }
    }
  }
  auto* chunk = static_cast<Chunk*>(size >= kHugeChunkSize ? map_huge_chunk(size) : ::operator new(size));
  chunk->size = size;
  return chunk;
}

void Arena::free_chunk(Chunk* chunk) {
  if (chunk->size >= kHugeChunkSize)
    munmap(chunk, chunk->size);
  else
    ::operator delete(chunk);
}

void Arena::release_chunk(Chunk* chunk) {
  if (ArenaChunkReuse* reuse = active_reuse) {
    chunk->previous = reuse->kept_;
    reuse->kept_ = chunk;
    return;
  }
  free_chunk(chunk);
}

}  // namespace rsc::js
