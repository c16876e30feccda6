#include "addon/runtime.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "util/abnormal_failure.h"
#include "util/write_whole.h"

namespace rsc::addon {
namespace {

// Transforms run deep recursions on workers; the parser's depth guard measures
// the real stack, so any size is safe, and this one leaves room for deep code.
constexpr size_t kWorkerStackSize = 8 * 1024 * 1024;
constexpr size_t kBlockingStackSize = 2 * 1024 * 1024;

// A joinable thread with an explicit stack size (std::thread has no way to set one).
class Thread {
 public:
  Thread(size_t stack_size, std::function<void()> body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    auto* owned_body = new std::function<void()>(std::move(body));
    int error = pthread_create(&id_, &attributes, &Thread::run, owned_body);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
      delete owned_body;
      throw std::system_error(error, std::system_category(), "pthread_create");
    }
  }
  Thread(Thread&& other) noexcept : id_(other.id_), joinable_(std::exchange(other.joinable_, false)) {}
  Thread& operator=(Thread&&) = delete;
  ~Thread() { join(); }

  void join() {
    if (joinable_) pthread_join(id_, nullptr);
    joinable_ = false;
  }

 private:
  static void* run(void* owned_body) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(owned_body));
    (*body)();
    return nullptr;
  }

  pthread_t id_{};
  bool joinable_ = true;
};

// One write, so reports from concurrent tasks do not interleave within a line.
void write_to_stderr(const std::string& text) { util::write_whole(STDERR_FILENO, text); }

// Waking a parked thread costs tens of microseconds on a virtual machine, and
// a processor that went idle starts the next transform with cold caches. A
// thread that has just finished its work therefore spins for a while before it
// parks: 200 us covers the time from one call's end to the next one's read and
// transform when JavaScript awaits small modules one after another. One
// spinner per pool is enough to take the next job; more would only burn
// processors, and nothing spins once the runtime has been idle that long.
constexpr auto kSpinBeforeParking = std::chrono::microseconds(200);
constexpr size_t kMaxSpinningThreads = 1;

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until `ready` holds or kSpinBeforeParking has passed. It yields every
// few microseconds: the thread this one has just woken may have been queued on
// this processor, and would otherwise wait for the whole spin.
template <class Ready>
void spin_until(Ready ready) {
  auto deadline = std::chrono::steady_clock::now() + kSpinBeforeParking;
  for (int round = 1;; ++round) {
    for (int i = 0; i < 16; ++i) {
      if (ready()) return;
      cpu_relax();
    }
    if (std::chrono::steady_clock::now() >= deadline) return;
    if (round % 8 == 0) sched_yield();
  }
}

// A pool's thread that found no work: unless another thread of the pool
// already spins, it spins with the pool's lock released until `queued` shows
// work or the spin ends, and holds the lock again on return. `spinning` is the
// pool's count of spinning threads, guarded by that lock.
void spin_for_work(std::unique_lock<std::mutex>& lock, size_t& spinning, const std::atomic<size_t>& queued) {
  if (spinning >= kMaxSpinningThreads) return;
  ++spinning;
  lock.unlock();
  spin_until([&queued] { return queued.load(std::memory_order_relaxed) != 0; });
  lock.lock();
  --spinning;
}

// What a worker thread knows about itself, for code running in a task.
struct WorkerContext {
  Scheduler* scheduler = nullptr;
  BlockingPool* blocking = nullptr;
  std::coroutine_handle<> root;  // outermost coroutine of the task being resumed
};
thread_local WorkerContext current_worker;

}  // namespace

struct JoinState {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<TaskOutcome> outcome;
  std::vector<Continuation> awaiting;

  void finish(TaskOutcome result);
};

class Scheduler {
 public:
  Scheduler(size_t worker_count, BlockingPool* blocking) : blocking_(blocking) {
    try {
      for (size_t i = 0; i < worker_count; ++i) workers_.emplace_back(kWorkerStackSize, [this] { run_worker(); });
    } catch (...) {
      stop();
      throw;
    }
  }

  // Queues the continuation; once stopped, cancels its task instead.
  void schedule(Continuation next) {
    bool queued = false;
    bool wake_parked = false;
    {
      std::lock_guard lock(mutex_);
      if (!stopping_) {
        queue_.push_back(next);
        queued_.store(queue_.size(), std::memory_order_relaxed);
        queued = true;
        wake_parked = queue_.size() > spinning_;
      }
    }
    // Both outside the lock: cancelling may schedule the tasks that await
    // this one, and a woken worker need not wait for the lock at once.
    if (!queued) {
      next.root.destroy();
      return;
    }
    if (wake_parked) work_available_.notify_one();
  }

  // Lets running steps end, joins the workers, then cancels what is queued.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_available_.notify_all();
    for (Thread& worker : workers_) worker.join();
    std::deque<Continuation> cancelled;
    {
      std::lock_guard lock(mutex_);
      cancelled.swap(queue_);
    }
    for (Continuation& task : cancelled) task.root.destroy();
  }

 private:
  void run_worker() {
    current_worker = {this, blocking_, {}};
    Continuation next;
    while (take_next(next)) {
      current_worker.root = next.root;
      next.resume_point.resume();
    }
  }

  // Waits for the next continuation, spinning for a while before parking;
  // false once the scheduler stops.
  bool take_next(Continuation& next) {
    std::unique_lock lock(mutex_);
    if (queue_.empty() && !stopping_) spin_for_work(lock, spinning_, queued_);
    work_available_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return false;
    next = queue_.front();
    queue_.pop_front();
    queued_.store(queue_.size(), std::memory_order_relaxed);
    return true;
  }

  BlockingPool* blocking_;
  std::mutex mutex_;
  std::condition_variable work_available_;
  std::deque<Continuation> queue_;
  std::atomic<size_t> queued_{0};  // queue_.size(), for spinning workers to watch without the lock
  size_t spinning_ = 0;            // workers spinning for work; each takes one queued continuation
  bool stopping_ = false;
  std::vector<Thread> workers_;
};

class BlockingPool {
 public:
  BlockingPool(size_t max_threads, std::chrono::milliseconds idle_timeout)
      : max_threads_(max_threads), idle_timeout_(idle_timeout) {}

  // Queues the job and starts a thread for it if none is idle.
  void submit(std::function<void()> work, Continuation then) {
    std::vector<Thread> exited;
    bool wake_parked = false;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(work), then});
      queued_.store(queue_.size(), std::memory_order_relaxed);
      // Spinning threads take the first queued jobs, parked ones the next,
      // and a new thread the one beyond those.
      size_t idle = spinning_ + parked_;
      if (queue_.size() > spinning_ && queue_.size() <= idle) {
        wake_parked = true;
      } else if (queue_.size() > idle && threads_.size() < max_threads_) {
        uint64_t id = next_thread_id_++;
        try {
          threads_.emplace(id, Thread(kBlockingStackSize, [this, id] { run_thread(id); }));
        } catch (const std::system_error& error) {
          queue_.pop_back();
          queued_.store(queue_.size(), std::memory_order_relaxed);
          util::raise_abnormal_failure("failed to start a thread for blocking work: " + std::string(error.what()));
        }
      }
      exited.swap(exited_);
    }
    // Outside the lock, so the woken thread does not wait for it at once.
    if (wake_parked) job_available_.notify_one();
    // `exited` joins the threads that ended for idleness, outside the lock.
  }

  // Lets running jobs end, joins every thread, then cancels what is queued.
  void stop() {
    std::map<uint64_t, Thread> running;
    std::vector<Thread> exited;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      running.swap(threads_);
      exited.swap(exited_);
    }
    job_available_.notify_all();
    running.clear();
    exited.clear();
    std::deque<Job> cancelled;
    {
      std::lock_guard lock(mutex_);
      cancelled.swap(queue_);
    }
    for (Job& job : cancelled) job.then.root.destroy();
  }

 private:
  struct Job {
    std::function<void()> work;
    Continuation then;
  };

  void run_thread(uint64_t id) {
    for (;;) {
      std::unique_lock lock(mutex_);
      if (queue_.empty() && !stopping_) spin_for_work(lock, spinning_, queued_);
      ++parked_;
      bool has_job = job_available_.wait_for(lock, idle_timeout_, [this] { return stopping_ || !queue_.empty(); });
      --parked_;
      if (stopping_) return;
      if (!has_job) {
        // Idle too long: hand our own thread object over to be joined, and end.
        exited_.push_back(std::move(threads_.extract(id).mapped()));
        return;
      }
      Job job = std::move(queue_.front());
      queue_.pop_front();
      queued_.store(queue_.size(), std::memory_order_relaxed);
      lock.unlock();
      try {
        job.work();
      } catch (...) {
        report_failure(std::current_exception(), "blocking work");
      }
      job.then.scheduler->schedule(job.then);
    }
  }

  const size_t max_threads_;
  const std::chrono::milliseconds idle_timeout_;
  std::mutex mutex_;
  std::condition_variable job_available_;
  std::deque<Job> queue_;
  std::atomic<size_t> queued_{0};  // queue_.size(), for spinning threads to watch without the lock
  size_t spinning_ = 0;            // threads spinning for a job; each takes one queued job
  size_t parked_ = 0;              // threads waiting on job_available_
  bool stopping_ = false;
  uint64_t next_thread_id_ = 0;
  std::map<uint64_t, Thread> threads_;
  std::vector<Thread> exited_;
};

void JoinState::finish(TaskOutcome result) {
  std::vector<Continuation> to_resume;
  {
    std::lock_guard lock(mutex);
    outcome = std::move(result);
    to_resume.swap(awaiting);
  }
  ended.notify_all();
  for (Continuation& next : to_resume) next.scheduler->schedule(next);
}

TaskOutcome JoinHandle::wait() const {
  std::unique_lock lock(state_->mutex);
  state_->ended.wait(lock, [this] { return state_->outcome.has_value(); });
  return *state_->outcome;
}

bool JoinHandle::await_ready() const {
  std::lock_guard lock(state_->mutex);
  return state_->outcome.has_value();
}

bool JoinHandle::await_suspend(std::coroutine_handle<> awaiting) const {
  if (!current_worker.scheduler) util::raise_abnormal_failure("a join handle was awaited outside a runtime worker");
  std::lock_guard lock(state_->mutex);
  if (state_->outcome) return false;  // ended meanwhile: go on at once
  state_->awaiting.push_back({current_worker.scheduler, current_worker.root, awaiting});
  return true;
}

TaskOutcome JoinHandle::await_resume() const {
  std::lock_guard lock(state_->mutex);
  return *state_->outcome;
}

namespace {

// The outermost coroutine of a spawned task. It ends the task: its promise
// reports how when it is destroyed, which is also what cancelling it does.
struct RootTask {
  struct promise_type {
    std::shared_ptr<JoinState> join;
    TaskOutcome outcome;  // Cancelled unless the task runs to its end

    RootTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_void() { outcome.end = TaskEnd::Completed; }
    void unhandled_exception() noexcept { outcome = report_failure(std::current_exception(), "background task"); }
    ~promise_type() {
      if (join) join->finish(std::move(outcome));
    }
  };

  std::coroutine_handle<promise_type> handle;
};

RootTask drive(util::Task<void> task) { co_await task; }

}  // namespace

TaskOutcome report_failure(std::exception_ptr failure, const char* what_failed) {
  TaskOutcome outcome{TaskEnd::Failed, "", false};
  std::string place;
  try {
    std::rethrow_exception(failure);
  } catch (const util::AbnormalFailure& abnormal) {
    outcome.failure_message = abnormal.message();
    outcome.failure_is_fixed_text = abnormal.is_fixed_text();
    place = " at " + std::string(abnormal.where().file) + ":" + std::to_string(abnormal.where().line);
  } catch (const std::exception& exception) {
    outcome.failure_message = exception.what();
  } catch (...) {
    outcome.failure_message = "unknown exception";
  }
  write_to_stderr(std::string("rsc-boundary: ") + what_failed + " failed abnormally" + place + ": " +
                  outcome.failure_message + "\n");
  return outcome;
}

size_t available_processors() {
#ifdef __linux__
  // The processors this process may run on (taskset, container limits), not all of the machine's.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

Runtime::Runtime(RuntimeOptions options)
    : blocking_(std::make_unique<BlockingPool>(options.max_blocking_threads, options.blocking_idle_timeout)),
      scheduler_(std::make_unique<Scheduler>(std::max<size_t>(options.worker_threads, 1), blocking_.get())) {}

Runtime::~Runtime() {
  // Workers first: after that nothing submits blocking work, and blocking jobs
  // that end meanwhile find the scheduler stopped and cancel their tasks.
  scheduler_->stop();
  blocking_->stop();
}

JoinHandle Runtime::spawn(util::Task<void> task) { return start(std::move(task), false); }

JoinHandle Runtime::start_here(util::Task<void> task) { return start(std::move(task), true); }

JoinHandle Runtime::start(util::Task<void> task, bool on_this_thread) {
  auto state = std::make_shared<JoinState>();
  RootTask root = drive(std::move(task));
  root.handle.promise().join = state;
  if (!on_this_thread) {
    scheduler_->schedule({scheduler_.get(), root.handle, root.handle});
    return JoinHandle(std::move(state));
  }
  // While it runs here the task sees this runtime as its worker's, so that
  // what it waits on hands it to this runtime. Once it waits it may go on on a
  // worker at once, so nothing here touches it after the resume returns.
  WorkerContext caller = std::exchange(current_worker, {scheduler_.get(), blocking_.get(), root.handle});
  root.handle.resume();
  current_worker = caller;
  return JoinHandle(std::move(state));
}

void submit_blocking(std::coroutine_handle<> awaiting, std::function<void()> job) {
  if (!current_worker.blocking) util::raise_abnormal_failure("blocking work was requested outside a runtime worker");
  current_worker.blocking->submit(std::move(job), {current_worker.scheduler, current_worker.root, awaiting});
}

util::Task<util::FileReadResult> read_file_on_blocking_pool(std::string path) {
  std::optional<util::FileReadResult> read = co_await run_blocking([&path] { return util::read_whole_file(path); });
  if (!read) co_return util::FileReadError{"background task failed"};
  co_return std::move(*read);
}

namespace shared_runtime {
namespace {

struct Slot {
  std::shared_mutex lock;
  std::unique_ptr<Runtime> runtime;
  size_t environment_count = 0;  // changed under the write lock only
};

// Never destroyed: at process exit the threads simply end with the process,
// instead of being joined while Node.js is being torn down around them.
Slot& slot() {
  static Slot* const instance = new Slot;
  return *instance;
}

}  // namespace

void attach_environment() {
  Slot& shared = slot();
  std::unique_lock lock(shared.lock);
  if (!shared.runtime) shared.runtime = std::make_unique<Runtime>();
  ++shared.environment_count;
}

void detach_environment() {
  Slot& shared = slot();
  std::unique_lock lock(shared.lock);
  if (shared.environment_count == 0 || --shared.environment_count > 0) return;
  // Dropped while the write lock is held: a registration or a spawn that comes
  // meanwhile waits for the shutdown and then finds the slot empty.
  shared.runtime.reset();
}

namespace {

JoinHandle start(util::Task<void> task, bool on_this_thread) {
  Slot& shared = slot();
  std::shared_lock lock(shared.lock);
  if (shared.runtime) {
    return on_this_thread ? shared.runtime->start_here(std::move(task)) : shared.runtime->spawn(std::move(task));
  }
  auto state = std::make_shared<JoinState>();
  state->outcome = TaskOutcome{};
  return JoinHandle(std::move(state));
}

}  // namespace

JoinHandle spawn(util::Task<void> task) { return start(std::move(task), false); }

JoinHandle start_here(util::Task<void> task) { return start(std::move(task), true); }

}  // namespace shared_runtime

}  // namespace rsc::addon
