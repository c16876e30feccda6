#include "addon/async_call.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "addon/error.h"
#include "addon/runtime.h"

namespace rsc::addon {
namespace {

using Outcome = Result<std::string>;

// The hand-over from a task to the JavaScript thread of the call's
// environment. The threadsafe function dies with that environment; its
// finalizer clears it here under the mutex, so a task never calls a dead one.
class Settlement {
 public:
  void attach(napi_threadsafe_function function) { function_ = function; }

  // Queues the one outcome of the call, or drops it if the environment is gone.
  void deliver(Outcome outcome) {
    auto record = std::make_unique<Outcome>(std::move(outcome));
    std::lock_guard lock(mutex_);
    if (!function_) return;
    // An unlimited queue: blocking never waits. A refusal means the
    // environment is closing; the outcome is dropped and the Promise stays pending.
    if (napi_call_threadsafe_function(function_, record.get(), napi_tsfn_blocking) == napi_ok) record.release();
    napi_release_threadsafe_function(function_, napi_tsfn_release);
    function_ = nullptr;
  }

  // Threadsafe-function finalizer; its data is a heap shared_ptr to this.
  static void finalize(napi_env, void* data, void*) {
    std::unique_ptr<std::shared_ptr<Settlement>> owner(static_cast<std::shared_ptr<Settlement>*>(data));
    std::lock_guard lock((*owner)->mutex_);
    (*owner)->function_ = nullptr;
  }

 private:
  std::mutex mutex_;
  napi_threadsafe_function function_ = nullptr;
};

void reject(napi_env env, napi_deferred deferred, AddonError error) {
  napi_value value = error_value(env, error);
  if (value) napi_reject_deferred(env, deferred, value);
}

// call_js_cb of the threadsafe function: runs on the JavaScript thread, once.
void deliver_outcome(napi_env env, napi_value /*js_callback*/, void* context, void* data) {
  std::unique_ptr<Outcome> outcome(static_cast<Outcome*>(data));
  if (!env) return;  // the threadsafe function is being torn down
  auto deferred = static_cast<napi_deferred>(context);
  if (!outcome->ok()) return reject(env, deferred, std::move(*outcome).error());

  const std::string& text = outcome->value();
  napi_value string = nullptr;
  napi_status status = napi_create_string_utf8(env, text.data(), text.size(), &string);
  if (status != napi_ok) {
    return reject(env, deferred, napi_failure(status, "Failed to convert the result text into a JavaScript string"));
  }
  // A failed resolve is not followed by a rejection: once the host gets as far
  // as settling, it has released the deferred, failed or not, so using it again
  // would touch freed memory; and when it fails before that (an exception is
  // pending, or JavaScript cannot run), a rejection fails the same way.
  napi_resolve_deferred(env, deferred, string);
}

// Runs the body and settles the call, unless the body fails abnormally (the
// exception ends this task, and the watch task settles) or is cancelled.
util::Task<void> request_task(AsyncBody body, std::shared_ptr<Settlement> settlement) {
  Outcome outcome = co_await body;
  settlement->deliver(std::move(outcome));
}

util::Task<void> watch_task(JoinHandle request, std::shared_ptr<Settlement> settlement) {
  TaskOutcome ended = co_await request;
  if (ended.end != TaskEnd::Failed) co_return;
  std::string reason = ended.failure_is_fixed_text ? ended.failure_message : "Panic in async function";
  settlement->deliver(AddonError{Status::GenericFailure, std::move(reason), nullptr});
}

void release_runtime(void* /*registration_number*/) { shared_runtime::detach_environment(); }

std::atomic<uintptr_t> registration_counter{0};

}  // namespace

Result<napi_value> start_async_call(napi_env env, AsyncBody body) {
  napi_deferred deferred = nullptr;
  napi_value promise = nullptr;
  napi_status status = napi_create_promise(env, &deferred, &promise);
  if (status != napi_ok) return napi_failure(status, "");

  napi_value resource_name = nullptr;
  status = napi_create_string_utf8(env, "napi_resolve_deferred", NAPI_AUTO_LENGTH, &resource_name);
  if (status != napi_ok) {
    return napi_failure(status, "Failed to create the async resource name for the deferred Promise");
  }

  auto settlement = std::make_shared<Settlement>();
  auto* finalizer_data = new std::shared_ptr<Settlement>(settlement);
  napi_threadsafe_function function = nullptr;
  status = napi_create_threadsafe_function(env, nullptr, nullptr, resource_name, 0, 1, finalizer_data,
                                           &Settlement::finalize, deferred, &deliver_outcome, &function);
  if (status != napi_ok) {
    delete finalizer_data;
    return napi_failure(status, "Failed to create the threadsafe function for the deferred Promise");
  }
  settlement->attach(function);

  JoinHandle request = shared_runtime::spawn(request_task(std::move(body), settlement));
  (void)shared_runtime::spawn(watch_task(std::move(request), std::move(settlement)));
  return promise;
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
