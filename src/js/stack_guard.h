#pragma once
// The recursion guard of every recursive pass (parser, walker, semantic
// analysis, printer). Read the limit once, on the thread that runs the pass,
// and test it at the top of each recursive function:
//
//   if (StackGuard::exceeded(stack_limit_)) return report_too_deep();
//
// It compares the stack left on the current thread against a fixed margin,
// so it works the same on the main thread, on Node worker threads (whose
// stacks may be small) and on our own threads. The stack bounds are read once
// per thread; after that a check is one inline comparison.

#include <cstddef>
#include <cstdint>

namespace rsc::js {

class StackGuard {
 public:
  // True when the calling frame lies below `limit` (from limit() or
  // parser_limit(), read on this thread).
  [[gnu::always_inline]] static bool exceeded(uintptr_t limit) {
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit;
  }

  // Stack the guard keeps free for the work done after the limit is met
  // (reporting, unwinding, the caller's frames).
  static constexpr size_t kMarginBytes = 160 * 1024;

  // The limit for the parser. The passes after it must walk the deepest tree
  // it accepts, and their frames per level of nesting may be larger than the
  // parser's: the parser stops with an eighth of the usable stack still free.
  static uintptr_t parser_limit() {
    if (thread_limit_ == 0) read_limit();
    return thread_parser_limit_;
  }

  // The lowest stack address a guarded frame may use: the thread's stack
  // bound plus the margin (1 when the bounds cannot be read: never refuse).
  // A pass that checks on every node may read it once, on the thread it runs
  // on, and compare frame addresses with it itself.
  static uintptr_t limit() {
    uintptr_t value = thread_limit_;
    return value != 0 ? value : read_limit();
  }

 private:
  static uintptr_t read_limit();

  static thread_local uintptr_t thread_limit_;
  static thread_local uintptr_t thread_parser_limit_;
};

}  // namespace rsc::js
