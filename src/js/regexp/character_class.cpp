// Character classes: [...] without the v flag (ranges of characters), and the
// class set expressions of the v flag (nested classes, "&&", "--", \q{...}).

#include "js/regexp/pattern_validator.h"
#include "js/regexp/syntax_characters.h"

namespace rsc::js::regexp {

// Checks a class without the v flag, from its `[` to the closing `]`, one atom or range per round.
// An unterminated class is reported at `start`, the bracket, and a bad range at `range_start`.
// pending_trail_surrogate_ is shared with parse_class_atom: while it is set, pos_ is already past
// the character, so neither the end nor a `]` may be acted on before the trail half is taken.
bool PatternValidator::parse_class() {
  const uint32_t start = pos_++;
  if (next_is('^')) ++pos_;
  pending_trail_surrogate_ = 0;
  uint32_t range_start = pos_;
  while (true) {
    const bool pending = pending_trail_surrogate_ != 0;
    if (!pending && at_end()) return fail(start, message::unterminated_class);
    if (!pending && src_[pos_] == ']') {
      ++pos_;
      return true;
    }
    // A trail surrogate starts where the character it was split from does.
    if (!pending) range_start = pos_;
    ClassAtom first{};
    if (!parse_class_atom(first)) return false;
    // A '-' between two atoms makes a range, unless it closes the class.
    if (pending_trail_surrogate_ != 0 || !next_is('-') || next_is(']', 1) || pos_ + 1 >= src_.size()) {
      // In `[a-]` the `-` stays unread and the next round takes it as a plain atom. While a trail
      // half waits, a following `-` belongs to that half and not to the lead one just read.
      continue;
    }
    ++pos_;
    ClassAtom last{};
    if (!parse_class_atom(last)) return false;
    if (first.is_set || last.is_set) {
      // Annex B reads [\d-a] as the three parts; unicode mode has no such reading.
      if (unicode_mode_) return fail(range_start, message::invalid_class_range);
      continue;
    }
    if (first.value > last.value) return fail(range_start, message::range_out_of_order);
  }
}

// Reads one atom, giving either its number in `value` or, for an escape such as `\d`, `is_set`.
// Unless a trail half is waiting, the caller must make sure that a character is left, since
// src_[pos_] is read without a test.
bool PatternValidator::parse_class_atom(ClassAtom& atom) {
  atom = {false, 0};
  if (pending_trail_surrogate_ != 0) {
    atom.value = pending_trail_surrogate_;
    pending_trail_surrogate_ = 0;
    return true;
  }
  if (src_[pos_] != '\\') {
    int length = 0;
    const char32_t cp = peek_code_point(length);
    pos_ += length;
    atom.value = cp;
    if (!unicode_mode_ && cp > 0xFFFF) {
      // Without unicode mode a pattern is matched by UTF-16 units, so a character above 0xFFFF
      // counts as two atoms. U+1F600 gives 0xF600 after the subtraction, so the lead is 0xD800 +
      // 0x3D = 0xD83D and the trail 0xDC00 + 0x200 = 0xDE00, which the next call returns without
      // moving pos_.
      atom.value = 0xD800 + ((cp - 0x10000) >> 10);
      pending_trail_surrogate_ = 0xDC00 + ((cp - 0x10000) & 0x3FF);
    }
    return true;
  }
  const uint32_t start = pos_++;
  if (at_end()) return fail(start, message::escape_at_end);
  switch (src_[pos_]) {
    case 'b':
      atom.value = 0x08;
      ++pos_;
      return true;
    case '-':
      atom.value = '-';
      ++pos_;
      return true;
    case 'd':
    case 'D':
    case 's':
    case 'S':
    case 'w':
    case 'W':
      atom.is_set = true;
      ++pos_;
      return true;
    case 'p':
    case 'P':
      // `\p` names a property just in unicode mode; otherwise it leaves the switch and is read as
      // a character escape.
      if (unicode_mode_) {
        bool may_contain_strings = false;
        atom.is_set = true;
        return parse_property_escape(start, may_contain_strings);
      }
      break;
    default: break;
  }
  const EscapeContext context = unicode_mode_ ? EscapeContext::unicode_class : EscapeContext::legacy_class;
  return parse_character_escape(context, start, atom.value);
}

// ClassSetExpression of the v flag. A class holds either a union of operands
// and ranges, or operands joined all by "&&" or all by "--". Nested classes
// are kept on an explicit stack.
//
// Whether a class may match strings decides if it can be complemented:
// [^\p{RGI_Emoji}] and [^\q{ab}] are errors, [^[\q{ab}]&&a] is not (an
// intersection holds strings only when every operand does, a subtraction
// only when its first operand does).
bool PatternValidator::parse_class_set() {
  enum class Operator : uint8_t { none, union_of, intersection, subtraction };
  struct Level {
    uint32_t start;
    bool negated;
    Operator op = Operator::none;
    uint32_t operands = 0;
    bool expecting_operand = false;  // right after "&&" or "--"
    bool last_was_range = false;
    // Three running answers are kept because the operator that decides between them may not be
    // known until later: `any` serves a union, `all` an intersection and `first` a subtraction.
    // `all` starts as true so that the first operand settles it.
    bool strings_in_any = false;
    bool strings_in_all = true;
    bool strings_in_first = false;
  };
  std::vector<Level> levels;

  auto open = [&] {
    Level level{pos_++, false};
    if (next_is('^')) {
      level.negated = true;
      ++pos_;
    }
    levels.push_back(level);
  };
  auto add_operand = [&](uint32_t at, bool may_contain_strings, bool is_range) {
    Level& level = levels.back();
    if (level.op == Operator::intersection || level.op == Operator::subtraction) {
      // An operand after `&&` or `--` uses up the expectation, so `[a&&bc]` fails at `c`. A range
      // can't be an operand of either operator, so `[a&&b-c]` fails too.
      if (!level.expecting_operand || is_range) return fail(at, message::invalid_set_operation);
      level.expecting_operand = false;
    } else if (level.operands > 0) {
      level.op = Operator::union_of;
    }
    if (level.operands == 0) level.strings_in_first = may_contain_strings;
    level.strings_in_any = level.strings_in_any || may_contain_strings;
    level.strings_in_all = level.strings_in_all && may_contain_strings;
    level.last_was_range = is_range;
    ++level.operands;
    return true;
  };

  open();
  while (true) {
    if (at_end()) return fail(levels.back().start, message::unterminated_class);
    Level& level = levels.back();
    const char c = src_[pos_];
    const uint32_t at = pos_;

    if (c == ']') {
      if (level.expecting_operand) return fail(at, message::invalid_set_operation);
      ++pos_;
      // After pop_back() `level` is dead, so the answer is worked out first and then handed to the
      // enclosing class, where the whole inner class counts as one operand.
      const bool may_contain_strings = level.op == Operator::intersection  ? level.strings_in_all
                                       : level.op == Operator::subtraction ? level.strings_in_first
                                                                           : level.strings_in_any;
      if (level.negated && may_contain_strings) return fail(level.start, message::negated_class_strings);
      levels.pop_back();
      if (levels.empty()) return true;
      if (!add_operand(at, may_contain_strings, false)) return false;
      continue;
    }

    if ((c == '&' && next_is('&', 1)) || (c == '-' && next_is('-', 1))) {
      const Operator op = c == '&' ? Operator::intersection : Operator::subtraction;
      // An operator may start after exactly one operand that isn't a range, or repeat itself after
      // a further operand. So `[ab&&c]`, `[a-z--b]` and `[a&&b--c]` fail, and `[a&&b&&c]` passes.
      const bool first_operator = level.op == Operator::none && level.operands == 1 && !level.last_was_range;
      const bool same_operator = level.op == op && !level.expecting_operand;
      if (!first_operator && !same_operator) return fail(at, message::invalid_set_operation);
      level.op = op;
      level.expecting_operand = true;
      pos_ += 2;
      if (op == Operator::intersection && next_is('&')) return fail(pos_, message::invalid_set_operation);
      continue;
    }

    if (c == '[') {
      open();
      continue;
    }

    if (c == '\\' && pos_ + 1 < src_.size()) {
      const char e = src_[pos_ + 1];
      if (is_one_of(e, "dDsSwW")) {
        pos_ += 2;
        if (!add_operand(at, false, false)) return false;
        continue;
      }
      if (e == 'p' || e == 'P') {
        // parse_property_escape is called with pos_ on the `p`, whereas
        // parse_class_string_disjunction starts on the backslash, so pos_ isn't moved for `\q`.
        ++pos_;
        bool may_contain_strings = false;
        if (!parse_property_escape(at, may_contain_strings)) return false;
        if (!add_operand(at, may_contain_strings, false)) return false;
        continue;
      }
      if (e == 'q') {
        bool may_contain_strings = false;
        if (!parse_class_string_disjunction(may_contain_strings)) return false;
        if (!add_operand(at, may_contain_strings, false)) return false;
        continue;
      }
    }

    char32_t first = 0;
    if (!parse_class_set_character(first)) return false;
    // A single `-` must join two characters here: `[a-]` fails, as the `]` is refused as a
    // character, and the `--` in `[a--b]` is left to the operator test above.
    if (next_is('-') && !next_is('-', 1)) {
      ++pos_;
      if (at_end()) return fail(levels.back().start, message::unterminated_class);
      char32_t last = 0;
      if (!parse_class_set_character(last)) return false;
      if (first > last) return fail(at, message::range_out_of_order);
      if (!add_operand(at, false, true)) return false;
    } else if (!add_operand(at, false, false)) {
      return false;
    }
  }
}

bool PatternValidator::parse_class_set_character(char32_t& value) {
  const char c = src_[pos_];
  if (c == '\\') {
    const uint32_t start = pos_++;
    if (at_end()) return fail(start, message::escape_at_end);
    const char e = src_[pos_];
    if (e == 'b') {
      value = 0x08;
      ++pos_;
      return true;
    }
    if (is_class_set_reserved_punctuator(e)) {
      value = e;
      ++pos_;
      return true;
    }
    return parse_character_escape(EscapeContext::class_set, start, value);
  }
  if (is_class_set_syntax_character(c)) return fail(pos_, message::invalid_class_set_character);
  // A doubled punctuator such as `!!` is reserved by the v flag, while a single one is an ordinary
  // character.
  if (is_class_set_reserved_double_punctuator(c) && next_is(c, 1)) {
    return fail(pos_, message::invalid_set_operation);
  }
  int length = 0;
  value = peek_code_point(length);
  pos_ += length;
  return true;
}

// \q{abc|d|}: alternatives of literal strings. Any string that is not exactly
// one character makes the class one that may contain strings.
bool PatternValidator::parse_class_string_disjunction(bool& may_contain_strings) {
  const uint32_t start = pos_;
  if (!next_is('{', 2)) return fail(start, message::invalid_escape);
  pos_ += 3;
  may_contain_strings = false;
  uint32_t length = 0;
  while (true) {
    if (at_end()) return fail(start, message::unterminated_class);
    const char c = src_[pos_];
    if (c == '}' || c == '|') {
      // The length counts parsed characters. In `\q{abc|d|}` the lengths are 3, 1 and 0, so the
      // first and the empty last alternative set the flag; `\q{a|b}` leaves it false.
      if (length != 1) may_contain_strings = true;
      ++pos_;
      if (c == '}') return true;
      length = 0;
      continue;
    }
    char32_t value = 0;
    if (!parse_class_set_character(value)) return false;
    ++length;
  }
}

}  // namespace rsc::js::regexp
