// The corpus runner: parses every unit of every corpus under ../shared/corpus,
// checks the round trip through the printer (as parsed, and with the
// source's parentheses removed from the tree), prints one line of scores per
// corpus and holds the scores against the committed baseline.
//
//   conformance                        every corpus, checked against the baseline
//   conformance --corpus test262       one corpus (repeatable)
//   conformance test262/pass/language  only units under these prefixes (no baseline check;
//                                      with --corpus the corpus name may be left out)
//   conformance --update [--force]     rewrite the baseline (--force lets a score drop)
//   conformance --show test262/pass/x.js   diagnostics, printed text and round trip of one file
//   conformance --snapshot             the transform's outputs against tests/snapshot/<corpus>.tsv
//   conformance --update-snapshot      rewrite those files (after a change that means to change output)
//
// Run from the repository root (CTest does). Every run writes its results in
// the baseline format to tests/conformance/out/<corpus>.txt.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "check.h"
#include "manifest.h"
#include "parallel.h"
#include "scores.h"
#include "snapshot.h"

namespace rsc::conformance {
namespace {

// run compares the chosen root with this exact text to decide whether a missing folder may be
// skipped, so a missing folder under another --root is not skipped.
constexpr const char* kDefaultCorpusRoot = "../shared/corpus";
constexpr const char* kBaselineDirectory = "tests/conformance/baseline";
constexpr const char* kOutputDirectory = "tests/conformance/out";
constexpr const char* kSnapshotDirectory = "tests/snapshot";

// The parsed command line. The defaults describe a plain run: every unit of every corpus, held
// against the baseline.
struct Options {
  std::string corpus_root = kDefaultCorpusRoot;
  std::vector<std::string> corpora;   // empty: all
  std::vector<std::string> prefixes;  // "<corpus>/<path prefix>"; empty: all units
  // Either CORPUS/PATH or the path of a plain file; empty when --show was not given.
  std::string show;
  bool update = false;
  bool force = false;
  // Set by --update-snapshot as well, so this flag alone selects snapshot mode and update_snapshot
  // then chooses writing over comparing.
  bool snapshot = false;
  bool update_snapshot = false;
  // 0 means one thread per hardware thread, and at least one when the hardware count is unknown.
  unsigned threads = 0;
};

void print_usage() {
  std::fprintf(stderr,
               "usage: conformance [--root DIR] [--corpus NAME]... [--threads N] [--update [--force]]\n"
               "                   [--show CORPUS/PATH | --show FILE] [CORPUS/PATH-PREFIX]...\n"
               "       conformance [--root DIR] [--corpus NAME]... [--threads N] --snapshot | --update-snapshot\n");
}

// Returns false for an unknown option, a missing value or options that clash, and main then prints
// the usage. --corpus and prefixes add up when repeated, while a later --root, --show or --threads
// replaces the earlier one.
bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read it again as an
    // option: for `--threads 4` at i = 1, i becomes 2 here and the loop goes on at 3.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string text;
    if (argument == "--root") {
      if (!value(options.corpus_root)) return false;
    } else if (argument == "--corpus") {
      if (!value(text)) return false;
      options.corpora.push_back(text);
    } else if (argument == "--show") {
      if (!value(options.show)) return false;
    } else if (argument == "--threads") {
      if (!value(text)) return false;
      options.threads = static_cast<unsigned>(std::stoul(text));
    } else if (argument == "--update") {
      options.update = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (argument == "--snapshot") {
      options.snapshot = true;
    } else if (argument == "--update-snapshot") {
      options.snapshot = options.update_snapshot = true;
    } else if (argument.starts_with("-")) {
      return false;
    } else {
      options.prefixes.push_back(argument);
    }
  }
  // Snapshots are kept for whole corpora, so prefixes, --update and --show are refused beside
  // them; --corpus stays allowed.
  if (options.snapshot && (options.update || !options.prefixes.empty() || !options.show.empty())) return false;
  // --force only relaxes what --update may write, so it is refused alone.
  return !(options.force && !options.update);
}

// False means the file could not be opened; an empty file gives true and an empty text.
bool read_text(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

bool write_text(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  return static_cast<bool>(file);
}

// --show: everything about one file.
int show(const Options& options, const std::vector<Corpus>& corpora) {
  // Stays null when the argument matches no unit; the argument is then tried as a path on disk.
  const Unit* unit = nullptr;
  const Corpus* owner = nullptr;
  for (const Corpus& corpus : corpora) {
    for (const Unit& candidate : corpus.units) {
      if (corpus.name + "/" + candidate.path == options.show) {
        unit = &candidate;
        owner = &corpus;
      }
    }
  }
  UnitReport report;
  UnitOutcome outcome;
  if (unit != nullptr) {
    outcome = check_unit(*unit, owner->directory, &report);
  } else {
    std::string source;
    if (!read_text(options.show, source)) {
      std::fprintf(stderr, "conformance: %s is neither a corpus unit nor a readable file\n", options.show.c_str());
      return 2;
    }
    // A file outside the corpora has no manifest entry to give its source type, so the type is
    // worked out from the path.
    outcome = check_source(source, options.show, unit_source_type(options.show), &report);
  }
  // Only check_unit can report this; the plain-file branch has already returned on a failed read.
  if (!outcome.read) {
    std::fprintf(stderr, "conformance: cannot read %s\n", options.show.c_str());
    return 2;
  }
  if (unit != nullptr)
    std::printf("expected: %s%s%s\n", unit->expect == Expectation::Pass ? "pass" : "fail",
                unit->kind.empty() ? "" : " ", unit->kind.c_str());
  std::printf("diagnostics: %s\n%s", outcome.has_diagnostics ? "yes" : "none", report.diagnostics.c_str());
  if (!report.trip.printed.empty()) std::printf("--- printed\n%s--- end\n", report.trip.printed.c_str());
  std::printf("round trip: %s\n%s", round_trip_name(outcome.round_trip), report.trip.detail.c_str());
  // Without a clean parse there is nothing further to show. The exit code is 0 here and at the
  // end, whatever the checks found, because --show informs and does not judge.
  if (outcome.round_trip == RoundTrip::NotRun) return 0;
  std::printf("transform, both sides: %s\n%s", transform_check_name(outcome.transform), report.transform.c_str());
  std::printf("round trip without the source's parentheses: %s\n", round_trip_name(outcome.bare_round_trip));
  if (outcome.bare_round_trip != RoundTrip::Ok && !report.bare_trip.printed.empty())
    std::printf("--- printed without them\n%s--- end\n%s", report.bare_trip.printed.c_str(),
                report.bare_trip.detail.c_str());
  return 0;
}

// --snapshot: the digests of every corpus's transform outputs against the
// committed ones; every changed row is a failure until --update-snapshot.
int check_snapshot(const Options& options, const std::vector<Corpus>& corpora) {
  std::filesystem::create_directories(kOutputDirectory);
  std::filesystem::create_directories(kSnapshotDirectory);
  unsigned threads = options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  bool changed = false;
  for (const Corpus& corpus : corpora) {
    // Sized in advance so each job writes only its own slot: no lock is needed, and the rows keep
    // the units' order whichever thread finishes first.
    std::vector<std::string> rows(corpus.units.size());
    run_parallel(rows.size(), threads, [&](size_t i) { rows[i] = snapshot_row(corpus.units[i], corpus.directory); });
    // Units that gave no row are dropped here, so the counts printed below are of rows, not of all
    // units in the corpus.
    std::erase_if(rows, [](const std::string& row) { return row.empty(); });
    std::string actual = format_snapshot(corpus.name, rows);
    std::string committed_path = std::string(kSnapshotDirectory) + "/" + corpus.name + ".tsv";
    std::string output_path = std::string(kOutputDirectory) + "/" + corpus.name + ".snapshot.tsv";
    // Written before the comparison because the diff command printed below names this file.
    write_text(output_path, actual);
    if (options.update_snapshot) {
      if (!write_text(committed_path, actual)) {
        std::fprintf(stderr, "conformance: cannot write %s\n", committed_path.c_str());
        return 2;
      }
      std::printf("snapshot %s: %zu units written to %s\n", corpus.name.c_str(), rows.size(), committed_path.c_str());
      continue;
    }
    std::string committed;
    // A missing snapshot counts as a change, so a newly added corpus fails until its snapshot is
    // written. The loop goes on, to report the other corpora too.
    if (!read_text(committed_path, committed)) {
      std::printf("snapshot %s: no committed snapshot at %s\n", corpus.name.c_str(), committed_path.c_str());
      changed = true;
      continue;
    }
    std::vector<std::string> differences = snapshot_differences(committed, actual);
    if (differences.empty()) {
      std::printf("snapshot %s: %zu units unchanged\n", corpus.name.c_str(), rows.size());
      continue;
    }
    changed = true;
    std::printf("snapshot %s: %zu units changed (diff %s %s)\n", corpus.name.c_str(), differences.size(),
                committed_path.c_str(), output_path.c_str());
    // Keeps a broad change readable: 25 differences print 20 lines and then `... and 5 more`.
    constexpr size_t kListed = 20;
    for (size_t i = 0; i < differences.size() && i < kListed; ++i) std::printf("  %s\n", differences[i].c_str());
    if (differences.size() > kListed) std::printf("  ... and %zu more\n", differences.size() - kListed);
  }
  if (changed) std::printf("FAILED: the transform's outputs changed; if that is meant, run --update-snapshot\n");
  return changed ? 1 : 0;
}

// A prefix names units by `<corpus>/<path>` or, with --corpus, by path alone.
bool selected(const Options& options, const Unit& unit) {
  if (options.prefixes.empty()) return true;
  // Both forms are tried whether or not --corpus was given. The match is by characters, not by
  // folders, so `pass/lang` also selects `pass/language/x.js`.
  std::string full = unit.corpus + "/" + unit.path;
  for (const std::string& prefix : options.prefixes)
    if (full.starts_with(prefix) || unit.path.starts_with(prefix)) return true;
  return false;
}

// Turns the outcomes of one corpus's checked units into its scores.
CorpusScores score_corpus(const Corpus& corpus, const std::vector<const Unit*>& units,
                          const std::vector<UnitOutcome>& outcomes) {
  // units and outcomes run in parallel: outcomes[i] belongs to units[i].
  CorpusScores scores;
  scores.corpus = corpus.name;
  Score parse, reject, round_trip, bare_round_trip, transform;
  parse.name = "parse";
  reject.name = "reject";
  round_trip.name = "round-trip";
  bare_round_trip.name = "bare-round-trip";
  transform.name = "transform";
  parse.lists_units = reject.lists_units = round_trip.lists_units = bare_round_trip.lists_units = true;
  transform.lists_units = true;
  // These three are counted only over units that met parse, so their totals move with it: if 8 of
  // 10 units parse, parse is 8/10 and each of the three is out of 8.
  round_trip.prerequisite = bare_round_trip.prerequisite = transform.prerequisite = "parse";
  std::vector<Score> by_kind;
  for (size_t i = 0; i < units.size(); ++i) {
    const Unit& unit = *units[i];
    const UnitOutcome& outcome = outcomes[i];
    if (unit.expect == Expectation::Pass) {
      ++parse.total;
      // An unreadable unit counts as a parse failure and does not enter the totals of the later
      // scores. Diagnostics from the scope analysis keep a unit out in the same way.
      if (outcome.read && !outcome.has_diagnostics) {
        ++parse.met;
        ++round_trip.total;
        ++bare_round_trip.total;
        if (outcome.round_trip == RoundTrip::Ok)
          ++round_trip.met;
        else
          round_trip.failing.push_back(unit.path);
        if (outcome.bare_round_trip == RoundTrip::Ok)
          ++bare_round_trip.met;
        else
          bare_round_trip.failing.push_back(unit.path);
        ++transform.total;
        if (outcome.transform == TransformCheck::Ok)
          ++transform.met;
        else
          transform.failing.push_back(unit.path);
      } else {
        parse.failing.push_back(unit.path);
      }
      continue;
    }
    // Requires a successful read, so a missing file cannot pass for a correct rejection.
    bool rejected = outcome.read && outcome.has_diagnostics;
    ++reject.total;
    if (rejected)
      ++reject.met;
    else
      reject.failing.push_back(unit.path);
    // A unit with a kind counts twice, in `reject` and in `reject.<kind>`. The kind's score holds
    // only numbers; the failing path is listed under `reject`.
    if (unit.kind.empty()) continue;
    std::string name = "reject." + unit.kind;
    auto found = std::find_if(by_kind.begin(), by_kind.end(), [&](const Score& s) { return s.name == name; });
    if (found == by_kind.end()) {
      by_kind.emplace_back().name = name;
      // emplace_back may move the vector's storage, so the iterator is taken afresh.
      found = by_kind.end() - 1;
    }
    ++found->total;
    if (rejected) ++found->met;
  }
  // Ordering by name makes the result independent of which kind was met first.
  std::sort(by_kind.begin(), by_kind.end(), [](const Score& a, const Score& b) { return a.name < b.name; });
  scores.scores.push_back(std::move(parse));
  // A corpus with no unit expected to fail gets no reject score, rather than a 0/0 that would read
  // as 100%.
  if (reject.total > 0) {
    scores.scores.push_back(std::move(reject));
    for (Score& score : by_kind) scores.scores.push_back(std::move(score));
  }
  scores.scores.push_back(std::move(round_trip));
  scores.scores.push_back(std::move(bare_round_trip));
  scores.scores.push_back(std::move(transform));
  // Sorted so that two runs with the same failures list them in the same order.
  for (Score& score : scores.scores) std::sort(score.failing.begin(), score.failing.end());
  return scores;
}

std::string summary_line(const CorpusScores& scores) {
  std::ostringstream line;
  char name[16];
  // Pads the name to 12 characters so the figures line up; the buffer cuts a name after 15.
  std::snprintf(name, sizeof name, "%-12s", scores.corpus.c_str());
  line << name;
  for (const Score& score : scores.scores) {
    // An empty score shows as 100%. Multiplying by 100.0 first makes the division floating-point:
    // 7 of 8 gives 87.50, where integers would give 0.
    double percent = score.total == 0 ? 100.0 : 100.0 * score.met / score.total;
    char figure[96];
    std::snprintf(figure, sizeof figure, " %s %u/%u (%.2f%%)", score.name.c_str(), score.met, score.total, percent);
    line << figure;
  }
  return line.str();
}

// What the runner returns when the default corpus folder is absent (a clone
// with nothing beside it); CTest reports the test as skipped. RSC_REQUIRE_CORPUS=1
// makes the absence a failure, so CI cannot pass by skipping.
constexpr int kSkippedExitCode = 77;

// Loads the corpora, then goes to --show, to the snapshot check or to the scored run. The scored
// run checks all selected units in parallel first, and only afterwards scores, prints and compares
// them corpus by corpus on this thread.
int run(const Options& options) {
  std::vector<Corpus> corpora;
  std::string error;
  const char* required = std::getenv("RSC_REQUIRE_CORPUS");
  bool corpus_required = required != nullptr && std::strcmp(required, "1") == 0;
  if (options.corpus_root == kDefaultCorpusRoot && !corpus_required && !std::filesystem::exists(options.corpus_root)) {
    std::fprintf(stderr, "conformance: skipped: no corpus at %s (RSC_REQUIRE_CORPUS=1 makes this a failure)\n",
                 kDefaultCorpusRoot);
    return kSkippedExitCode;
  }
  if (!load_corpora(options.corpus_root, corpora, error)) {
    std::fprintf(stderr, "conformance: %s\n", error.c_str());
    return 2;
  }
  // Comes before the --corpus filter, so a unit of any loaded corpus can be shown.
  if (!options.show.empty()) return show(options, corpora);

  if (!options.corpora.empty()) {
    // A name that matches no corpus is ignored as long as another one matches; if none does, the
    // check below ends the run.
    std::erase_if(corpora, [&](const Corpus& corpus) {
      return std::find(options.corpora.begin(), options.corpora.end(), corpus.name) == options.corpora.end();
    });
  }
  if (corpora.empty()) {
    std::fprintf(stderr, "conformance: no corpus selected under %s\n", options.corpus_root.c_str());
    return 2;
  }
  if (options.snapshot) return check_snapshot(options, corpora);
  // A partial run cannot be held against whole-corpus scores, so it neither reads nor writes a
  // baseline.
  bool subset = !options.prefixes.empty();
  if (subset && options.update) {
    std::fprintf(stderr, "conformance: --update needs whole corpora, not path prefixes\n");
    return 2;
  }

  // One flat list over all corpora lets the threads work across corpus borders. It holds pointers
  // into corpora, which must not be changed from here on; the filter above had to come first.
  std::vector<const Unit*> units;
  std::vector<size_t> corpus_of_unit;
  for (size_t c = 0; c < corpora.size(); ++c) {
    for (const Unit& unit : corpora[c].units) {
      if (!selected(options, unit)) continue;
      units.push_back(&unit);
      corpus_of_unit.push_back(c);
    }
  }
  std::vector<UnitOutcome> outcomes(units.size());
  unsigned threads = options.threads != 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency());
  auto started = std::chrono::steady_clock::now();
  // Each job fills only outcomes[i], so the results need no lock. The null report spares rendering
  // texts that nobody would read.
  run_parallel(units.size(), threads,
               [&](size_t i) { outcomes[i] = check_unit(*units[i], corpora[corpus_of_unit[i]].directory, nullptr); });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::filesystem::create_directories(kOutputDirectory);
  std::filesystem::create_directories(kBaselineDirectory);
  // Both flags end in exit code 1, but are kept apart because a refused update has already printed
  // its own message and needs no FAILED line.
  bool regressed = false;
  bool refused = false;
  for (size_t c = 0; c < corpora.size(); ++c) {
    std::vector<const Unit*> corpus_units;
    std::vector<UnitOutcome> corpus_outcomes;
    for (size_t i = 0; i < units.size(); ++i) {
      if (corpus_of_unit[i] != c) continue;
      corpus_units.push_back(units[i]);
      corpus_outcomes.push_back(outcomes[i]);
    }
    // Reported here and not in the jobs, so the messages come in unit order and do not mix between
    // threads.
    for (size_t i = 0; i < corpus_units.size(); ++i) {
      if (!corpus_outcomes[i].read)
        std::fprintf(stderr, "conformance: cannot read %s/%s\n", corpora[c].name.c_str(),
                     corpus_units[i]->path.c_str());
    }
    // Leaves out corpora the prefixes did not touch; in a full run even an empty corpus is scored.
    if (subset && corpus_units.empty()) continue;
    CorpusScores scores = score_corpus(corpora[c], corpus_units, corpus_outcomes);
    std::printf("%s\n", summary_line(scores).c_str());
    std::string results = format_baseline(scores);
    // Written before the baseline is looked at, so a failing run leaves its results behind. A
    // partial run has its own file name and does not overwrite the full results.
    write_text(std::string(kOutputDirectory) + "/" + corpora[c].name + (subset ? ".subset.txt" : ".txt"), results);
    if (subset) continue;

    std::string baseline_path = std::string(kBaselineDirectory) + "/" + corpora[c].name + ".txt";
    std::string baseline_text;
    CorpusScores baseline;
    bool has_baseline = read_text(baseline_path, baseline_text);
    // A malformed baseline ends the run even with --update, which therefore does not overwrite it.
    if (has_baseline && !parse_baseline(corpora[c].name, baseline_text, baseline)) {
      std::fprintf(stderr, "conformance: %s is not a baseline file\n", baseline_path.c_str());
      return 2;
    }
    // With no baseline an empty comparison stands in, so the steps below need no separate path.
    Comparison comparison = has_baseline ? compare_to_baseline(scores, baseline) : Comparison{};
    for (const std::string& drop : comparison.drops) std::printf("  score dropped: %s\n", drop.c_str());
    for (const std::string& failure : comparison.new_failures) std::printf("  new failure: %s\n", failure.c_str());
    if (!has_baseline) std::printf("  no baseline yet (%s)\n", baseline_path.c_str());
    if (comparison.newly_met > 0 && !options.update)
      std::printf("  %u listed units pass now: run with --update to ratchet the baseline\n", comparison.newly_met);

    if (options.update) {
      // Refusal concerns this corpus only. The loop goes on, so in one run some baselines may be
      // rewritten while others are kept.
      if (comparison.regressed() && !options.force) {
        std::printf("  baseline kept: scores would drop (use --update --force to accept)\n");
        refused = true;
      } else if (!write_text(baseline_path, results)) {
        // Ends the run at once; baselines already written for earlier corpora stay written.
        std::fprintf(stderr, "conformance: cannot write %s\n", baseline_path.c_str());
        return 2;
      } else {
        std::printf("  baseline written: %s\n", baseline_path.c_str());
      }
    } else if (comparison.regressed()) {
      regressed = true;
    }
  }
  std::printf("%zu units in %.2f s on %u threads; results in %s/\n", units.size(), seconds, threads, kOutputDirectory);
  if (regressed) std::printf("FAILED: below the baseline (see above)\n");
  return regressed || refused ? 1 : 0;
}

}  // namespace
}  // namespace rsc::conformance

// Exit codes: 0 for success or a finished --show; 1 for a regression, a refused baseline or a
// changed snapshot; 2 when the run could not be carried out, as with bad usage or a broken
// baseline; 77 for a skipped run.
int main(int argc, char** argv) {
  rsc::conformance::Options options;
  if (!rsc::conformance::parse_options(argc, argv, options)) {
    rsc::conformance::print_usage();
    return 2;
  }
  return rsc::conformance::run(options);
}
