#pragma once
// The one failure record that leaves the system, and the value-or-failure
// type every fallible operation returns. Plain data: no Node headers here,
// so the toolchain and the transform can use it too.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace rsc {

// Node-API statuses 0..22 in their published order, plus our own 1024.
enum class Status : int32_t {
  Ok = 0,
  InvalidArg = 1,
  ObjectExpected = 2,
  StringExpected = 3,
  NameExpected = 4,
  FunctionExpected = 5,
  NumberExpected = 6,
  BooleanExpected = 7,
  ArrayExpected = 8,
  GenericFailure = 9,
  PendingException = 10,
  Cancelled = 11,
  EscapeCalledTwice = 12,
  HandleScopeMismatch = 13,
  CallbackScopeMismatch = 14,
  QueueFull = 15,
  Closing = 16,
  BigintExpected = 17,
  DateExpected = 18,
  ArrayBufferExpected = 19,
  DetachableArraybufferExpected = 20,
  WouldDeadlock = 21,
  NoExternalBuffersAllowed = 22,
  Unknown = 1024,
};

// The name a thrown error carries as its `code`: "InvalidArg", ..., "Unknown".
std::string_view status_name(Status status);

// A status code as a host call returned it: 0..22 stay, anything else is Unknown.
Status status_from_code(int64_t code);

struct AddonError {
  Status status = Status::GenericFailure;
  std::string reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(AddonError error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  AddonError& error() & { return std::get<1>(state_); }
  const AddonError& error() const& { return std::get<1>(state_); }
  AddonError&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, AddonError> state_;
};

}  // namespace rsc
