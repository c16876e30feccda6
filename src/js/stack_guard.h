#pragma once
// The recursion guard of every recursive pass (parser, walker, semantic
// analysis, printer). Place one at the top of a recursive function:
//
//   StackGuard guard;
//   if (guard.exceeded()) return report_too_deep();
//
// It compares the stack left on the current thread against a fixed margin,
// so it works the same on the main thread, on Node worker threads (whose
// stacks may be small) and on our own threads. The stack bounds are read once
// per thread; after that a guard costs a call and one comparison.

#include <cstddef>
#include <cstdint>

namespace rsc::js {

class StackGuard {
 public:
  StackGuard();
  // A guard against a limit its caller read once (the parser's): an inline
  // comparison, with no thread-local read on every call.
  explicit StackGuard(uintptr_t limit) : exceeded_(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit) {}
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

  bool exceeded() const { return exceeded_; }

  // Stack the guard keeps free for the work done after the limit is met
  // (reporting, unwinding, the caller's frames).
  static constexpr size_t kMarginBytes = 160 * 1024;

  // Bytes between the current stack position and the end of this thread's
  // stack.
  static size_t remaining_bytes();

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
  bool exceeded_;
};

}  // namespace rsc::js
