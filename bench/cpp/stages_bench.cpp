// The cost of each stage on its own: parse, scope analysis, print, the
// validation (parse + module scan) and the whole transform, on the
// benchmark's inputs. Run from the
// repository root after `npm run bench` has installed bench/node_modules:
//   build/bench/stages_bench [--benchmark_filter=...]
// A byte-class scan of the same bytes shows the floor no lexer gets under.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "js/arena.h"
#include "js/parser/parser.h"
#include "js/printer/printer.h"
#include "js/semantic/analyze.h"
#include "js/source_type.h"
#include "transform/driver.h"
#include "transform/validate.h"

namespace {

using namespace rsc;

struct Input {
  const char* label;
  const char* path;
};

constexpr std::array kInputs = {
    Input{"small_tsx", "bench/node_modules/@tanstack/react-query/src/HydrationBoundary.tsx"},
    Input{"medium_ts", "bench/node_modules/@tanstack/query-core/src/queryClient.ts"},
    Input{"large_js", "bench/node_modules/react-dom/cjs/react-dom-client.development.js"},
    Input{"large_dts", "bench/node_modules/typescript/lib/lib.dom.d.ts"},
    Input{"multi_mb_js", "bench/node_modules/typescript/lib/typescript.js"},
};

struct Source {
  std::string text;
  js::SourceType type;
};

// Read once per process; an input that is missing skips its benchmarks.
std::optional<Source> load(const Input& input) {
  std::ifstream file(input.path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  auto type = js::source_type_from_file_name(input.path);
  return Source{std::move(text).str(), std::get<js::SourceType>(type)};
}

const Source* source_for(benchmark::State& state, size_t index) {
  static std::array<std::optional<Source>, kInputs.size()> cache;
  static std::array<bool, kInputs.size()> loaded{};
  if (!loaded[index]) {
    cache[index] = load(kInputs[index]);
    loaded[index] = true;
  }
  if (!cache[index]) {
    state.SkipWithError("input missing: run `npm run bench` once to install bench/node_modules");
    return nullptr;
  }
  return &*cache[index];
}

void finish(benchmark::State& state, const Source& source) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.text.size()));
}

// Counts bytes per class in a 256-entry table, as a lexer's first dispatch does.
void byte_class_scan(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = uint8_t(c < 128 ? (c % 7) : 7);
  for (auto _ : state) {
    std::array<uint64_t, 8> counts{};
    for (unsigned char c : source->text) ++counts[classes[c]];
    benchmark::DoNotOptimize(counts);
  }
  finish(state, *source);
}

void parse(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  for (auto _ : state) {
    js::Arena arena;
    js::ParseResult result = js::parse(arena, source->text, source->type);
    benchmark::DoNotOptimize(result.program);
  }
  finish(state, *source);
}

// The analysis only writes scope ids into the tree, so one parse serves every
// iteration (timing a fresh parse out would cost more than the analysis itself).
void analyze(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  js::Arena arena;
  js::Program& program = *js::parse(arena, source->text, source->type).program;
  for (auto _ : state) {
    js::SemanticResult result = js::analyze(program, source->text, source->type);
    benchmark::DoNotOptimize(result.model);
  }
  finish(state, *source);
}

// Printing does not change the tree, so one parse serves every iteration.
void print(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  js::Arena arena;
  js::Program& program = *js::parse(arena, source->text, source->type).program;
  for (auto _ : state) {
    std::optional<std::string> printed = js::print_program(program, {.size_hint = source->text.size()});
    benchmark::DoNotOptimize(printed);
  }
  finish(state, *source);
}

void validate(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  for (auto _ : state) {
    auto result = transform::validate_module(source->text, source->type, true);
    benchmark::DoNotOptimize(result);
  }
  finish(state, *source);
}

// The whole C++ path of one reactServerAction call after the read: validate,
// parse again, scope analysis, rewrite and print (server side).
void transform(benchmark::State& state, size_t index) {
  const Source* source = source_for(state, index);
  if (!source) return;
  auto discard = [](std::string_view) { return true; };
  std::string_view path = kInputs[index].path;
  std::string_view name = path.substr(path.rfind('/') + 1);
  for (auto _ : state) {
    std::string output = transform::transform_module(source->text, path, name, true, discard);
    benchmark::DoNotOptimize(output);
  }
  finish(state, *source);
}

void register_all() {
  using Stage = void (*)(benchmark::State&, size_t);
  constexpr std::array<std::pair<const char*, Stage>, 6> kStages = {{
      {"byte_class_scan", byte_class_scan},
      {"parse", parse},
      {"analyze", analyze},
      {"print", print},
      {"validate", validate},
      {"transform", transform},
  }};
  for (auto [stage_name, stage] : kStages) {
    for (size_t index = 0; index < kInputs.size(); ++index) {
      std::string name = std::string(stage_name) + "/" + kInputs[index].label;
      benchmark::RegisterBenchmark(name.c_str(), stage, index)->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
