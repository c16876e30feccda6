#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan+UBSan, libFuzzer) and runs each for a
# given time, seeded from the corpora and from fuzz/regressions/.
#
#   bash fuzz/run.sh [--seconds N] [--per-corpus N|all] [--seed N] [--parallel] [--build DIR] [TARGET...]
#
# --seconds     time per target (default 10)
# --per-corpus  corpus files per corpus used as seeds (default 100; 'all' for long runs)
# --seed        libFuzzer's random seed (default: a new one each run); CI fixes
#               it, so that its short run checks the same inputs every time and
#               fails on a regression, not on a new discovery
# --parallel    run the targets at the same time instead of one after another
# --build       build directory (default build-fuzz); the grown corpus of each
#               target stays in DIR/corpus/TARGET between runs
# TARGET        lexer, parser, round_trip, validate, transform, compile, input_map (default: all)
#
# A finding is written to DIR/findings/ and makes the script fail; keep its
# input (minimised with -minimize_crash=1) in fuzz/regressions/ once fixed.
# Each target's log is DIR/logs/TARGET.txt; the last line of each run gives
# its executions.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=10
per_corpus=100
seed=0
parallel=false
build=build-fuzz
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --per-corpus) per_corpus="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --parallel) parallel=true; shift ;;
    --build) build="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [[ ${#targets[@]} -eq 0 ]]; then targets=(lexer parser round_trip validate transform compile input_map); fi

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRSC_SANITIZE=address \
  -DRSC_FUZZ=ON -DRSC_BUILD_TESTS=OFF -DRSC_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

# The compile target's seeds add directive forms of each file (build_seeds.js --directives).
make_seeds() {
  local dir="$1"; shift
  [[ -d "$dir" ]] && return
  if [[ "$per_corpus" == all ]]; then
    node fuzz/build_seeds.js "$dir" "$@"
  else
    node fuzz/build_seeds.js "$dir" --per-corpus "$per_corpus" "$@"
  fi
}
make_seeds "$build/seeds-$per_corpus"
if [[ " ${targets[*]} " == *" compile "* ]]; then make_seeds "$build/seeds-compile-$per_corpus" --directives; fi
mkdir -p "$build/findings" "$build/logs"

run_target() {
  local target="$1"
  local seeds="$build/seeds-$per_corpus" extra=()
  if [[ "$target" == compile ]]; then
    seeds="$build/seeds-compile-$per_corpus"
    extra=(-dict=fuzz/compile.dict)
  fi
  # Its input is a source map's JSON: seeds of its own, and a dictionary.
  if [[ "$target" == input_map ]]; then
    seeds=fuzz/input_map_seeds
    extra=(-dict=fuzz/input_map.dict)
  fi
  mkdir -p "$build/corpus/$target"
  # stdout is closed: validation prints every syntax error report there.
  # -timeout makes a single input that runs for 10 s a finding (a hang).
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "${extra[@]}" \
    "$build/corpus/$target" fuzz/regressions "$seeds" >"$build/logs/$target.txt" 2>&1
}

summary() {
  local target="$1" status="$2"
  local runs
  runs="$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$build/logs/$target.txt" | grep -oE '[0-9]+$' || true)"
  if [[ "$status" -eq 0 ]]; then
    echo "$target: ${runs:-?} executions in ${seconds}s, no finding"
  else
    echo "$target: FINDING after ${runs:-?} executions (see $build/logs/$target.txt and $build/findings/)"
    grep -E 'ERROR|runtime error|fuzz finding|SUMMARY' "$build/logs/$target.txt" | head -5
  fi
}

failed=0
if $parallel; then
  declare -A pids
  for target in "${targets[@]}"; do
    run_target "$target" &
    pids[$target]=$!
  done
  for target in "${targets[@]}"; do
    status=0
    wait "${pids[$target]}" || status=$?
    summary "$target" "$status"
    [[ "$status" -eq 0 ]] || failed=1
  done
else
  for target in "${targets[@]}"; do
    status=0
    run_target "$target" || status=$?
    summary "$target" "$status"
    [[ "$status" -eq 0 ]] || failed=1
  done
fi
exit "$failed"
