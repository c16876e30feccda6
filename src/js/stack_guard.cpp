#include "js/stack_guard.h"

#include <pthread.h>
#if defined(__FreeBSD__) || defined(__DragonFly__) || defined(__OpenBSD__)
#include <pthread_np.h>
#endif
#if defined(__OpenBSD__)
#include <signal.h>  // stack_t
#endif

namespace rsc::js {

namespace {

struct StackBounds {
  uintptr_t low = 0;  // 0 when the bounds cannot be read
  size_t size = 0;
};

// This thread's stack (stacks grow down on every platform we build for).
#if defined(__APPLE__)
StackBounds read_stack_bounds() {
  pthread_t self = pthread_self();
  auto high = reinterpret_cast<uintptr_t>(pthread_get_stackaddr_np(self));  // the top of the stack
  size_t size = pthread_get_stacksize_np(self);
  if (high == 0 || size == 0 || size > high) return {};
  return {high - size, size};
}
#elif defined(__OpenBSD__)
StackBounds read_stack_bounds() {
  stack_t stack;
  if (pthread_stackseg_np(pthread_self(), &stack) != 0) return {};
  auto high = reinterpret_cast<uintptr_t>(stack.ss_sp);  // the top of the stack
  if (high == 0 || stack.ss_size == 0 || stack.ss_size > high) return {};
  return {high - stack.ss_size, stack.ss_size};
}
#else
StackBounds read_stack_bounds() {
  pthread_attr_t attributes;
#if defined(__FreeBSD__) || defined(__DragonFly__)
  // FreeBSD fills an initialised attribute object rather than creating one.
  pthread_attr_init(&attributes);
  if (pthread_attr_get_np(pthread_self(), &attributes) != 0) {
    pthread_attr_destroy(&attributes);
    return {};
  }
#else
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
#endif
  void* low = nullptr;
  size_t size = 0;
  int status = pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  if (status != 0) return {};
  return {reinterpret_cast<uintptr_t>(low), size};
}
#endif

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

}  // namespace rsc::js
