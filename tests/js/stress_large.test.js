'use strict';
// A 100 MB module through validate and reactServerAction (both sides): each
// call completes, and the memory the process takes on top of the module's
// own text stays within a small multiple of the module's size.
//
// In a child process (this file with --child), so that its peak resident
// size is this test's alone.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fork } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const kModuleBytes = 100 * 2 ** 20;

// Unique declarations of several kinds, so that nothing is redeclared.
function largeModule() {
  const parts = ['const o0 = null;\n'];
  let size = 0;
  for (let i = 1; size < kModuleBytes; ++i) {
    const part =
      `export function f${i}(a, b = [1, 2.5, 'x']) { if (a > b.length) return a * ${i}; return \`\${a}:\${b}\`; }\n` +
      `const o${i} = { key: "v${i}", list: [f${i}(1), -${i}], nested: { deep: o${i - 1}?.key ?? null } };\n`;
    parts.push(part);
    size += part.length;
  }
  return parts.join('');
}

// Resident size now and its peak since the last reset, from the kernel's
// accounting (writing 5 to clear_refs resets the peak).
function residentMegabytes(field) {
  const status = fs.readFileSync('/proc/self/status', 'utf8');
  return Number(status.match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'))[1]) / 1024;
}

async function runChild() {
  require('node:v8').setFlagsFromString('--expose-gc');
  const collectGarbage = require('node:vm').runInNewContext('gc');
  const { validate, reactServerAction } = require(root);
  const code = largeModule();
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-large-'));
  const file = path.join(directory, 'large.js');
  fs.writeFileSync(file, code);
  const report = { moduleMegabytes: code.length / 2 ** 20, steps: [] };
  const step = async (name, run) => {
    collectGarbage();
    const before = residentMegabytes('VmRSS');
    fs.writeFileSync('/proc/self/clear_refs', '5');
    const started = Date.now();
    let outcome;
    try {
      outcome = await run();
    } catch (error) {
      outcome = `${error.code}: ${error.message}`;
    }
    const seconds = (Date.now() - started) / 1000;
    report.steps.push({ name, outcome, seconds, addedMegabytes: residentMegabytes('VmHWM') - before });
  };
  await step('validate', () => (typeof validate(code, 'large.js', false).fileType === 'string' ? 'result' : 'malformed'));
  for (const isServer of [true, false]) {
    await step(`reactServerAction isServer=${isServer}`, async () => {
      const text = await reactServerAction(file, 'large.js', isServer);
      return text.length > code.length / 2 ? 'result' : `a text of only ${text.length} characters`;
    });
  }
  fs.rmSync(directory, { recursive: true, force: true });
  process.send(report);
}

if (process.argv[2] === '--child') {
  runChild().catch((error) => {
    console.error(error);
    process.exit(1);
  });
} else {
  test('a 100 MB module validates and transforms within a small multiple of its size', { timeout: 300000 }, async () => {
    const child = fork(__filename, ['--child'], { stdio: ['ignore', 'ignore', 'pipe', 'ipc'] });
    let stderr = '';
    let report = null;
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('message', (message) => (report = message));
    const [code, signal] = await new Promise((resolve) => child.on('exit', (...status) => resolve(status)));
    assert.equal(signal, null, `the child died of ${signal}:\n${stderr.slice(-4000)}`);
    assert.equal(code, 0, `the child failed:\n${stderr.slice(-4000)}`);
    const summary = JSON.stringify(report, null, 2);
    for (const { outcome } of report.steps) assert.equal(outcome, 'result', summary);
    // The memory a call adds is its copy of the text, the syntax tree (about
    // 11 bytes per byte of this dense module), the scopes of the transform
    // (about 5) and the printed text: about 10 times the module for validate
    // and 17 for the transform. The bound catches anything that grows faster
    // than the module does.
    for (const { addedMegabytes } of report.steps) assert.ok(addedMegabytes < 24 * report.moduleMegabytes, summary);
  });
}
