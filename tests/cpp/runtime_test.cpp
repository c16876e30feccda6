/*
 * Exercises the task runtime: where tasks run, how blocking work is kept off the workers, and what
 * waiters see when a task completes, fails or is cancelled. Small coroutines report through
 * pointers to the test's locals, so a test waits on their handles before it reads the results or
 * lets those locals go. Latches fix the order of events between threads, above all in the shutdown
 * tests, where a task must be queued, running or suspended at the moment the runtime goes away.
 * The last tests cover the shared runtime, whose life follows the count of attached environments.
 */
#include "addon/runtime.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "util/abnormal_failure.h"

namespace rsc::addon {
namespace {

using namespace std::chrono_literals;

// Sets its flag when destroyed: shows that a cancelled task's frame was released.
struct DestroyFlag {
  explicit DestroyFlag(std::atomic<bool>* destroyed) : destroyed(destroyed) {}
  ~DestroyFlag() { destroyed->store(true); }
  std::atomic<bool>* destroyed;
};

util::Task<void> store_thread_id(std::thread::id* where) {
  *where = std::this_thread::get_id();
  co_return;
}

// Holds a blocking thread until `release` opens, then raises `finished` after the task has
// resumed. An empty result counts as a failure through `value_or(false)`.
util::Task<void> wait_on_blocking(std::latch* release, std::atomic<int>* finished) {
  std::optional<bool> done = co_await run_blocking([release] {
    release->wait();
    return true;
  });
  EXPECT_TRUE(done.value_or(false));
  finished->fetch_add(1);
}

TEST(Runtime, SpawnsFromAForeignThreadAndRunsOnAWorker) {
  Runtime runtime(RuntimeOptions{.worker_threads = 2});
  std::thread::id ran_on;
  std::thread::id foreign;
  std::optional<JoinHandle> handle;
  std::thread spawner([&] {
    foreign = std::this_thread::get_id();
    handle = runtime.spawn(store_thread_id(&ran_on));
  });
  // The join orders the writes to `foreign` and `handle` before the reads below.
  spawner.join();
  EXPECT_EQ(handle->wait().end, TaskEnd::Completed);
  EXPECT_NE(ran_on, foreign);
  EXPECT_NE(ran_on, std::this_thread::get_id());
}

TEST(Runtime, BlockingWorkDoesNotOccupyWorkers) {
  constexpr size_t kWorkers = 2;
  Runtime runtime(RuntimeOptions{.worker_threads = kWorkers, .blocking_idle_timeout = 20ms});
  std::latch release(1);
  std::atomic<int> finished{0};
  std::vector<JoinHandle> blocked;
  // Three tasks for two workers: if a waiting task kept its worker, both would be taken and the
  // spawn below would not finish until the latch opens, which happens only after it.
  for (size_t i = 0; i < kWorkers + 1; ++i) blocked.push_back(runtime.spawn(wait_on_blocking(&release, &finished)));

  // All N+1 tasks are waiting on blocking threads, yet a worker is free.
  std::thread::id ran_on;
  EXPECT_EQ(runtime.spawn(store_thread_id(&ran_on)).wait().end, TaskEnd::Completed);
  EXPECT_EQ(finished.load(), 0);

  release.count_down();
  for (JoinHandle& handle : blocked) EXPECT_EQ(handle.wait().end, TaskEnd::Completed);
  EXPECT_EQ(finished.load(), static_cast<int>(kWorkers + 1));

  // Idle blocking threads end after the timeout; new work starts new ones.
  std::this_thread::sleep_for(100ms);
  // A latch of zero is open from the start, so this job ends as soon as it gets a thread. The
  // sleep before it is five times the 20 ms idle timeout.
  std::latch open(0);
  EXPECT_EQ(runtime.spawn(wait_on_blocking(&open, &finished)).wait().end, TaskEnd::Completed);
}

// Records the threads it runs on: before its blocking work, in it, and after it.
util::Task<void> record_threads(std::thread::id* before, std::thread::id* blocking, std::thread::id* after) {
  *before = std::this_thread::get_id();
  co_await run_blocking([blocking] {
    *blocking = std::this_thread::get_id();
    return true;
  });
  *after = std::this_thread::get_id();
}

TEST(Runtime, StartHereRunsOnTheCallerUntilTheTaskWaitsThenOnAWorker) {
  Runtime runtime(RuntimeOptions{.worker_threads = 2});
  std::thread::id before, blocking, after;
  // The first stretch, up to the co_await, runs inside `start_here` itself. Waiting on the handle
  // makes the three ids safe to read, as the task has written them by then.
  EXPECT_EQ(runtime.start_here(record_threads(&before, &blocking, &after)).wait().end, TaskEnd::Completed);
  EXPECT_EQ(before, std::this_thread::get_id());
  EXPECT_NE(blocking, std::this_thread::get_id());
  EXPECT_NE(after, std::this_thread::get_id());
  EXPECT_NE(after, blocking);  // neither the caller nor the blocking thread: a worker
}

// Counts down `all_running` and waits for the others: each of the tasks (or
// blocking jobs) meeting there must run on its own thread at the same time.
bool meet(std::latch* all_running) {
  all_running->count_down();
  // Polls with a deadline instead of blocking on the latch, so a runtime that runs the jobs one
  // after another gives a failed check after 5 s and not a hang.
  for (auto deadline = std::chrono::steady_clock::now() + 5s; !all_running->try_wait();) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

util::Task<void> meet_on_worker(std::latch* all_running, std::atomic<int>* met) {
  if (meet(all_running)) met->fetch_add(1);
  co_return;
}

util::Task<void> meet_on_blocking(std::latch* all_running, std::atomic<int>* met) {
  std::optional<bool> together = co_await run_blocking([all_running] { return meet(all_running); });
  if (together.value_or(false)) met->fetch_add(1);
}

// Work that arrives together is spread over idle threads whether they are
// spinning for work (just after the previous task), parked, or not started.
TEST(Runtime, WorkArrivingTogetherRunsAtOnce) {
  constexpr int kTogether = 3;
  Runtime runtime(RuntimeOptions{.worker_threads = kTogether});
  // Runs one task to warm the threads up, stays quiet for the given time, then spawns three tasks
  // that must meet. The warm-up raises `met` too, hence the 1 taken off the result: 4 counted
  // gives 3.
  auto meet_after_quiet_spell = [&](std::chrono::microseconds quiet, auto make_task) {
    std::atomic<int> met{0};
    std::latch open(0);
    runtime.spawn(wait_on_blocking(&open, &met)).wait();
    std::this_thread::sleep_for(quiet);
    std::latch all_running(kTogether);
    std::vector<JoinHandle> handles;
    for (int i = 0; i < kTogether; ++i) handles.push_back(runtime.spawn(make_task(&all_running, &met)));
    // The tasks hold pointers to `met` and `all_running`, so they must all end before this lambda
    // returns.
    for (JoinHandle& handle : handles) handle.wait();
    return met.load() - 1;
  };
  for (std::chrono::microseconds quiet : {0us, 20us, 100us, 1'000us, 20'000us}) {
    EXPECT_EQ(meet_after_quiet_spell(quiet, meet_on_worker), kTogether) << "workers, " << quiet.count() << " us";
    EXPECT_EQ(meet_after_quiet_spell(quiet, meet_on_blocking), kTogether) << "blocking, " << quiet.count() << " us";
  }
}

// The processor time the whole process has used.
std::chrono::nanoseconds process_cpu_time() {
  timespec now{};
  // This clock adds up the time of all threads in the process, so a thread spinning in the
  // background shows up in it.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Threads that wait for work may spin for a moment, but an idle runtime must
// leave the processors alone.
TEST(Runtime, AnIdleRuntimeUsesNoProcessorTime) {
  Runtime runtime(RuntimeOptions{.worker_threads = 4});
  std::vector<JoinHandle> handles;
  for (int i = 0; i < 20; ++i) {
    std::latch open(0);
    std::atomic<int> finished{0};
    handles.push_back(runtime.spawn(wait_on_blocking(&open, &finished)));
    // Waiting inside the loop keeps `open` and `finished` alive for as long as the task uses them.
    handles.back().wait();
  }
  // Gives threads that still spin after the last task time to park before the measurement starts.
  std::this_thread::sleep_for(20ms);
  std::chrono::nanoseconds before = process_cpu_time();
  std::this_thread::sleep_for(200ms);
  // One thread spinning through the 200 ms would use about 200 ms of processor time, ten times the
  // limit.
  EXPECT_LT(process_cpu_time() - before, 20ms);
}

util::Task<void> block_worker_until_shutdown(std::latch* started, std::latch* shutdown_started) {
  started->count_down();
  shutdown_started->wait();
  // The shutdown marks the runtime as stopping right after it starts.
  std::this_thread::sleep_for(200ms);
  co_return;
}

// The flag is a parameter, so the frame owns it even before the body starts.
util::Task<void> record_run(std::atomic<bool>* ran, std::unique_ptr<DestroyFlag> /*flag*/) {
  ran->store(true);
  co_return;
}

util::Task<void> continue_after_blocking(std::latch* entered, std::latch* shutdown_started,
                                         std::atomic<bool>* continued, std::atomic<bool>* destroyed) {
  // Lives in the coroutine frame, so it is set both when the body ends and when a suspended frame
  // is destroyed. `continued` tells the two apart.
  DestroyFlag flag{destroyed};
  co_await run_blocking([entered, shutdown_started] {
    entered->count_down();
    // Holds the job past the start of the shutdown, so its result arrives when the runtime is
    // already stopping and the task must not be resumed.
    shutdown_started->wait();
    std::this_thread::sleep_for(200ms);
    return 0;
  });
  continued->store(true);
}

// The assignment happens only if the await resumes, so a cancelled watcher leaves `seen` as it
// was.
util::Task<void> watch(JoinHandle watched, TaskOutcome* seen) { *seen = co_await watched; }

TEST(Runtime, ShutdownCancelsWhatHasNotEnded) {
  // A single worker makes the order certain: once `running` holds it, `queued` cannot start.
  auto runtime = std::make_unique<Runtime>(RuntimeOptions{.worker_threads = 1});
  std::latch shutdown_started(1);
  std::atomic<bool> queued_ran{false}, queued_destroyed{false};
  std::atomic<bool> suspended_continued{false}, suspended_destroyed{false};

  std::latch entered(1);
  JoinHandle suspended =
      runtime->spawn(continue_after_blocking(&entered, &shutdown_started, &suspended_continued, &suspended_destroyed));
  // From here on `suspended` has started its blocking job, so it is past the point of being merely
  // queued.
  entered.wait();
  // With one worker, the watcher is waiting for `suspended` before `running` takes the worker.
  TaskOutcome seen_by_watcher{TaskEnd::Completed, "", false};
  JoinHandle watcher = runtime->spawn(watch(suspended, &seen_by_watcher));
  std::latch running_started(1);
  JoinHandle running = runtime->spawn(block_worker_until_shutdown(&running_started, &shutdown_started));
  running_started.wait();
  JoinHandle queued = runtime->spawn(record_run(&queued_ran, std::make_unique<DestroyFlag>(&queued_destroyed)));

  std::thread stopper([&] {
    // Opened before the runtime is destroyed, because `running` sits on the worker waiting for
    // this latch and could not end otherwise.
    shutdown_started.count_down();
    runtime.reset();
  });
  stopper.join();

  // The handles still give their outcomes after the runtime is gone. A task already on the worker
  // runs to its end; the queued and the suspended one are cancelled and their frames released.
  EXPECT_EQ(running.wait().end, TaskEnd::Completed);
  EXPECT_EQ(queued.wait().end, TaskEnd::Cancelled);
  EXPECT_FALSE(queued_ran.load());
  EXPECT_TRUE(queued_destroyed.load());
  EXPECT_EQ(suspended.wait().end, TaskEnd::Cancelled);
  EXPECT_FALSE(suspended_continued.load());
  EXPECT_TRUE(suspended_destroyed.load());
  // Cancelling `suspended` cancels its watcher in turn, without a deadlock.
  EXPECT_EQ(watcher.wait().end, TaskEnd::Cancelled);
  EXPECT_EQ(seen_by_watcher.end, TaskEnd::Completed);  // never assigned
}

util::Task<int> fail_with_fixed_text() {
  util::raise_abnormal_failure("a fixed text");
  // Not reached, but it makes this function a coroutine, so the failure is raised in the task's
  // body and not by a plain call.
  co_return 1;
}

util::Task<void> await_failing_task() {
  // Awaiting a task directly passes its failure on: this task fails in turn with the same message
  // and fixed-text mark.
  int value = co_await fail_with_fixed_text();
  (void)value;
}

util::Task<void> fail_with_formatted_text(int number) {
  util::raise_abnormal_failure("formatted " + std::to_string(number));
  co_return;
}

util::Task<void> throw_standard_exception() {
  throw std::runtime_error("plain exception");
  co_return;
}

TEST(Runtime, AbnormalFailuresCarryTheirPayloadAndAreReported) {
  Runtime runtime(RuntimeOptions{.worker_threads = 2});

  testing::internal::CaptureStderr();
  TaskOutcome fixed = runtime.spawn(await_failing_task()).wait();
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fixed.end, TaskEnd::Failed);
  EXPECT_EQ(fixed.failure_message, "a fixed text");
  EXPECT_TRUE(fixed.failure_is_fixed_text);
  // The report names the source file where the failure was raised, then the text.
  EXPECT_NE(report.find("runtime_test.cpp:"), std::string::npos) << report;
  EXPECT_NE(report.find(": a fixed text\n"), std::string::npos) << report;
  // The first newline is also the last character, so the report is a single line.
  EXPECT_EQ(report.find('\n'), report.size() - 1) << "one line: " << report;

  testing::internal::CaptureStderr();
  TaskOutcome formatted = runtime.spawn(fail_with_formatted_text(7)).wait();
  // An ordinary exception ends the task the same way, with its `what()` text as the message, and
  // does not count as fixed text.
  TaskOutcome standard = runtime.spawn(throw_standard_exception()).wait();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(formatted.end, TaskEnd::Failed);
  EXPECT_EQ(formatted.failure_message, "formatted 7");
  EXPECT_FALSE(formatted.failure_is_fixed_text);
  EXPECT_EQ(standard.end, TaskEnd::Failed);
  EXPECT_EQ(standard.failure_message, "plain exception");
  EXPECT_FALSE(standard.failure_is_fixed_text);

  // A task can await another's end; the runtime goes on after failures.
  testing::internal::CaptureStderr();
  TaskOutcome watched;
  JoinHandle failing = runtime.spawn(fail_with_formatted_text(8));
  // Awaiting a handle, unlike awaiting the task itself, yields the outcome as a value, so the
  // watcher completes although the watched task failed.
  EXPECT_EQ(runtime.spawn(watch(failing, &watched)).wait().end, TaskEnd::Completed);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(watched.end, TaskEnd::Failed);
  EXPECT_EQ(watched.failure_message, "formatted 8");
}

util::Task<void> failing_blocking_work(std::optional<int>* result) {
  *result = co_await run_blocking([]() -> int { throw std::runtime_error("blocking work broke"); });
}

util::Task<void> read_file(std::string path, util::FileReadResult* result) {
  *result = co_await read_file_on_blocking_pool(std::move(path));
}

TEST(Runtime, BlockingWorkThatFailsYieldsNothing) {
  Runtime runtime(RuntimeOptions{.worker_threads = 1});
  // Starts with a value, so an empty optional afterwards proves that the task assigned it. The
  // exception goes to stderr and the awaiting task still completes.
  std::optional<int> result = 5;
  testing::internal::CaptureStderr();
  EXPECT_EQ(runtime.spawn(failing_blocking_work(&result)).wait().end, TaskEnd::Completed);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(result.has_value());
  EXPECT_NE(report.find("blocking work broke"), std::string::npos) << report;

  util::FileReadResult read;
  // A missing file is a result and not a task failure: the task completes and the variant holds
  // the error.
  EXPECT_EQ(runtime.spawn(read_file("/nonexistent/file.js", &read)).wait().end, TaskEnd::Completed);
  ASSERT_TRUE(std::holds_alternative<util::FileReadError>(read));
  EXPECT_EQ(std::get<util::FileReadError>(read).text, "No such file or directory (os error 2)");
}

TEST(SharedRuntime, LivesFromTheFirstAttachToTheLastDetach) {
  std::thread::id ran_on;
  shared_runtime::attach_environment();
  // Two attaches need two detaches: after the first one the count is still 1 and the same call to
  // spawn must complete.
  shared_runtime::attach_environment();
  EXPECT_EQ(shared_runtime::spawn(store_thread_id(&ran_on)).wait().end, TaskEnd::Completed);
  shared_runtime::detach_environment();
  EXPECT_EQ(shared_runtime::spawn(store_thread_id(&ran_on)).wait().end, TaskEnd::Completed);
  shared_runtime::detach_environment();

  // No environment: nothing runs.
  EXPECT_EQ(shared_runtime::spawn(store_thread_id(&ran_on)).wait().end, TaskEnd::Cancelled);

  // A later environment gets a new runtime.
  shared_runtime::attach_environment();
  EXPECT_EQ(shared_runtime::spawn(store_thread_id(&ran_on)).wait().end, TaskEnd::Completed);
  shared_runtime::detach_environment();
}

TEST(SharedRuntime, DetachingTheLastEnvironmentCancelsWaitingTasks) {
  shared_runtime::attach_environment();
  std::latch entered(1);
  std::latch shutdown_started(1);
  std::atomic<bool> continued{false}, destroyed{false};
  JoinHandle suspended =
      shared_runtime::spawn(continue_after_blocking(&entered, &shutdown_started, &continued, &destroyed));
  entered.wait();
  std::thread detacher([&] {
    // The latch opens first, so the blocking job can end while the last detach shuts the runtime
    // down.
    shutdown_started.count_down();
    shared_runtime::detach_environment();
  });
  detacher.join();
  EXPECT_EQ(suspended.wait().end, TaskEnd::Cancelled);
  EXPECT_FALSE(continued.load());
  EXPECT_TRUE(destroyed.load());
}

}  // namespace
}  // namespace rsc::addon
