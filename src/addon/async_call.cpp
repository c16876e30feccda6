#include "addon/async_call.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "addon/error.h"
#include "addon/result_text.h"
#include "addon/runtime.h"

namespace rsc::addon {
namespace {

using Outcome = Result<std::unique_ptr<AsyncValue>>;

// A call whose body has ended, waiting for the JavaScript thread to settle it.
struct Completion {
  napi_deferred deferred;
  Outcome outcome;
};

napi_status create_string(napi_env env, const ResultText& text, napi_value* string) {
  switch (text.form) {
    case ResultText::Form::Latin1: return napi_create_string_latin1(env, text.bytes.data(), text.bytes.size(), string);
    case ResultText::Form::Utf16: return napi_create_string_utf16(env, text.units.data(), text.units.size(), string);
    case ResultText::Form::Utf8: break;
  }
  return napi_create_string_utf8(env, text.bytes.data(), text.bytes.size(), string);
}

// The result text of a string body.
class TextValue final : public AsyncValue {
 public:
  explicit TextValue(ResultText text) : text_(std::move(text)) {}
  Result<napi_value> to_js(napi_env env) override {
    napi_value string = nullptr;
    napi_status status = create_string(env, text_, &string);
    if (status != napi_ok) return napi_failure(status, "Failed to convert the result text into a JavaScript string");
    return string;
  }

 private:
  ResultText text_;
};

void reject(napi_env env, napi_deferred deferred, AddonError error) {
  napi_value value = error_value(env, error);
  if (value) napi_reject_deferred(env, deferred, value);
}

void settle(napi_env env, Completion& completion) {
  if (!completion.outcome.ok()) return reject(env, completion.deferred, std::move(completion.outcome).error());

  Result<napi_value> value = completion.outcome.value()->to_js(env);
  if (!value) return reject(env, completion.deferred, std::move(value).error());
  // A failed resolve is not followed by a rejection: once the host gets as far
  // as settling, it has released the deferred, failed or not, so using it again
  // would touch freed memory; and when it fails before that (an exception is
  // pending, or JavaScript cannot run), a rejection fails the same way.
  napi_resolve_deferred(env, completion.deferred, value.value());
}

// One per environment: finished calls wait here, and a single threadsafe
// function wakes the JavaScript thread, which then settles every call that has
// finished meanwhile. A threadsafe function per call cost its creation and
// closing on the JavaScript thread, and each wake-up of the event loop scanned
// the async handles of every outstanding call.
//
// The threadsafe function ends with its environment; its finalizer clears it
// here under the mutex, so a task never calls a dead one and, from then on,
// drops its outcome.
class CompletionQueue {
 public:
  // JavaScript thread: a call is outstanding; while any is, the threadsafe
  // function is referenced and keeps the event loop alive.
  void call_started(napi_env env) {
    if (outstanding_++ == 0) napi_ref_threadsafe_function(env, wake_);
  }

  // Any thread: queues the one outcome of a call.
  void push(napi_deferred deferred, Outcome outcome) {
    std::lock_guard lock(mutex_);
    if (!wake_) return;
    finished_.push_back({deferred, std::move(outcome)});
    // The first outcome of a batch wakes the JavaScript thread; later ones are
    // settled by that same wake-up. The queue is unlimited, so blocking never
    // waits; a refusal means the environment is closing and nothing is settled.
    if (finished_.size() == 1) napi_call_threadsafe_function(wake_, nullptr, napi_tsfn_blocking);
  }

  // Creates the queue of `env` and its threadsafe function, unreferenced until
  // a call starts. The instance data and the finalizer each own the queue.
  static Result<std::shared_ptr<CompletionQueue>> create(napi_env env) {
    napi_value resource_name = nullptr;
    napi_status status = napi_create_string_utf8(env, "napi_resolve_deferred", NAPI_AUTO_LENGTH, &resource_name);
    if (status != napi_ok) {
      return napi_failure(status, "Failed to create the async resource name for the deferred Promise");
    }
    auto queue = std::make_shared<CompletionQueue>();
    auto* finalizer_owner = new std::shared_ptr<CompletionQueue>(queue);
    status = napi_create_threadsafe_function(env, nullptr, nullptr, resource_name, 0, 1, finalizer_owner,
                                             &CompletionQueue::finalize, queue.get(), &CompletionQueue::settle_finished,
                                             &queue->wake_);
    if (status != napi_ok) {
      delete finalizer_owner;
      return napi_failure(status, "Failed to create the threadsafe function for the deferred Promise");
    }
    napi_unref_threadsafe_function(env, queue->wake_);
    auto* instance_owner = new std::shared_ptr<CompletionQueue>(queue);
    status = napi_set_instance_data(env, instance_owner, &CompletionQueue::release_owner, nullptr);
    if (status != napi_ok) {
      delete instance_owner;
      return napi_failure(status, "Failed to keep the completion queue of the environment");
    }
    return queue;
  }

  // The queue of `env`, created on its first call.
  static Result<std::shared_ptr<CompletionQueue>> of(napi_env env) {
    void* data = nullptr;
    if (napi_get_instance_data(env, &data) == napi_ok && data) {
      return *static_cast<std::shared_ptr<CompletionQueue>*>(data);
    }
    return create(env);
  }

 private:
  // call_js_cb of the threadsafe function, on the JavaScript thread.
  static void settle_finished(napi_env env, napi_value /*js_callback*/, void* context, void* /*data*/) {
    if (!env) return;  // the threadsafe function is being torn down
    auto* queue = static_cast<CompletionQueue*>(context);
    std::vector<Completion> batch;
    {
      std::lock_guard lock(queue->mutex_);
      batch.swap(queue->finished_);
    }
    for (Completion& completion : batch) {
      napi_handle_scope scope = nullptr;
      napi_open_handle_scope(env, &scope);
      settle(env, completion);
      napi_close_handle_scope(env, scope);
    }
    queue->outstanding_ -= batch.size();
    if (queue->outstanding_ == 0) napi_unref_threadsafe_function(env, queue->wake_);
  }

  static void finalize(napi_env, void* data, void*) {
    std::unique_ptr<std::shared_ptr<CompletionQueue>> owner(static_cast<std::shared_ptr<CompletionQueue>*>(data));
    std::lock_guard lock((*owner)->mutex_);
    (*owner)->wake_ = nullptr;
    (*owner)->finished_.clear();
  }

  static void release_owner(napi_env, void* data, void*) {
    delete static_cast<std::shared_ptr<CompletionQueue>*>(data);
  }

  std::mutex mutex_;
  napi_threadsafe_function wake_ = nullptr;
  std::vector<Completion> finished_;
  size_t outstanding_ = 0;  // JavaScript thread only
};

// The rejection for a body that failed abnormally: its fixed text, or "Panic
// in async function". The failure is reported on standard error first.
AddonError abnormal_failure_error(std::exception_ptr failure) {
  TaskOutcome described = report_failure(failure, "background task");
  std::string reason = described.failure_is_fixed_text ? described.failure_message : "Panic in async function";
  return AddonError{Status::GenericFailure, std::move(reason)};
}

// Runs the body and queues its one outcome: the result, the AddonError it
// returned, or the rejection for an abnormal failure. A cancelled task never
// gets past the co_await, so it queues nothing.
util::Task<void> request_task(AsyncBody body, std::shared_ptr<CompletionQueue> queue, napi_deferred deferred) {
  std::optional<Outcome> outcome;
  try {
    Result<std::string> ended = co_await body;
    if (ended) {
      outcome.emplace(std::make_unique<TextValue>(prepare_result_text(std::move(ended).value())));
    } else {
      outcome.emplace(std::move(ended).error());
    }
  } catch (...) {
    outcome.emplace(abnormal_failure_error(std::current_exception()));
  }
  queue->push(deferred, std::move(*outcome));
}

// The calls of one batch, shared by the tasks that run them: each task takes
// the next body until none is left, so a slow one holds up no other.
struct Batch {
  std::vector<std::optional<AsyncValueBody>> bodies;
  std::vector<napi_deferred> deferreds;
  std::atomic<size_t> next{0};
  std::shared_ptr<CompletionQueue> queue;
};

util::Task<void> batch_task(std::shared_ptr<Batch> batch) {
  for (size_t i = batch->next++; i < batch->bodies.size(); i = batch->next++) {
    std::optional<Outcome> outcome;
    try {
      outcome.emplace(co_await std::move(*batch->bodies[i]));
    } catch (...) {
      outcome.emplace(abnormal_failure_error(std::current_exception()));
    }
    batch->bodies[i].reset();  // its inputs are not needed any more
    batch->queue->push(batch->deferreds[i], std::move(*outcome));
  }
}

// Creates the call's Promise and marks the call outstanding.
Result<std::shared_ptr<CompletionQueue>> begin_call(napi_env env, napi_deferred* deferred, napi_value* promise) {
  napi_status status = napi_create_promise(env, deferred, promise);
  if (status != napi_ok) return napi_failure(status, "");
  Result<std::shared_ptr<CompletionQueue>> queue = CompletionQueue::of(env);
  if (queue) queue.value()->call_started(env);
  return queue;
}

void release_runtime(void* /*registration_number*/) { shared_runtime::detach_environment(); }

std::atomic<uintptr_t> registration_counter{0};

}  // namespace

Result<napi_value> start_async_call(napi_env env, AsyncBody body) {
  napi_deferred deferred = nullptr;
  napi_value promise = nullptr;
  Result<std::shared_ptr<CompletionQueue>> queue = begin_call(env, &deferred, &promise);
  if (!queue) return std::move(queue).error();
  // The body's first step hands its file read to the blocking pool.
  (void)shared_runtime::start_here(request_task(std::move(body), std::move(queue).value(), deferred));
  return promise;
}

Result<std::vector<napi_value>> start_async_value_calls(napi_env env, std::vector<AsyncValueBody> bodies) {
  Result<std::shared_ptr<CompletionQueue>> queue = CompletionQueue::of(env);
  if (!queue) return std::move(queue).error();
  auto batch = std::make_shared<Batch>();
  batch->queue = std::move(queue).value();
  std::vector<napi_value> promises;
  promises.reserve(bodies.size());
  batch->bodies.reserve(bodies.size());
  batch->deferreds.reserve(bodies.size());
  std::optional<AddonError> failure;
  for (AsyncValueBody& body : bodies) {
    napi_deferred deferred = nullptr;
    napi_value promise = nullptr;
    napi_status status = napi_create_promise(env, &deferred, &promise);
    if (status != napi_ok) {
      failure = napi_failure(status, "");
      break;
    }
    batch->queue->call_started(env);
    batch->bodies.emplace_back(std::move(body));
    batch->deferreds.push_back(deferred);
    promises.push_back(promise);
  }
  // Calls that have a Promise run even when a later one could not get one,
  // so every call counted as outstanding ends.
  size_t tasks = std::min(batch->bodies.size(), available_processors());
  for (size_t i = 0; i < tasks; ++i) (void)shared_runtime::spawn(batch_task(batch));
  if (failure) return std::move(*failure);
  return promises;
}

void attach_runtime(napi_env env) {
  try {
    shared_runtime::attach_environment();
  } catch (const std::exception& error) {
    std::string message = std::string("creating the background runtime failed: ") + error.what();
    napi_fatal_error("napi_register_module_v1", NAPI_AUTO_LENGTH, message.c_str(), NAPI_AUTO_LENGTH);
  }
  // The counter's earlier value tells the hooks apart: Node.js refuses two
  // hooks with the same function and argument.
  uintptr_t registration = registration_counter.fetch_add(1);
  napi_add_env_cleanup_hook(env, &release_runtime, reinterpret_cast<void*>(registration));
}

}  // namespace rsc::addon
