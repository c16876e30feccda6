/*
 * Decides whether a regular expression pattern is valid by moving pos_ through it, without
 * building a tree. validate() runs a pre-scan, then parse_disjunction() loops over the text and
 * hands each piece to the group, atom or escape methods, with parse_quantifier() called after a
 * piece that is complete. The parse methods share pos_ and the groups_ stack, and return false
 * once fail() has recorded an error, which ends the walk. Group names and \k references are only
 * collected on the way and are matched up after the walk succeeds.
 */
#include "js/regexp/pattern_validator.h"

#include "js/regexp/syntax_characters.h"
#include "js/unicode/unicode.h"

namespace rsc::js::regexp {

// src_ is a view, so the pattern's characters must outlive the validator.
PatternValidator::PatternValidator(std::string_view pattern, bool unicode_mode, bool unicode_sets_mode)
    : src_(pattern), unicode_mode_(unicode_mode), unicode_sets_mode_(unicode_sets_mode) {}

// Meant to run once per object: pos_, the counters and the collected names are not reset. The
// verdict is read from error_message_, where empty means valid.
std::optional<RegExpError> PatternValidator::validate() {
  count_capturing_groups();
  // Unicode mode makes "\k" a named reference even if the pattern names no group. This has to
  // follow the pre-scan, which sets the flag for legacy patterns.
  named_groups_ = named_groups_ || unicode_mode_;
  if (parse_disjunction()) check_group_names();
  if (error_message_.empty()) return std::nullopt;
  RegExpErrorKind kind = error_message_ == message::unterminated_group       ? RegExpErrorKind::unclosed_group
                         : error_message_ == message::invalid_unicode_escape ? RegExpErrorKind::malformed_unicode_escape
                                                                             : RegExpErrorKind::other;
  return RegExpError{"Invalid regular expression: " + std::string(error_message_), error_offset_, false, kind};
}

// Keeps only the first error, so a later failure cannot replace its message or offset. The
// constant false lets callers fail and return in one statement.
bool PatternValidator::fail(uint32_t offset, std::string_view message) {
  if (error_message_.empty()) {
    error_message_ = message;
    error_offset_ = offset;
  }
  return false;
}

// Needs pos_ to be before the end. The length is at least 1 even for malformed UTF-8, so callers
// that add it to pos_ make progress; the cast keeps a byte such as 0xE9 from being sign-extended.
char32_t PatternValidator::peek_code_point(int& length) const {
  char32_t cp = 0;
  length = unicode::decode_utf8(src_.data() + pos_, src_.data() + src_.size(), cp);
  if (length == 0) {
    length = 1;
    cp = static_cast<unsigned char>(src_[pos_]);
  }
  return cp;
}

// Counts capturing groups and notices named ones before the real pass, so that
// "\2(a)(b)" and "\k<x>(?<x>)" are read correctly. Escapes and classes are
// skipped: "\(" and "[(]" open nothing.
void PatternValidator::count_capturing_groups() {
  uint32_t class_depth = 0;
  for (size_t i = 0; i < src_.size(); ++i) {
    const char c = src_[i];
    if (c == '\\') {
      ++i;
    } else if (class_depth > 0) {
      // Only v mode nests classes. In "[[](a)" the first ']' closes the class otherwise, so the
      // group counts; in v mode the depth is still 1 and the '(' is skipped.
      if (c == ']')
        --class_depth;
      else if (c == '[' && unicode_sets_mode_)
        ++class_depth;
    } else if (c == '[') {
      class_depth = 1;
    } else if (c == '(') {
      if (i + 1 < src_.size() && src_[i + 1] == '?') {
        // "(?<" opens a named group unless '=' or '!' follows, which makes it a lookbehind and
        // captures nothing.
        const bool named = i + 2 < src_.size() && src_[i + 2] == '<' &&
                           !(i + 3 < src_.size() && (src_[i + 3] == '=' || src_[i + 3] == '!'));
        if (named) {
          ++capture_count_;
          named_groups_ = true;
        }
      } else {
        ++capture_count_;
      }
    }
  }
}

// Disjunction, Alternative and Term, with the open groups on groups_.
bool PatternValidator::parse_disjunction() {
  groups_.push_back({0, GroupKind::root, next_disjunction_id_++, 0});
  while (true) {
    if (at_end()) {
      // Reports the innermost group still open: for "(a(b" the offset is 2.
      if (groups_.size() > 1) return fail(groups_.back().start, message::unterminated_group);
      return true;
    }
    switch (src_[pos_]) {
      case '|':
        // The new alternative number is what lets (?<a>x)|(?<a>y) reuse a name. No quantifier is
        // read here, so the '*' in "a|*" reaches parse_atom() and is rejected.
        ++groups_.back().alternative;
        ++pos_;
        break;
      case '(':
        if (!parse_group_opening()) return false;
        break;
      case ')': {
        if (groups_.size() == 1) return fail(pos_, message::unmatched_paren);
        const GroupKind kind = groups_.back().kind;
        groups_.pop_back();
        ++pos_;
        // Annex B lets a lookahead, never a lookbehind, take a quantifier.
        const bool quantifiable = kind != GroupKind::lookbehind && !(kind == GroupKind::lookahead && unicode_mode_);
        if (!parse_quantifier(quantifiable)) return false;
        break;
      }
      case '^':
      case '$':
        ++pos_;
        if (!parse_quantifier(false)) return false;
        break;
      default: {
        bool quantifiable = true;
        if (!parse_atom(quantifiable) || !parse_quantifier(quantifiable)) return false;
      }
    }
  }
}

bool PatternValidator::parse_group_opening() {
  const uint32_t start = pos_++;
  const uint32_t disjunction_id = next_disjunction_id_++;
  if (!next_is('?')) {
    groups_.push_back({start, GroupKind::capturing, disjunction_id, 0});
    return true;
  }
  ++pos_;
  GroupKind kind = GroupKind::non_capturing;
  if (next_is(':')) {
    ++pos_;
  } else if (next_is('=') || next_is('!')) {
    ++pos_;
    kind = GroupKind::lookahead;
  } else if (next_is('<') && (next_is('=', 1) || next_is('!', 1))) {
    pos_ += 2;
    kind = GroupKind::lookbehind;
  } else if (next_is('<')) {
    ++pos_;
    std::string name;
    if (!parse_group_name(start, name)) return false;
    // Runs before this group's own frame is pushed, so the recorded path holds just the enclosing
    // groups.
    define_group_name(std::move(name), start);
    kind = GroupKind::capturing;
  } else if (!parse_modifiers(start)) {
    return false;
  }
  groups_.push_back({start, kind, disjunction_id, 0});
  return true;
}

// (?ims-ims:...): each flag once over both sides, and not both sides empty.
bool PatternValidator::parse_modifiers(uint32_t group_start) {
  unsigned seen = 0;
  bool removing = false;
  bool any = false;
  while (!at_end()) {
    const char c = src_[pos_];
    unsigned bit = c == 'i' ? 1 : c == 'm' ? 2 : c == 's' ? 4 : 0;
    if (bit != 0) {
      // One mask serves both sides of '-', so "(?i-i:" fails just as "(?ii:" does.
      if (seen & bit) return fail(pos_, message::repeated_modifier);
      seen |= bit;
      any = true;
    } else if (c == '-' && !removing) {
      removing = true;
    } else if (c == ':') {
      if (!any) return fail(group_start, message::empty_modifiers);
      ++pos_;
      return true;
    } else {
      break;
    }
    ++pos_;
  }
  return fail(group_start, message::invalid_group);
}

// Writes end and out_of_order only when it returns true. "{,5}" has no lower bound and so is not a
// quantifier.
bool PatternValidator::scan_braced_quantifier(uint32_t& end, bool& out_of_order) const {
  // Bounds may have any number of digits: compare them as digit strings.
  auto digits = [&](uint32_t& at) {
    const uint32_t from = at;
    while (at < src_.size() && is_decimal_digit(src_[at])) ++at;
    return src_.substr(from, at - from);
  };
  // Drops leading zeros but keeps one digit, so "000" becomes "0" and lengths can be compared.
  auto significant = [](std::string_view number) {
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return number;
  };
  uint32_t at = pos_ + 1;
  const std::string_view min = digits(at);
  if (min.empty()) return false;
  std::string_view max;
  bool has_max = false;
  if (at < src_.size() && src_[at] == ',') {
    ++at;
    max = digits(at);
    has_max = !max.empty();
  }
  if (at >= src_.size() || src_[at] != '}') return false;
  end = at + 1;
  out_of_order = false;
  // Without leading zeros the longer number is the larger, and equal lengths compare as text.
  // {007,10} gives "7" and "10", which is in order; {12,11} is not. {5,} has no upper bound to
  // check.
  if (has_max) {
    const std::string_view a = significant(min), b = significant(max);
    out_of_order = a.size() != b.size() ? a.size() > b.size() : a > b;
  }
  return true;
}

bool PatternValidator::parse_quantifier(bool quantifiable) {
  if (at_end()) return true;
  const uint32_t start = pos_;
  const char c = src_[pos_];
  if (c == '*' || c == '+' || c == '?') {
    ++pos_;
  } else if (c == '{') {
    uint32_t end = 0;
    bool out_of_order = false;
    // pos_ has not moved, so in legacy mode the main loop hands the same '{' to parse_atom(),
    // which takes it as a literal.
    if (!scan_braced_quantifier(end, out_of_order)) {
      // Legacy mode reads the '{' as a literal character instead.
      return unicode_mode_ ? fail(start, message::incomplete_quantifier) : true;
    }
    if (!quantifiable) return fail(start, message::nothing_to_repeat);
    if (out_of_order) return fail(start, message::quantifier_out_of_order);
    pos_ = end;
  } else {
    return true;
  }
  if (!quantifiable) return fail(start, message::nothing_to_repeat);
  if (next_is('?')) ++pos_;  // lazy
  return true;
}

// An Atom (or Annex B ExtendedAtom) at pos_; '(' '|' ')' '^' '$' are handled
// by the caller.
bool PatternValidator::parse_atom(bool& quantifiable) {
  quantifiable = true;
  switch (src_[pos_]) {
    case '*':
    case '+':
    case '?': return fail(pos_, message::nothing_to_repeat);
    case '{': {
      uint32_t end = 0;
      bool out_of_order = false;
      // A well-formed quantifier here has nothing before it to repeat, as in "{2}" or the second
      // half of "a{2}{3}", and is an error in legacy mode too.
      if (scan_braced_quantifier(end, out_of_order)) return fail(pos_, message::nothing_to_repeat);
      if (unicode_mode_) return fail(pos_, message::lone_quantifier_bracket);
      ++pos_;
      return true;
    }
    case '}':
    case ']':
      if (unicode_mode_) return fail(pos_, message::lone_quantifier_bracket);
      ++pos_;
      return true;
    case '[': return unicode_sets_mode_ ? parse_class_set() : parse_class();
    case '\\': return parse_atom_escape(quantifiable);
    default: {
      int length = 0;
      peek_code_point(length);
      pos_ += length;
      return true;
    }
  }
}

bool PatternValidator::parse_atom_escape(bool& quantifiable) {
  const uint32_t start = pos_++;
  if (at_end()) return fail(start, message::escape_at_end);
  const char c = src_[pos_];
  switch (c) {
    case 'b':
    case 'B':
      ++pos_;
      // \b and \B match a position, not a character, so "\b+" is rejected.
      quantifiable = false;
      return true;
    case 'd':
    case 'D':
    case 's':
    case 'S':
    case 'w':
    case 'W': ++pos_; return true;
    case 'p':
    case 'P':
      if (unicode_mode_) {
        bool may_contain_strings = false;
        return parse_property_escape(start, may_contain_strings);
      }
      // Legacy mode takes only the letter, so in "\p{2}" the braces are then read as a quantifier.
      ++pos_;
      return true;
    case 'k': {
      ++pos_;
      if (!named_groups_) return true;
      if (!next_is('<')) return fail(start, message::invalid_named_reference);
      ++pos_;
      std::string name;
      if (!parse_group_name(start, name)) return false;
      // Looked up only by check_group_names(), since the group may be defined further on.
      named_references_.push_back({std::move(name), start});
      return true;
    }
    default:
      if (c >= '1' && c <= '9') return parse_back_reference(start);
      char32_t value = 0;
      return parse_character_escape(EscapeContext::atom, start, value);
  }
}

// "\N" with N > 0. In unicode mode it must name an existing group; in legacy
// mode a number without a group is an octal escape or plain digits instead.
bool PatternValidator::parse_back_reference(uint32_t escape_start) {
  if (!unicode_mode_) {
    // Takes one digit and leaves any others to be read as ordinary atoms, so the number is not
    // compared with the group count.
    ++pos_;
    return true;
  }
  // Stops growing once past the group count, so huge numbers cannot overflow.
  uint64_t number = 0;
  while (!at_end() && is_decimal_digit(src_[pos_])) {
    // With 3 groups, "\1234" grows to 1, then 12, and stays there while the remaining digits are
    // consumed; 12 > 3 then fails.
    if (number <= capture_count_) number = number * 10 + (src_[pos_] - '0');
    ++pos_;
  }
  if (number > capture_count_) return fail(escape_start, message::missing_group_for_reference);
  return true;
}

}  // namespace rsc::js::regexp
