#include "js/arena.h"

namespace rsc::js {

namespace {

// Initial-exec: one instruction per access, also inside the addon.
__attribute__((tls_model("initial-exec"))) thread_local ArenaChunkReuse* active_reuse = nullptr;

}  // namespace

ArenaChunkReuse::ArenaChunkReuse() : outer_(active_reuse) { active_reuse = this; }

ArenaChunkReuse::~ArenaChunkReuse() {
  active_reuse = outer_;
  while (kept_ != nullptr) {
    Arena::Chunk* previous = kept_->previous;
    ::operator delete(kept_);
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
  auto* chunk = static_cast<Chunk*>(::operator new(size));
  chunk->size = size;
  return chunk;
}

void Arena::release_chunk(Chunk* chunk) {
  if (ArenaChunkReuse* reuse = active_reuse) {
    chunk->previous = reuse->kept_;
    reuse->kept_ = chunk;
    return;
  }
  ::operator delete(chunk);
}

}  // namespace rsc::js
