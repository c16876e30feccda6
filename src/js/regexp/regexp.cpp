/*
 * Checks the flags first and hands the pattern to PatternValidator only once they pass, so a flag
 * error hides any pattern error.
 */
#include "js/regexp/regexp.h"

#include "js/regexp/pattern_validator.h"

namespace rsc::js {
namespace {

// A flag's position here is its bit in `seen`: u is bit 5, v bit 6.
constexpr std::string_view known_flags = "dgimsuvy";

std::optional<RegExpError> flag_error(std::string message, size_t offset) {
  return RegExpError{"Invalid regular expression: " + std::move(message), static_cast<uint32_t>(offset), true};
}

}  // namespace

std::optional<RegExpError> validate_regexp(std::string_view pattern, std::string_view flags) {
  unsigned seen = 0;
  for (size_t i = 0; i < flags.size(); ++i) {
    const size_t index = known_flags.find(flags[i]);
    if (index == std::string_view::npos) return flag_error("invalid flag", i);
    if (seen & (1u << index)) return flag_error(std::string("duplicate flag '") + flags[i] + "'", i);
    seen |= 1u << index;
  }
  const bool unicode = seen & (1u << known_flags.find('u'));
  const bool unicode_sets = seen & (1u << known_flags.find('v'));
  if (unicode && unicode_sets) {
    // Duplicates are already ruled out, so this points at whichever came second: offset 2 in
    // `ugv`.
    return flag_error("flags 'u' and 'v' cannot be combined", flags.find_last_of("uv"));
  }
  return regexp::PatternValidator(pattern, unicode || unicode_sets, unicode_sets).validate();
}

}  // namespace rsc::js
