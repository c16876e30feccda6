#pragma once
// A diagnostic is plain data until it is rendered, so a speculative parse
// that is rewound can drop its diagnostics without cost.

#include <string>
#include <vector>

#include "js/ast/ast.h"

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

}  // namespace rsc::js
