#pragma once
// Task<T>: a coroutine that starts when it is awaited and yields a T, or
// rethrows the exception that ended it. A task awaiting another hands its
// thread over by symmetric transfer, and the finished task hands it back, so a
// chain of awaits grows no stack. The runtime (addon/runtime.h) starts the
// outermost task of a chain. A Task owns its coroutine frame.
//
//   Task<int> answer() { co_return 42; }
//   Task<void> caller() { int value = co_await answer(); ... }

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace rsc::util {

namespace task_detail {

// Resumes the task that awaited the finished one, if any.
struct ResumeAwaiting {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> finished) const noexcept {
    std::coroutine_handle<> awaiting = finished.promise().awaiting;
    return awaiting ? awaiting : std::noop_coroutine();
  }
  void await_resume() const noexcept {}
};

struct PromiseBase {
  std::coroutine_handle<> awaiting;
  std::exception_ptr failure;

  std::suspend_always initial_suspend() const noexcept { return {}; }
  ResumeAwaiting final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { failure = std::current_exception(); }
  void rethrow_failure() const {
    if (failure) std::rethrow_exception(failure);
  }
};

template <class T>
struct ValuePromise : PromiseBase {
  std::optional<T> value;

  void return_value(T result) { value.emplace(std::move(result)); }
  T take() {
    rethrow_failure();
    return std::move(*value);
  }
};

template <>
struct ValuePromise<void> : PromiseBase {
  void return_void() const noexcept {}
  void take() const { rethrow_failure(); }
};

}  // namespace task_detail

template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type : task_detail::ValuePromise<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().awaiting = awaiting;
    return handle_;
  }
  T await_resume() { return handle_.promise().take(); }

 private:
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

}  // namespace rsc::util
