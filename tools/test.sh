#!/usr/bin/env bash
# Builds the addon, the C++ tests and the conformance runner, then runs CTest and
# the node:test suites. Fails on the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh --tests
ctest --test-dir build --output-on-failure -j"$(nproc)"
node --test tests/js/
