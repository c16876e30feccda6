#include "js/stack_guard.h"

#include <pthread.h>

#include <cstdint>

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

// Constant-initialised, so reading it costs no per-access initialisation
// check; filled on first use in each thread. The initial-exec model makes
// each read one instruction instead of a call to __tls_get_addr, which a
// shared library (the addon) would otherwise make on every guard; the few
// bytes fit the static TLS reserve that the loader keeps for libraries
// loaded later.
__attribute__((tls_model("initial-exec"))) thread_local uintptr_t cached_low_bound = 0;
__attribute__((tls_model("initial-exec"))) thread_local bool cached = false;

uintptr_t stack_low_bound() {
  if (!cached) {
    cached_low_bound = read_stack_low_bound();
    cached = true;
  }
  return cached_low_bound;
}

}  // namespace

size_t StackGuard::remaining_bytes() {
  uintptr_t low = stack_low_bound();
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  if (low == 0) return SIZE_MAX;  // unknown bounds: never refuse
  return here > low ? here - low : 0;
}

StackGuard::StackGuard() : exceeded_(remaining_bytes() < kMarginBytes) {}

}  // namespace rsc::js
