/*
 * Checks the names in regular expression property escapes by binary search in the generated lists,
 * matching exact bytes, case included.
 */
#include <algorithm>

#include "js/unicode/property_name_tables.h"
#include "js/unicode/unicode.h"

namespace rsc::js::unicode {
namespace {

bool contains(std::span<const std::string_view> sorted, std::string_view name) {
  return std::binary_search(sorted.begin(), sorted.end(), name);
}

}  // namespace

PropertyKind lone_property_kind(std::string_view name) {
  // script_values is not consulted, so a script name needs its property in front.
  if (contains(binary_property_names, name) || contains(general_category_values, name)) {
    return PropertyKind::binary;
  }
  if (contains(string_property_names, name)) return PropertyKind::string_property;
  return PropertyKind::unknown;
}

bool is_property_value(std::string_view property, std::string_view value) {
  if (property == "General_Category" || property == "gc") {
    return contains(general_category_values, value);
  }
  if (property == "Script" || property == "sc" || property == "Script_Extensions" || property == "scx") {
    return contains(script_values, value);
  }
  // Other properties are refused with any value, even a binary one such as Alphabetic.
  return false;
}

}  // namespace rsc::js::unicode
