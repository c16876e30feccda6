/*
 * Turns AddonError records into JavaScript Error values and decides whether one may be thrown,
 * giving way to an exception that is already pending.
 */
#include "addon/error.h"

#include <utility>

namespace rsc::addon {

AddonError napi_failure(napi_status status, std::string reason) {
  return {status_from_code(status), std::move(reason)};
}

napi_value error_value(napi_env env, const AddonError& error) {
  napi_value value = nullptr;
  std::string_view name = status_name(error.status);
  napi_value code = nullptr;
  napi_value message = nullptr;
  if (napi_create_string_utf8(env, name.data(), name.size(), &code) != napi_ok ||
      napi_create_string_utf8(env, error.reason.data(), error.reason.size(), &message) != napi_ok ||
      napi_create_error(env, code, message, &value) != napi_ok) {
    return nullptr;
  }
  return value;
}

void throw_error(napi_env env, AddonError error) {
  // This status reports an exception the host already holds, so a further throw is not needed.
  if (error.status == Status::PendingException) return;

  bool pending = false;
  napi_is_exception_pending(env, &pending);
  // Node-API refuses to throw while an exception is pending, so the pending one is taken out first
  // and thrown again; `error` is dropped in its favour.
  if (pending) {
    napi_value exception = nullptr;
    napi_get_and_clear_last_exception(env, &exception);
    napi_throw(env, exception);
    return;
  }

  if (napi_value value = error_value(env, error)) {
    napi_throw(env, value);
  }
}

napi_value return_or_throw(napi_env env, Result<napi_value> result) {
  if (result) return result.value();
  throw_error(env, std::move(result).error());
  return nullptr;
}

}  // namespace rsc::addon
