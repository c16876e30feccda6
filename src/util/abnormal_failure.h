#pragma once
// An abnormal failure: a fault that ends the background task that meets it
// (an unusable file name inside the transform, a file that is not UTF-8).
// It is a C++ exception that escapes the task's body; the runtime catches it
// at the task's edge, reports it on standard error with its place, and the
// caller sees a rejection. Raise it only through raise_abnormal_failure.

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

namespace rsc::util {

// Where a failure was raised. std::source_location is not usable with clang 14
// and libstdc++ 12, so the compiler builtins fill this in at the call site.
struct SourceLocation {
  const char* file = "";
  unsigned line = 0;

  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// The message of a failure. A string literal is a fixed text, which a
// rejection may show as it stands; a text built at run time is not.
class FailureMessage {
 public:
  template <size_t N>
  FailureMessage(const char (&literal)[N]) : text_(literal, N - 1), is_fixed_text_(true) {}
  FailureMessage(std::string formatted) : text_(std::move(formatted)), is_fixed_text_(false) {}

  std::string& text() { return text_; }
  bool is_fixed_text() const { return is_fixed_text_; }

 private:
  std::string text_;
  bool is_fixed_text_;
};

class AbnormalFailure : public std::exception {
 public:
  AbnormalFailure(FailureMessage message, SourceLocation where)
      : message_(std::move(message.text())), is_fixed_text_(message.is_fixed_text()), where_(where) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }
  bool is_fixed_text() const { return is_fixed_text_; }
  SourceLocation where() const { return where_; }

 private:
  std::string message_;
  bool is_fixed_text_;
  SourceLocation where_;
};

[[noreturn]] inline void raise_abnormal_failure(FailureMessage message,
                                                SourceLocation where = SourceLocation::current()) {
  throw AbnormalFailure(std::move(message), where);
}

}  // namespace rsc::util
