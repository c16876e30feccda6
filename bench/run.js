'use strict';
// `npm run bench` (from the repository root): installs the benchmark's own
// packages when they are missing, builds the addon when it is missing, then
// runs the measuring process and prints its report (Markdown).
//   node bench/run.js [--addon path/to/rsc_boundary.node] [--quick]

const fs = require('node:fs');
const path = require('node:path');
const { spawn, spawnSync } = require('node:child_process');

const bench = __dirname;
const root = path.join(bench, '..');

function run_or_exit(command, args, cwd) {
  const outcome = spawnSync(command, args, { cwd, stdio: 'inherit' });
  if (outcome.status !== 0) process.exit(outcome.status ?? 1);
}

const args = process.argv.slice(2);
const addon_flag = args.indexOf('--addon');
const addon_path = addon_flag >= 0 ? path.resolve(args[addon_flag + 1]) : path.join(root, 'build/Release/rsc_boundary.node');

if (!fs.existsSync(path.join(bench, 'node_modules/.package-lock.json'))) {
  run_or_exit('npm', ['ci', '--no-audit', '--no-fund'], bench);
}
if (!fs.existsSync(addon_path)) {
  if (!fs.existsSync(path.join(root, 'node_modules'))) run_or_exit('npm', ['install', '--no-audit', '--no-fund'], root);
  else run_or_exit('bash', ['tools/build.sh'], root);
}

// The measuring process's standard output takes reactServerAction's binding
// dump and is dropped; its report arrives on descriptor 3.
const measure = spawn(process.execPath, [path.join(bench, 'measure.js'), addon_path, ...args], {
  stdio: ['ignore', 'ignore', 'inherit', 'pipe'],
});
measure.stdio[3].pipe(process.stdout);
measure.on('exit', (code) => {
  process.exitCode = code ?? 1;
});
