/*
 * Worker threads share one Pool and each draws the next index from its atomic counter until the
 * count is used up, so slow jobs don't hold up the others.
 */
#include "parallel.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace rsc::conformance {

namespace {

struct Pool {
  size_t count;
  const std::function<void(size_t)>* job;
  std::atomic<size_t> next{0};
};

void* work(void* argument) {
  Pool& pool = *static_cast<Pool*>(argument);
  // The atomic increment hands each index to one thread only. Jobs run concurrently and in no
  // fixed order of completion.
  for (size_t index = pool.next++; index < pool.count; index = pool.next++) (*pool.job)(index);
  return nullptr;
}

}  // namespace

void run_parallel(size_t count, unsigned thread_count, const std::function<void(size_t)>& job) {
  Pool pool{count, &job};
  if (thread_count == 0) thread_count = 1;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kWorkerStackBytes);
  std::vector<pthread_t> threads(thread_count);
  for (pthread_t& thread : threads) {
    if (pthread_create(&thread, &attributes, work, &pool) != 0) {
      std::perror("conformance: cannot start a worker thread");
      std::exit(2);
    }
  }
  pthread_attr_destroy(&attributes);
  // The pool lives on this stack frame, so every worker must end before returning.
  for (pthread_t thread : threads) pthread_join(thread, nullptr);
}

}  // namespace rsc::conformance
