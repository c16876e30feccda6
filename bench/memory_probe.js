'use strict';
// Started by measure.js with --expose-gc, in a fresh process per measurement.
//   once <group> <tool> <input>: peak resident growth of one call
//   repeat <group> <tool> <input>: resident size before and after 1,000 calls that follow 2,000 warm-up calls
// Writes one JSON line to file descriptor 3.

const fs = require('node:fs');
const { load_tools, load_addon, load_compiler } = require('./tools');
const { load_single_input } = require('./inputs');

const [addon_path, mode, group, name, index] = process.argv.slice(2);

function resident() {
  global.gc();
  return process.memoryUsage().rss;
}

// The kernel's high-water mark of resident memory. A process started by fork
// and exec inherits its parent's mark, so it is reset to the current size
// before the measured call.
function reset_peak() {
  fs.writeFileSync('/proc/self/clear_refs', '5');
}
function peak() {
  const status = fs.readFileSync('/proc/self/status', 'utf8');
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) * 1024;
}

async function call(tool, input) {
  let result = tool.run(input.code, input.name, input.path);
  if (result && typeof result.then === 'function') result = await result;
  return result;
}

async function main() {
  const tools = await load_tools(load_addon(addon_path), load_compiler());
  const tool = tools[group][name];
  // Only this input is read: memory freed before the call (another input's
  // text) would be reused by it and hide part of its growth.
  const input = load_single_input(Number(index));
  let outcome;
  if (mode === 'once') {
    const before = resident();
    reset_peak();
    const result = await call(tool, input);
    const growth = peak() - before;
    if (tool.release) tool.release(result);
    outcome = { growth: Math.max(0, growth) };
  } else {
    // Warm-up first: every worker thread's allocator arena and V8's heap
    // reach their working size within the first couple of thousand calls.
    for (let i = 0; i < 2000; ++i) await call(tool, input).then((result) => tool.release?.(result));
    const before = resident();
    for (let i = 0; i < 1000; ++i) await call(tool, input).then((result) => tool.release?.(result));
    outcome = { before, after: resident() };
  }
  tools.stop();
  fs.writeSync(3, `${JSON.stringify(outcome)}\n`);
}

main().catch((error) => {
  process.stderr.write(`${error.stack}\n`);
  process.exitCode = 1;
});
