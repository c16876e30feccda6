#pragma once

#include <span>
#include <string_view>

namespace rsc::js::unicode {

// Names accepted by regular expression property escapes, each list sorted in
// byte order (generated). Aliases are listed beside the canonical names.
extern const std::span<const std::string_view> binary_property_names;
extern const std::span<const std::string_view> general_category_values;
extern const std::span<const std::string_view> script_values;
extern const std::span<const std::string_view> string_property_names;

}  // namespace rsc::js::unicode
