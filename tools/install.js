'use strict';
// The package's install script. In an installed package it keeps the prebuilt
// native modules for this platform when they load, and otherwise builds them
// from source, keeping only build/Release/*.node. In a clone of the repository
// (a .git entry beside package.json) it always builds from source and keeps
// build/, which the tests use. It prints nothing unless it fails.
//
// RSC_BOUNDARY_BUILD_FROM_SOURCE=1 (or npm's --build-from-source) skips the
// prebuilt modules.

const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const ROOT = path.resolve(__dirname, '..');
const PREBUILDS = path.join(ROOT, 'prebuilds');
const PREBUILT = path.join(PREBUILDS, `${process.platform}-${process.arch}`);
const BUILD = path.join(ROOT, 'build');
const RELEASE = path.join(BUILD, 'Release');

function native_files(folder) {
  try {
    return fs.readdirSync(folder).filter((name) => name.endsWith('.node')).map((name) => path.join(folder, name));
  } catch {
    return [];
  }
}

// Loaded in a child process, so a module that crashes on load cannot take the install with it.
function loads(file) {
  const result = spawnSync(process.execPath, ['-e', 'require(process.argv[1])', file], { stdio: 'ignore' });
  return result.status === 0;
}

function prebuilt_modules_load() {
  const files = native_files(PREBUILT);
  return files.some((file) => path.basename(file) === 'rsc_boundary.node') && files.every(loads);
}

function build_from_source() {
  const result = spawnSync('bash', [path.join(ROOT, 'tools', 'build.sh')], { cwd: ROOT, stdio: 'inherit' });
  if (result.error !== undefined) {
    process.stderr.write(`rsc-boundary: could not run bash to build the native modules: ${result.error.message}\n`);
    return false;
  }
  return result.status === 0;
}

// Everything of a source build but the modules themselves: object files, CMake's files.
function keep_only_native_modules() {
  const modules = native_files(RELEASE).map((file) => [path.basename(file), fs.readFileSync(file)]);
  fs.rmSync(BUILD, { recursive: true, force: true });
  fs.mkdirSync(RELEASE, { recursive: true });
  for (const [name, bytes] of modules) fs.writeFileSync(path.join(RELEASE, name), bytes);
}

function main() {
  const in_clone = fs.existsSync(path.join(ROOT, '.git'));
  const from_source = process.env.RSC_BOUNDARY_BUILD_FROM_SOURCE === '1' || process.env.npm_config_build_from_source === 'true';
  if (!in_clone && !from_source && prebuilt_modules_load()) return 0;
  if (!build_from_source()) {
    if (!in_clone) fs.rmSync(BUILD, { recursive: true, force: true });  // a failed build leaves nothing behind either
    return 1;
  }
  if (!in_clone) {
    keep_only_native_modules();
    // The modules just built are the ones to load; prebuilt ones that did not load, or were passed over, go.
    fs.rmSync(PREBUILDS, { recursive: true, force: true });
  }
  return 0;
}

process.exitCode = main();
