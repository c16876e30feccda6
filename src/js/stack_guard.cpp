#include "js/stack_guard.h"

#include <pthread.h>

namespace rsc::js {

namespace {

struct StackBounds {
  uintptr_t low = 0;  // 0 when the bounds cannot be read
  size_t size = 0;
};

// This thread's stack (stacks grow down on every platform we build for).
StackBounds read_stack_bounds() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
  void* low = nullptr;
  size_t size = 0;
  int status = pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  if (status != 0) return {};
  return {reinterpret_cast<uintptr_t>(low), size};
}

}  // namespace

thread_local uintptr_t StackGuard::thread_limit_ = 0;
thread_local uintptr_t StackGuard::thread_parser_limit_ = 0;

uintptr_t StackGuard::read_limit() {
  StackBounds bounds = read_stack_bounds();
  if (bounds.low == 0) {
    thread_limit_ = thread_parser_limit_ = 1;
    return thread_limit_;
  }
  thread_limit_ = bounds.low + kMarginBytes;
  thread_parser_limit_ = thread_limit_ + (bounds.size > kMarginBytes ? (bounds.size - kMarginBytes) / 8 : 0);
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
