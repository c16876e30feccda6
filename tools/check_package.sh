#!/usr/bin/env bash
# Packs the package and installs the tarball into a fresh project twice:
#   prebuilt: the prebuilt module, with no compiler, CMake or make on PATH;
#   source:   RSC_BOUNDARY_BUILD_FROM_SOURCE=1, a build from the packed sources.
# Each time it checks that the install printed nothing, left what it should,
# and that require, import (of the compiler entry too, when the package has
# it), tsc on the typings and `npx rsc-boundary --version` work. Offline: npm
# may take only what its cache holds (npm ci filled it).
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
version="$(node -p 'require("./package.json").version')"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

npm pack --silent --pack-destination "$work" >/dev/null
tarball="$work/rsc-boundary-$version.tgz"
echo "tarball: $(du -k "$tarball" | cut -f1) kB"

# A PATH with node and the shells npm runs scripts with, and no build tools.
no_compiler="$work/no-compiler-bin"
mkdir -p "$no_compiler"
for tool in node sh bash; do ln -s "$(command -v "$tool")" "$no_compiler/$tool"; done
npm_cli="$(command -v npm)"
npx_cli="$(command -v npx)"

fail() {
  echo "check_package: $*" >&2
  exit 1
}

check_install() {
  local mode="$1" project="$work/$1"
  mkdir -p "$project"
  cat >"$project/package.json" <<JSON
{ "name": "consumer", "version": "1.0.0", "private": true, "allowScripts": { "file:$tarball": true } }
JSON
  local started=$SECONDS output
  if [[ "$mode" == prebuilt ]]; then
    if PATH="$no_compiler" command -v cmake c++ g++ cc make >/dev/null 2>&1; then fail "a build tool is on the reduced PATH"; fi
    output="$(cd "$project" && PATH="$no_compiler" "$npm_cli" install --offline --no-audit --no-fund --foreground-scripts "$tarball" 2>&1)" ||
      fail "$mode install failed:"$'\n'"$output"
  else
    output="$(cd "$project" && RSC_BOUNDARY_BUILD_FROM_SOURCE=1 "$npm_cli" install --offline --no-audit --no-fund --foreground-scripts "$tarball" 2>&1)" ||
      fail "$mode install failed:"$'\n'"$output"
  fi
  # npm's own lines: the script banner and the summary. Anything else came from the install script.
  local printed
  printed="$(grep -v -e '^> rsc-boundary@' -e '^> node tools/install.js' -e '^added [0-9]* packages\? in' -e '^$' <<<"$output" || true)"
  [[ -z "$printed" ]] || fail "$mode install printed:"$'\n'"$printed"

  local package="$project/node_modules/rsc-boundary"
  if [[ "$mode" == prebuilt ]]; then
    [[ -f "$package/prebuilds/linux-x64/rsc_boundary.node" ]] || fail "no prebuilt module in the package"
    [[ ! -e "$package/build" ]] || fail "the prebuilt install built from source"
  else
    [[ ! -e "$package/prebuilds" ]] || fail "prebuilt modules left beside a source build"
    local leftovers
    leftovers="$(cd "$package/build" && find . -type f ! -path './Release/*.node')"
    [[ -z "$leftovers" ]] || fail "the source build left:"$'\n'"$leftovers"
  fi

  cd "$project"
  PATH="$no_compiler" node -e '
    const assert = require("node:assert/strict");
    const addon = require("rsc-boundary");
    assert.deepEqual(Object.keys(addon), ["RSCError", "validate", "FileType", "reactServerAction"]);
    assert.equal(addon.validate("\"use server\";\nexport async function save() {}\n", "a.js", true).fileType, "Server");'
  PATH="$no_compiler" node --input-type=module -e '
    import assert from "node:assert/strict";
    import addon, { validate, FileType } from "rsc-boundary";
    assert.equal(validate("\"use client\";\n", "b.jsx", false).fileType, FileType.Client);
    assert.equal(addon.validate, validate);'
  if [[ -f "$package/compiler.js" ]]; then
    # The second native module travels the same way: prebuilt, or built from source beside the first.
    PATH="$no_compiler" node -e '
      const assert = require("node:assert/strict");
      const { transformSync } = require("rsc-boundary/compiler");
      const result = transformSync("\"use server\";\nexport async function save() {}\n", { filename: "a.js", environment: "client" });
      assert.equal(result.fileType, "Server");'
    PATH="$no_compiler" node --input-type=module -e '
      import assert from "node:assert/strict";
      import { transformSync } from "rsc-boundary/compiler";
      assert.equal(typeof transformSync, "function");'
  fi
  # Every subpath the exports map offers resolves to a packed file, in both
  # forms; the manifest builders, which need no React, load in both.
  PATH="$no_compiler" node --input-type=module -e '
    import assert from "node:assert/strict";
    import { createRequire } from "node:module";
    import fs from "node:fs";
    const require = createRequire(process.cwd() + "/");
    const { exports } = JSON.parse(fs.readFileSync("node_modules/rsc-boundary/package.json", "utf8"));
    for (const subpath of Object.keys(exports)) {
      const name = "rsc-boundary" + subpath.slice(1);
      assert.ok(fs.existsSync(require.resolve(name)), name);
      assert.ok(fs.existsSync(new URL(import.meta.resolve(name))), name);
    }
    const manifest = await import("rsc-boundary/runtime/manifest");
    assert.equal(typeof manifest.createClientManifest, "function");
    assert.equal(require("rsc-boundary/runtime/manifest").createServerManifest, manifest.createServerManifest);'
  cat >use.mts <<'TS'
import { validate, FileType, RSCError, type ValidationResult } from 'rsc-boundary';
const result: ValidationResult = validate('export {};', 'a.ts', true);
const isClient: boolean = result.fileType === FileType.Client;
const rule: RSCError | undefined = result.error;
export { isClient, rule };
TS
  cat >use.cts <<'TS'
import addon = require('rsc-boundary');
export const code: Promise<string> = addon.reactServerAction('a.ts', 'a.ts', true);
TS
  cat >tsconfig.json <<'JSON'
{ "compilerOptions": { "module": "nodenext", "moduleResolution": "nodenext", "strict": true, "noEmit": true, "types": [] }, "files": ["use.mts", "use.cts"] }
JSON
  PATH="$no_compiler" node "$repo/node_modules/typescript/bin/tsc" -p tsconfig.json || fail "$mode: tsc on the typings failed"
  local shown
  shown="$(PATH="$no_compiler" "$npx_cli" --no -- rsc-boundary --version)"
  [[ "$shown" == "$version" ]] || fail "$mode: npx rsc-boundary --version printed '$shown'"
  echo "$mode install: $((SECONDS - started)) s, $(du -sk "$package" | cut -f1) kB installed, nothing printed; require, import, tsc and npx work"
  cd "$repo"
}

check_install prebuilt
check_install source
