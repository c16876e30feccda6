#pragma once
// Asynchronous calls: a body runs on the background runtime and a Promise
// returned at once is settled with its outcome on the JavaScript thread.

#include <node_api.h>

#include <memory>
#include <string>

#include "util/result.h"
#include "util/task.h"

namespace rsc::addon {

// The work of one call: yields the result text or an AddonError, or fails
// abnormally by throwing.
using AsyncBody = util::Task<Result<std::string>>;

// Creates the Promise, spawns the request task and returns the Promise. The
// environment's completion queue (made on its first call) settles it on the
// JavaScript thread: resolved with the text, rejected with the body's
// AddonError, or rejected with GenericFailure when the body fails abnormally.
// Fails only before the Promise is returned; once the call's environment is
// gone its outcome is dropped.
Result<napi_value> start_async_call(napi_env env, AsyncBody body);

// A body's value that becomes a JavaScript value only on the JavaScript
// thread, for results richer than one string (objects, arrays).
class AsyncValue {
 public:
  virtual ~AsyncValue() = default;
  virtual Result<napi_value> to_js(napi_env env) = 0;
};

using AsyncValueBody = util::Task<Result<std::unique_ptr<AsyncValue>>>;

// Like start_async_call, but the body starts on a worker (it does its heavy
// work at once, with no read to hand over first) and the Promise is resolved
// with its value's to_js, or rejected with the AddonError that returns.
Result<napi_value> start_async_value_call(napi_env env, AsyncValueBody body);

// Makes sure the shared runtime exists for this environment and adds the
// cleanup hook that lets it go with the environment. A runtime that cannot be
// built is fatal to the process.
void attach_runtime(napi_env env);

}  // namespace rsc::addon
