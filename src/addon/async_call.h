#pragma once
// Asynchronous calls: a body runs on the background runtime and a Promise
// returned at once is settled with its outcome on the JavaScript thread.

#include <node_api.h>

#include <memory>
#include <string>
#include <vector>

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

// Many calls at once, each with its own Promise (returned in the bodies'
// order, settled each as its body ends): the bodies are shared out among a
// few tasks, one per processor at most, each taking the next body when it is
// done with one. A batch costs a few spawns instead of one per call.
Result<std::vector<napi_value>> start_async_value_calls(napi_env env, std::vector<AsyncValueBody> bodies);

// Makes sure the shared runtime exists for this environment and adds the
// cleanup hook that lets it go with the environment. A runtime that cannot be
// built is fatal to the process.
void attach_runtime(napi_env env);

}  // namespace rsc::addon
