#!/usr/bin/env bash
# Configures and builds into build/ (Release). Without arguments the native
# modules (build/Release/*.node) are built, which is what `npm install` needs;
# with --tests the C++ test binaries and the conformance runner are built too.
# Warnings are errors when CI=true. The build's own output is shown only when
# the build fails or warns, so a good build prints nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
if [[ "${1:-}" == "--tests" ]]; then tests=ON; fi
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi
jobs="$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)"

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRSC_BUILD_TESTS="$tests" -DRSC_WERROR="$werror" &&
  cmake --build build -j"$jobs"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "rsc-boundary: the native build failed (output above). It needs CMake 3.20 or later, a C++20 compiler" \
    "(g++ 12 or clang 14), make and bash; on Debian: apt-get install cmake g++ make" >&2
  exit 1
fi
if grep -q 'warning:' "$log"; then cat "$log" >&2; fi
