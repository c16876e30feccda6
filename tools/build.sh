#!/usr/bin/env bash
# Configures and builds into build/ (Release). Without arguments only the addon
# (build/Release/rsc_boundary.node) is built, which is what `npm install` needs;
# with --tests the C++ test binaries and the conformance runner are built too.
# Warnings are errors when CI=true.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(--target rsc_boundary)
tests=OFF
if [[ "${1:-}" == "--tests" ]]; then
  targets=()
  tests=ON
fi
werror=OFF
if [[ "${CI:-}" == "true" ]]; then werror=ON; fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DRSC_BUILD_TESTS="$tests" -DRSC_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)" "${targets[@]}"
