#pragma once
// A diagnostic is plain data until it is rendered, so a speculative parse
// that is rewound can drop its diagnostics without cost.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "js/ast/span.h"

namespace rsc::js {

struct Label {
  Span span;
  std::string text;  // may be empty: the underline alone
};

enum class Severity { Error, Warning };

struct Diagnostic {
  Severity severity = Severity::Error;
  std::string message;
  std::vector<Label> labels;
  std::string help;  // empty when there is none
};

// Joins the parts of a message ("Label '" + name + "' ..." without the
// temporaries).
inline std::string concat(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) text.append(part);
  return text;
}

}  // namespace rsc::js
