/*
 * Pins the mapping between numeric Node-API status codes, the `Status` enum and the printed names.
 * Codes 0 to 22 must convert to the enumerator of the same value and to the name at that position,
 * and the other numbers tried must end up as `Unknown`.
 */
#include <gtest/gtest.h>

#include "util/result.h"

namespace rsc {
namespace {

TEST(Status, NamesInNodeApiOrder) {
  // The index is the status code, so the order matters: entry 9 is `GenericFailure`. A new status
  // needs its name here and a higher loop bound below.
  const char* names[] = {"Ok",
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
                         "NoExternalBuffersAllowed"};
  for (int code = 0; code <= 22; ++code) {
    EXPECT_EQ(status_from_code(code), static_cast<Status>(code));
    EXPECT_EQ(status_name(static_cast<Status>(code)), names[code]) << code;
  }
}

TEST(Status, AnythingElseIsUnknown) {
  // -1 and 23 sit just outside the valid range. The low 32 bits of `1LL << 40` are zero, so
  // narrowing the code before the range check would turn it into `Ok`.
  for (int64_t code : {-1LL, 23LL, 24LL, 1023LL, 1024LL, 1LL << 40}) {
    EXPECT_EQ(status_from_code(code), Status::Unknown) << code;
  }
  EXPECT_EQ(status_name(Status::Unknown), "Unknown");
  EXPECT_EQ(status_name(static_cast<Status>(23)), "Unknown");
}

}  // namespace
}  // namespace rsc
