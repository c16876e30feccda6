#pragma once
// Whether a text can stand as a binding name in generated code.

#include <string_view>

namespace rsc::transform {

// True when `text` is an IdentifierName written without escapes (Unicode
// letters included) and can be bound in strict module code: no reserved
// word, no `arguments` or `eval`.
bool is_bindable_identifier(std::string_view text);

}  // namespace rsc::transform
