// Named groups: their names, duplicates, and the targets of \k<name>.

#include <algorithm>
#include <numeric>

#include "js/regexp/pattern_validator.h"
#include "js/unicode/unicode.h"

namespace rsc::js::regexp {

// RegExpIdentifierName up to and including '>', with pos_ after '<'. The name
// is decoded: (?<\u0061>) and (?<a>) are the same group. \u escapes follow the
// unicode reading in every mode.
bool PatternValidator::parse_group_name(uint32_t start, std::string& name) {
  name.clear();
  while (!at_end()) {
    if (src_[pos_] == '>') {
      if (name.empty()) break;
      ++pos_;
      return true;
    }
    char32_t cp = 0;
    if (src_[pos_] == '\\') {
      ++pos_;
      if (!next_is('u') || !parse_unicode_escape(true, cp)) break;
    } else {
      int length = unicode::decode_utf8(src_.data() + pos_, src_.data() + src_.size(), cp);
      if (length == 0) break;
      pos_ += length;
    }
    const bool valid = name.empty() ? unicode::is_identifier_start(cp) : unicode::is_identifier_part(cp);
    if (!valid) break;
    unicode::append_utf8(name, cp);
  }
  return fail(start, message::invalid_group_name);
}

// Records the name with the chain of (group, alternative) it sits in, which is
// what tells whether two groups of the same name can both take part in a match.
void PatternValidator::define_group_name(std::string name, uint32_t offset) {
  const auto path_start = static_cast<uint32_t>(name_paths_.size());
  for (const GroupFrame& frame : groups_) name_paths_.emplace_back(frame.disjunction_id, frame.alternative);
  group_names_.push_back({std::move(name), offset, path_start, static_cast<uint32_t>(groups_.size())});
}

// Two groups can both take part unless some disjunction holds them in two
// different alternatives: (?<a>x)|(?<a>y) is fine, (?<a>x)(?<a>y) is not.
bool PatternValidator::might_both_participate(const GroupNameDefinition& a, const GroupNameDefinition& b) const {
  const uint32_t depth = std::min(a.path_length, b.path_length);
  for (uint32_t i = 0; i < depth; ++i) {
    const auto& [a_disjunction, a_alternative] = name_paths_[a.path_start + i];
    const auto& [b_disjunction, b_alternative] = name_paths_[b.path_start + i];
    if (a_disjunction != b_disjunction) return true;
    if (a_alternative != b_alternative) return false;
  }
  return true;
}

bool PatternValidator::check_group_names() {
  if (group_names_.empty() && named_references_.empty()) return true;
  std::vector<uint32_t> by_name(group_names_.size());
  std::iota(by_name.begin(), by_name.end(), 0);
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&](uint32_t x, uint32_t y) { return group_names_[x].name < group_names_[y].name; });

  for (size_t run = 0; run < by_name.size();) {
    size_t run_end = run + 1;
    while (run_end < by_name.size() && group_names_[by_name[run_end]].name == group_names_[by_name[run]].name) {
      ++run_end;
    }
    // The run is in source order, which walks the pattern's tree depth
    // first. If two groups of the run can both take part, so can two that
    // follow each other in the run: the groups between them lie under the
    // two's common alternative, and where they pass from one term of it to a
    // later one stand two neighbours in different terms. So neighbours are
    // all that is compared, and the check stays linear.
    for (size_t i = run + 1; i < run_end; ++i) {
      const GroupNameDefinition& later = group_names_[by_name[i]];
      if (might_both_participate(group_names_[by_name[i - 1]], later)) {
        return fail(later.offset, message::duplicate_group_name);
      }
    }
    run = run_end;
  }

  for (const NamedReference& reference : named_references_) {
    const auto it =
        std::lower_bound(by_name.begin(), by_name.end(), reference.name,
                         [&](uint32_t index, const std::string& name) { return group_names_[index].name < name; });
    const bool found = it != by_name.end() && group_names_[*it].name == reference.name;
    if (!found) return fail(reference.offset, message::missing_group_for_name);
  }
  return true;
}

}  // namespace rsc::js::regexp
