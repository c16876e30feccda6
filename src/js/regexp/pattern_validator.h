#pragma once

// The pattern half of the regular expression validator. One instance checks
// one pattern: a pre-scan counts the capturing groups (back references may
// point forward), then a single pass walks the grammar. Groups and nested
// v-mode classes are tracked on explicit stacks, so no pattern can exhaust the
// call stack.
//
// Two readings of the grammar exist:
// - unicode mode (flag u or v): code points, strict escapes;
// - legacy mode (neither): code units and the web-compatibility syntax of
//   Annex B (lone ']' '{' '}', octal escapes, "\c" oddities, quantified
//   lookaheads, class escapes as range ends).
// The legacy reading additionally switches on "\k<name>" as a back reference
// once the pattern contains any named group.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/regexp/regexp.h"

namespace rsc::js::regexp {

namespace message {
inline constexpr std::string_view unterminated_group = "unterminated group";
inline constexpr std::string_view unmatched_paren = "unmatched ')'";
inline constexpr std::string_view invalid_group = "invalid group";
inline constexpr std::string_view nothing_to_repeat = "nothing to repeat";
inline constexpr std::string_view lone_quantifier_bracket = "lone quantifier brackets";
inline constexpr std::string_view incomplete_quantifier = "incomplete quantifier";
inline constexpr std::string_view quantifier_out_of_order = "numbers out of order in {} quantifier";
inline constexpr std::string_view escape_at_end = "\\ at end of pattern";
inline constexpr std::string_view invalid_escape = "invalid escape";
inline constexpr std::string_view invalid_unicode_escape = "invalid unicode escape";
inline constexpr std::string_view invalid_decimal_escape = "invalid decimal escape";
inline constexpr std::string_view invalid_class_escape = "invalid class escape";
inline constexpr std::string_view missing_group_for_reference = "back reference to a group that does not exist";
inline constexpr std::string_view invalid_property_name = "invalid property name";
inline constexpr std::string_view unterminated_class = "unterminated character class";
inline constexpr std::string_view range_out_of_order = "range out of order in character class";
inline constexpr std::string_view invalid_class_range = "invalid character class range";
inline constexpr std::string_view invalid_set_operation = "invalid set operation in character class";
inline constexpr std::string_view invalid_class_set_character = "invalid character in character class";
inline constexpr std::string_view negated_class_strings = "negated character class may contain strings";
inline constexpr std::string_view invalid_group_name = "invalid capture group name";
inline constexpr std::string_view duplicate_group_name = "duplicate capture group name";
inline constexpr std::string_view invalid_named_reference = "invalid named reference";
inline constexpr std::string_view missing_group_for_name = "invalid named capture referenced";
inline constexpr std::string_view repeated_modifier = "repeated flag in modifiers";
inline constexpr std::string_view empty_modifiers = "modifiers must add or remove a flag";
}  // namespace message

// Where a character escape stands; the identity escapes allowed differ.
enum class EscapeContext {
  atom,           // outside a class
  legacy_class,   // in [...] without u or v
  unicode_class,  // in [...] with u
  class_set,      // in [...] with v
};

class PatternValidator {
 public:
  PatternValidator(std::string_view pattern, bool unicode_mode, bool unicode_sets_mode);

  // The first error of the pattern, or nothing when it is valid.
  std::optional<RegExpError> validate();

 private:
  enum class GroupKind : uint8_t { root, capturing, non_capturing, lookahead, lookbehind };

  // An open group: also one level of the alternatives a named group sits in.
  struct GroupFrame {
    uint32_t start;
    GroupKind kind;
    uint32_t disjunction_id;
    uint32_t alternative;
  };

  struct GroupNameDefinition {
    std::string name;
    uint32_t offset;
    uint32_t path_start;  // this group's (disjunction, alternative) chain in name_paths_
    uint32_t path_length;
  };

  struct NamedReference {
    std::string name;
    uint32_t offset;
  };

  // pattern_validator.cpp: structure, quantifiers, atoms.
  void count_capturing_groups();
  bool parse_disjunction();
  bool parse_group_opening();
  bool parse_modifiers(uint32_t group_start);
  bool parse_quantifier(bool quantifiable);
  bool parse_atom(bool& quantifiable);
  bool parse_atom_escape(bool& quantifiable);
  bool parse_back_reference(uint32_t escape_start);
  // Reads {n}, {n,} or {n,m} at pos_ without moving; sets end to the offset
  // after '}'. Returns false when the text has no such form.
  bool scan_braced_quantifier(uint32_t& end, bool& out_of_order) const;

  // escapes.cpp
  bool parse_character_escape(EscapeContext context, uint32_t escape_start, char32_t& value);
  bool parse_unicode_escape(bool unicode, char32_t& value);
  bool parse_property_escape(uint32_t escape_start, bool& may_contain_strings);
  char32_t parse_legacy_octal();

  // character_class.cpp
  struct ClassAtom {
    bool is_set;  // \d, \w, \p{...}: not one character, so no range end
    char32_t value;
  };
  bool parse_class();
  bool parse_class_atom(ClassAtom& atom);
  bool parse_class_set();
  bool parse_class_set_character(char32_t& value);
  bool parse_class_string_disjunction(bool& may_contain_strings);

  // group_names.cpp
  bool parse_group_name(uint32_t start, std::string& name);
  void define_group_name(std::string name, uint32_t offset);
  bool check_group_names();
  bool might_both_participate(const GroupNameDefinition& a, const GroupNameDefinition& b) const;

  // Reading.
  bool at_end() const { return pos_ >= src_.size(); }
  bool next_is(char c, uint32_t ahead = 0) const { return pos_ + ahead < src_.size() && src_[pos_ + ahead] == c; }
  // The code point at pos_ and its byte length; a byte that starts no valid
  // UTF-8 sequence stands for itself.
  char32_t peek_code_point(int& length) const;
  bool fail(uint32_t offset, std::string_view message);

  const std::string_view src_;
  const bool unicode_mode_;
  const bool unicode_sets_mode_;
  bool named_groups_ = false;
  uint32_t pos_ = 0;
  uint32_t capture_count_ = 0;

  std::vector<GroupFrame> groups_;
  uint32_t next_disjunction_id_ = 0;
  std::vector<GroupNameDefinition> group_names_;
  std::vector<std::pair<uint32_t, uint32_t>> name_paths_;
  std::vector<NamedReference> named_references_;

  // In legacy classes a character above U+FFFF is two code units; the second
  // waits here to be read as the next class atom.
  char32_t pending_trail_surrogate_ = 0;

  std::string_view error_message_;
  uint32_t error_offset_ = 0;
};

}  // namespace rsc::js::regexp
