'use strict';
// Pathological modules through the addon: nesting 10^5 and 10^6 deep of every
// recursive form, long flat chains, very long lines, NUL bytes, random bytes,
// lone surrogates, huge identifiers and strings. Each is validated on the
// JavaScript main thread, in a worker thread with a 1 MB stack, and
// transformed by reactServerAction on the runtime's workers (both sides):
// every call gives a result or a syntax report and a clean error, never a
// crash or a hang.
//
// The calls run in a child process (this file with --child): a crash then
// fails the test with its signal instead of taking the runner down, and the
// reports, which quote megabyte-long lines, go to the child's closed stdout.
const test = require('node:test');
const assert = require('node:assert/strict');
const { fork } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');

// head + open × depth + atom + close × depth + tail; a flat form (a long
// left-nested chain or list, empty `open`) must always be accepted.
const forms = [
  ['parentheses', 'm.js', 'x = ', '(', '1', ')', ';'],
  ['arrays', 'm.js', 'x = ', '[', '1', ']', ';'],
  ['objects', 'm.js', 'x = ', '{a: ', '1', '}', ';'],
  ['call arguments', 'm.js', '', 'f(', '1', ')', ';'],
  ['computed members', 'm.js', '', 'a[', '0', ']', ';'],
  ['new', 'm.js', 'x = ', 'new ', 'a', '', ';'],
  ['unary operators', 'm.js', 'x = ', '!-~+', 'a', '', ';'],
  ['typeof', 'm.js', 'x = ', 'typeof ', 'a', '', ';'],
  ['await', 'm.js', 'x = ', 'await ', 'a', '', ';'],
  ['exponent', 'm.js', 'x = ', 'a ** ', 'a', '', ';'],
  ['parenthesised operands', 'm.js', 'x = ', 'a + (', 'a', ')', ';'],
  ['assignments', 'm.js', '', 'a = ', '1', '', ';'],
  ['ternaries', 'm.js', 'x = ', 'a ? b : ', 'c', '', ';'],
  ['ternary consequents', 'm.js', 'x = ', 'a ? ', 'b', ' : c', ';'],
  ['arrow bodies', 'm.js', 'x = ', '() => ', '1', '', ';'],
  ['async arrow bodies', 'm.js', 'export const x = ', 'async () => ', '1', '', ';'],
  ['blocks', 'm.js', '', '{', '', '}', ''],
  ['if/else chains', 'm.js', '', 'if (a) {} else ', '{}', '', ''],
  ['functions', 'm.js', '"use server";\n', 'async function f() {', '', '}', ''],
  ['JSX elements', 'm.jsx', 'x = ', '<a>', '', '</a>', ';'],
  ['JSX attributes', 'm.jsx', 'x = ', '<a b={', '1', '} />', ';'],
  ['template literals', 'm.js', 'x = ', '`${', '1', '}`', ';'],
  ['union of parenthesised types', 'm.ts', 'type T = ', '(', 'A', ' | B)', ';'],
  ['nested generics', 'm.ts', 'let x: ', 'Array<', 'T', '>', ';'],
  ['conditional types', 'm.ts', 'type T = ', 'A extends B ? C : ', 'D', '', ';'],
  ['object types', 'm.tsx', 'let x: ', '{a: ', 'T', '}', ';'],
  ['binary chain', 'm.js', 'x = a', '', '', ' + a', ';'],
  ['logical chain', 'm.js', 'x = a', '', '', ' || a && a', ';'],
  ['member chain', 'm.js', 'a', '', '', '.b', ';'],
  ['call chain', 'm.js', 'f', '', '', '()', ';'],
  ['optional chain', 'm.js', 'a', '', '', '?.b', ';'],
  ['statements on one line', 'm.js', '', '', '', 'a;', ''],
  ['array elements on one line', 'm.js', 'x = [', '', '', '1,', '];'],
  ['union chain', 'm.ts', 'type T = A', '', '', ' | A', ';'],
].map(([name, fileName, head, open, atom, close, tail]) => ({ name, fileName, head, open, atom, close, tail }));

function nested(form, depth) {
  return form.head + form.open.repeat(depth) + form.atom + form.close.repeat(depth) + form.tail;
}

// Deterministic bytes, so a failure can be reproduced.
function randomBytes(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed >>> 0;
  for (let i = 0; i < size; ++i) {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    bytes[i] = state & 0xff;
  }
  return bytes;
}

// The other pathological modules, as bytes (the file that reactServerAction
// reads) and as the string validate is given.
function otherCases() {
  const cases = [
    { name: 'NUL bytes', fileName: 'm.js', bytes: Buffer.alloc(1 << 20) },
    { name: 'random bytes', fileName: 'm.js', bytes: randomBytes(1 << 20, 1) },
    { name: 'random bytes (TypeScript)', fileName: 'm.tsx', bytes: randomBytes(1 << 20, 2) },
    { name: 'random ASCII', fileName: 'm.js', bytes: Buffer.from(randomBytes(1 << 20, 3).map((b) => 32 + (b % 95))) },
    { name: 'a 4 MB line of code', fileName: 'm.js', text: 'x = [' + '"a", 1, b, '.repeat(400000) + '];' },
    { name: 'a 16 MB identifier', fileName: 'm.js', text: `export const ${'a'.repeat(16 << 20)} = 1;` },
    { name: 'an identifier of 2^20 escapes', fileName: 'm.js', text: `let ${'\\u0061'.repeat(1 << 20)} = 1;` },
    { name: 'a 64 MB string', fileName: 'm.js', text: `x = "${'s'.repeat(64 << 20)}";` },
    { name: 'a 16 MB template', fileName: 'm.js', text: `x = \`${'t\\n'.repeat(8 << 20)}\`;` },
    { name: 'an unterminated 16 MB string', fileName: 'm.js', text: `x = "${'s'.repeat(16 << 20)}` },
    { name: 'a 16 MB comment', fileName: 'm.js', text: `/*${' '.repeat(16 << 20)}*/ x;` },
    { name: '2^20 empty lines', fileName: 'm.js', text: '\n'.repeat(1 << 20) + 'x = ;' },
    { name: '10^5 JSX siblings', fileName: 'm.jsx', text: 'x = <a>' + '<b c="d">e</b>'.repeat(100000) + '</a>;' },
    { name: '10^5 functions', fileName: 'm.js', text: '"use server";\n' + 'export async function f(a) { return a; }\n'.repeat(100000) },
  ];
  // Lone surrogates written as escapes, in every place an escape may stand.
  for (const [place, text] of [
    ['string', 'x = "\\uD800" + "\\uDFFF" + "\\uDC00\\uD800";'],
    ['template', 'x = `\\uD83D${a}\\uDE00`;'],
    ['code point escape', 'x = "\\u{D800}";'],
    ['identifier', 'let \\uD800 = 1;'],
    ['regular expression', 'x = /\\uD800[\\uDC00-\\uD800]/u;'],
    ['JSX attribute', 'x = <a b="&#xD800;" />;'],
    ['directive', '"use \\uD800server";'],
    ['import specifier', 'import a from "\\uD800";'],
  ]) {
    cases.push({ name: `a lone surrogate in a ${place}`, fileName: 'm.jsx', text });
  }
  // Lone surrogates as they arrive: in a JavaScript string given to validate,
  // and encoded in the file (CESU-8 style, which is not UTF-8).
  cases.push({ name: 'a lone surrogate in the string given to validate', fileName: 'm.js', text: 'x = "\uD800";' });
  cases.push({ name: 'a surrogate encoded in the file', fileName: 'm.js', bytes: Buffer.from([0x78, 0x3d, 0x22, 0xed, 0xa0, 0x80, 0x22]) });
  return cases;
}

// The validate outcome as plain data: the result, or the error's code and message.
function validateOutcome(validate, code, fileName) {
  try {
    const result = validate(code, fileName, true);
    return { result: typeof result.fileType === 'string' && Array.isArray(result.imports) ? 'result' : 'malformed' };
  } catch (error) {
    return { code: error.code, message: error.message };
  }
}

async function transformOutcome(reactServerAction, file, fileName, isServer) {
  try {
    const text = await reactServerAction(file, fileName, isServer);
    return { result: typeof text === 'string' ? 'result' : 'malformed' };
  } catch (error) {
    return { code: error.code, message: error.message };
  }
}

const workerSource = `
  const { parentPort, workerData } = require('node:worker_threads');
  const { validate } = require(workerData.root);
  parentPort.on('message', ({ code, fileName }) => {
    try {
      const result = validate(code, fileName, true);
      parentPort.postMessage({ result: typeof result.fileType === 'string' ? 'result' : 'malformed' });
    } catch (error) {
      parentPort.postMessage({ code: error.code, message: error.message });
    }
  });
`;

// In the child: every case of the given group through the three call paths.
async function runChild(group) {
  const { Worker } = require('node:worker_threads');
  const { validate, reactServerAction } = require(root);
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-stress-'));
  const worker = new Worker(workerSource, { eval: true, workerData: { root }, resourceLimits: { stackSizeMb: 1 } });
  const inWorker = (code, fileName) =>
    new Promise((resolve, reject) => {
      worker.once('message', resolve);
      worker.once('error', reject);
      worker.postMessage({ code, fileName });
    });

  const cases = [];
  if (group === 'nesting') {
    for (const form of forms) {
      for (const depth of [1e5, 1e6]) cases.push({ name: `${form.name} ×${depth}`, fileName: form.fileName, flat: !form.open, text: nested(form, depth) });
    }
  } else {
    cases.push(...otherCases());
  }

  const outcomes = [];
  for (const entry of cases) {
    const file = path.join(directory, `case${path.extname(entry.fileName)}`);
    fs.writeFileSync(file, entry.bytes ?? entry.text);
    const code = entry.text ?? entry.bytes.toString('latin1');
    outcomes.push({
      name: entry.name,
      flat: entry.flat === true,
      sameText: entry.text !== undefined,
      main: validateOutcome(validate, code, entry.fileName),
      worker: await inWorker(code, entry.fileName),
      server: await transformOutcome(reactServerAction, file, entry.fileName, true),
      client: await transformOutcome(reactServerAction, file, entry.fileName, false),
    });
  }
  await worker.terminate();
  fs.rmSync(directory, { recursive: true, force: true });
  process.send(outcomes);
}

function runGroup(group) {
  return new Promise((resolve) => {
    const child = fork(__filename, ['--child', group], { stdio: ['ignore', 'ignore', 'pipe', 'ipc'] });
    let stderr = '';
    let outcomes = null;
    child.stderr.on('data', (chunk) => (stderr += chunk));
    child.on('message', (message) => (outcomes = message));
    child.on('exit', (code, signal) => resolve({ code, signal, stderr, outcomes }));
  });
}

const parseFailure = { code: 'Unknown', message: 'Failed to parse file' };

// Every broken rule of every case, so that one run shows them all.
function problemsIn(outcomes) {
  const problems = [];
  for (const outcome of outcomes) {
    const expect = (condition, path) => {
      if (!condition) problems.push(`${outcome.name}, ${path}: ${JSON.stringify(outcome[path])}`);
    };
    for (const path of ['main', 'worker']) {
      const { result, code, message } = outcome[path];
      expect(result === 'result' || (code === parseFailure.code && message === parseFailure.message), path);
    }
    // An abnormal failure rejects with GenericFailure and its fixed text or
    // "Panic in async function".
    for (const path of ['server', 'client']) {
      const { result, code, message } = outcome[path];
      expect(result === 'result' || (code === 'GenericFailure' && typeof message === 'string' && message !== ''), path);
    }
    if (outcome.flat) {
      for (const path of ['main', 'worker', 'server', 'client']) expect(outcome[path].result === 'result', path);
    }
    // The runtime's workers have more stack than the 1 MB worker: what
    // validates there transforms (when validate saw the file's text).
    if (outcome.sameText && outcome.worker.result === 'result') {
      for (const path of ['server', 'client']) expect(outcome[path].result === 'result', path);
    }
  }
  return problems;
}

function checkGroup({ code, signal, stderr, outcomes }) {
  assert.equal(signal, null, `the child died of ${signal}:\n${stderr.slice(-4000)}`);
  assert.equal(code, 0, `the child failed:\n${stderr.slice(-4000)}`);
  assert.deepEqual(problemsIn(outcomes), []);
}

if (process.argv[2] === '--child') {
  runChild(process.argv[3]).catch((error) => {
    console.error(error);
    process.exit(1);
  });
} else {
  test('nesting 10^5 and 10^6 deep of every form is a result or a clean error on every thread', { timeout: 300000 }, async () => {
    checkGroup(await runGroup('nesting'));
  });

  test('NUL bytes, random bytes, long lines, huge names and strings, lone surrogates', { timeout: 300000 }, async () => {
    checkGroup(await runGroup('other'));
  });
}
