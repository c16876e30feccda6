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
// per thread.

#include <cstddef>

namespace rsc::js {

class StackGuard {
 public:
  StackGuard();
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

  bool exceeded() const { return exceeded_; }

  // Stack the guard keeps free for the work done after the limit is met
  // (reporting, unwinding, the caller's frames).
  static constexpr size_t kMarginBytes = 160 * 1024;

  // Bytes between the current stack position and the end of this thread's
  // stack.
  static size_t remaining_bytes();

 private:
  bool exceeded_;
};

}  // namespace rsc::js
