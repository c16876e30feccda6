#!/usr/bin/env bash
# Builds the addon, the C++ tests and the conformance runner, then runs CTest and
# the node:test suites and the browser test. Fails on the first failing stage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh --tests
ctest --test-dir build --output-on-failure -j"$(nproc)"
node --test tests/js/
# The example app in headless Chromium; skips with one line when no browser is found.
node --test tests/browser/
