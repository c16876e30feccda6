#!/usr/bin/env bash
# Run before `npm pack` and `npm publish`: builds the native modules and copies
# every build/Release/*.node into prebuilds/<platform>-<arch>/, the layout that
# lib/native.js and tools/install.js look in. `npm run postpack` removes the
# folder again, so a clone never loads a stale prebuilt module.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/build.sh
target="prebuilds/$(node -p 'process.platform + "-" + process.arch')"
rm -rf prebuilds
mkdir -p "$target"
cp build/Release/*.node "$target/"
