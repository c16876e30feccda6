#pragma once
// The background runtime: a fixed pool of worker threads that run tasks
// (util::Task<void> chains) and a growing pool of blocking threads for work
// that waits on the system, such as reading a file. A task that awaits
// blocking work gives its worker back and goes on, on some worker, once the
// work is done. No Node-API here: the JavaScript side is in async_call.*.
//
// Every suspended task is held by exactly one owner: the worker queue, a
// blocking job, or the list of tasks awaiting another task's end. Shutting
// the runtime down destroys what those owners still hold; that is how a task
// is cancelled, and a cancelled task's destructors run but its code does not.

#include <chrono>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "util/file_read.h"
#include "util/task.h"

namespace rsc::addon {

enum class TaskEnd { Completed, Failed, Cancelled };

struct TaskOutcome {
  TaskEnd end = TaskEnd::Cancelled;
  // Only for Failed: the failure's message, and whether it is a fixed text.
  std::string failure_message;
  bool failure_is_fixed_text = false;
};

// Reports on standard error the exception that ended a task (or a blocking
// job), naming `what_failed` and the place it was raised, and describes it.
TaskOutcome report_failure(std::exception_ptr failure, const char* what_failed);

class Scheduler;
struct JoinState;

// How a suspended task goes on: the coroutine to resume, and the outermost
// coroutine of its chain, which is what is destroyed if the task is cancelled.
struct Continuation {
  Scheduler* scheduler = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> resume_point;
};

// The end of a spawned task. Dropping the handle detaches the task.
class JoinHandle {
 public:
  explicit JoinHandle(std::shared_ptr<JoinState> state) : state_(std::move(state)) {}

  // Blocks the calling thread until the task has ended. Never call it on a
  // worker: awaiting the handle (co_await) suspends a task instead.
  TaskOutcome wait() const;

  bool await_ready() const;
  bool await_suspend(std::coroutine_handle<> awaiting) const;
  TaskOutcome await_resume() const;

 private:
  std::shared_ptr<JoinState> state_;
};

// The processors this process may run on (its affinity mask), at least 1.
size_t available_processors();

struct RuntimeOptions {
  size_t worker_threads = available_processors();
  // The blocking work is whole-file reads, mostly from the page cache. With
  // thousands of calls at once a pool that grows to hundreds of threads
  // spends more on starting and waking them than the reads take: 16 threads
  // made a batch of 3,207 modules 40 % faster than 512.
  size_t max_blocking_threads = 16;
  std::chrono::milliseconds blocking_idle_timeout{10'000};
};

class BlockingPool;

class Runtime {
 public:
  // Starts the worker threads; throws std::system_error if one cannot start.
  explicit Runtime(RuntimeOptions options = {});
  // Cancels the tasks that have not ended and joins every thread.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Queues `task` to start on a worker. Callable from any thread. A task that
  // fails abnormally is reported on standard error; the runtime goes on.
  JoinHandle spawn(util::Task<void> task);

  // Like spawn, but the task runs on the calling thread until it first waits,
  // and on the workers from then on. For a task that waits before any heavy
  // work, such as a request whose first step hands its file read to the
  // blocking pool: that saves the hand-over to a worker that would only pass
  // the read on (a wake-up of some 20 microseconds, on a call of 200).
  JoinHandle start_here(util::Task<void> task);

 private:
  JoinHandle start(util::Task<void> task, bool on_this_thread);

  std::unique_ptr<BlockingPool> blocking_;
  std::unique_ptr<Scheduler> scheduler_;
};

// Hands `job` to the blocking pool of the runtime whose worker runs the
// awaiting task; the task goes on once the job has run. Throws an abnormal
// failure when called outside a worker or when no thread can be started.
void submit_blocking(std::coroutine_handle<> awaiting, std::function<void()> job);

// co_await run_blocking(work) runs `work` on the blocking pool and yields its
// result, or nothing if it failed abnormally (which is reported on standard error).
template <class Work>
auto run_blocking(Work work) {
  using Value = decltype(work());
  struct Awaiter {
    Work work;
    std::optional<Value> result;

    bool await_ready() const noexcept { return false; }
    // The job may finish and resume the task on another worker before this
    // returns, so nothing here touches the awaiter after the hand-over.
    void await_suspend(std::coroutine_handle<> awaiting) {
      submit_blocking(awaiting, [this] { result.emplace(work()); });
    }
    std::optional<Value> await_resume() { return std::move(result); }
  };
  return Awaiter{std::move(work), std::nullopt};
}

// The runtime's whole-file read (util::AsyncFileReader): util::read_whole_file
// on the blocking pool; "background task failed" if that read cannot end.
util::Task<util::FileReadResult> read_file_on_blocking_pool(std::string path);

// The process-wide runtime shared by every environment that loaded the module,
// in a slot guarded by a reader-writer lock.
namespace shared_runtime {

// Counts one more environment; builds the runtime if the slot is empty.
// Throws std::system_error if the runtime cannot be built.
void attach_environment();
// Counts one environment less; the last one drops the runtime, under the write lock.
void detach_environment();
// Spawns on the shared runtime (read lock held while spawning). With no
// runtime in the slot the task is dropped and the handle reports Cancelled.
JoinHandle spawn(util::Task<void> task);
// Runtime::start_here on the shared runtime, in the same way.
JoinHandle start_here(util::Task<void> task);

}  // namespace shared_runtime

}  // namespace rsc::addon
