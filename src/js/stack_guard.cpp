#include "js/stack_guard.h"

#include <pthread.h>

namespace rsc::js {

namespace {

// The lowest usable address of this thread's stack (stacks grow down on every
// platform we build for), or 0 when the bounds cannot be read.
uintptr_t read_stack_low_bound() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  void* low = nullptr;
  size_t size = 0;
  int status = pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  if (status != 0) return 0;
  return reinterpret_cast<uintptr_t>(low);
}

}  // namespace

thread_local uintptr_t StackGuard::thread_limit_ = 0;

uintptr_t StackGuard::read_limit() {
  uintptr_t low = read_stack_low_bound();
  thread_limit_ = low == 0 ? 1 : low + kMarginBytes;
  return thread_limit_;
}

StackGuard::StackGuard() : exceeded_(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit()) {}

size_t StackGuard::remaining_bytes() {
  uintptr_t limit_address = limit();
  if (limit_address == 1) return SIZE_MAX;  // unknown bounds: never refuse
  uintptr_t low = limit_address - kMarginBytes;
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here > low ? here - low : 0;
}

}  // namespace rsc::js
