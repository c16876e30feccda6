/*
 * Maps status codes to names and raw host codes to statuses. Both functions use one table indexed
 * by the status value, so the enum's values 0 to 22 and the table must change together.
 */
#include "util/result.h"

#include <array>

namespace rsc {
namespace {

// Indexed by the status value; Node-API's statuses in their published order.
constexpr std::array<std::string_view, 23> kStatusNames = {
    "Ok",
    "InvalidArg",
    "ObjectExpected",
    "StringExpected",
    "NameExpected",
    "FunctionExpected",
    "NumberExpected",
    "BooleanExpected",
    "ArrayExpected",
    "GenericFailure",
    "PendingException",
    "Cancelled",
    "EscapeCalledTwice",
    "HandleScopeMismatch",
    "CallbackScopeMismatch",
    "QueueFull",
    "Closing",
    "BigintExpected",
    "DateExpected",
    "ArrayBufferExpected",
    "DetachableArraybufferExpected",
    "WouldDeadlock",
    "NoExternalBuffersAllowed",
};

}  // namespace

std::string_view status_name(Status status) {
  auto index = static_cast<size_t>(status);
  // A negative value becomes a huge size_t, so one comparison guards both ends; Unknown = 1024
  // also takes the fallback.
  return index < kStatusNames.size() ? kStatusNames[index] : "Unknown";
}

Status status_from_code(int64_t code) {
  return code >= 0 && code < static_cast<int64_t>(kStatusNames.size()) ? static_cast<Status>(code) : Status::Unknown;
}

}  // namespace rsc
