#pragma once
// Runs a job over the indices 0..count-1 on a pool of threads, each with an
// explicit stack, so the depth the parser allows does not depend on the
// platform's default thread stack.

#include <cstddef>
#include <functional>

namespace rsc::conformance {

inline constexpr size_t kWorkerStackBytes = 8 * 1024 * 1024;

void run_parallel(size_t count, unsigned thread_count, const std::function<void(size_t)>& job);

}  // namespace rsc::conformance
