'use strict';
// reactServerAction: argument errors, reading the module file, settling the Promise.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync, execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const { reactServerAction } = require(root);

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-action-'));
test.after(() => fs.rmSync(dir, { recursive: true, force: true }));

function writeFile(name, content) {
  const file = path.join(dir, name);
  fs.writeFileSync(file, content);
  return file;
}

async function rejection(promise) {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  assert.fail('expected a rejection');
}

const osError = (number) => new RegExp(`^Failed to read file: \\S.* \\(os error ${number}\\)$`);

test('argument errors are thrown before any Promise exists', () => {
  const file = writeFile('args.js', 'export const a = 1;\n');
  const cases = [
    { args: [1, 'a.js', true], code: 'StringExpected' },
    { args: [file, undefined, true], code: 'StringExpected' },
    { args: [file, 'a.js'], code: 'BooleanExpected' },
    { args: [file, 'a.js', 1], code: 'BooleanExpected' },
  ];
  for (const { args, code } of cases) {
    assert.throws(() => reactServerAction(...args), { code });
  }
  // Arguments after the third are ignored.
  assert.ok(reactServerAction(file, 'a.js', true, 'extra') instanceof Promise);
});

test('a call without its third argument reads no file', async () => {
  // A reader opening the FIFO is what lets a non-blocking writer open it.
  const fifo = path.join(dir, 'pipe.js');
  execFileSync('mkfifo', [fifo]);
  assert.throws(() => reactServerAction(fifo, 'a.js'), { code: 'BooleanExpected' });
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.throws(() => fs.openSync(fifo, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK), { code: 'ENXIO' });

  // The same check sees a real call open the file, which then reads what is written.
  const result = reactServerAction(fifo, 'a.js', true);
  let writer;
  for (let tries = 0; writer === undefined; ++tries) {
    try {
      writer = fs.openSync(fifo, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
    } catch (error) {
      if (error.code !== 'ENXIO' || tries > 500) throw error;
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
  }
  fs.writeSync(writer, '');
  fs.closeSync(writer);
  assert.equal(await result, '');
});

test('files that cannot be read reject with the system error', async () => {
  const cases = [
    { file: path.join(dir, 'missing.js'), message: osError(2) },
    { file: '', message: osError(2) },
    { file: dir, message: osError(21) },
    { file: path.join(dir, 'a\0b.js'), message: /^Failed to read file: file name contained an unexpected NUL byte$/ },
  ];
  for (const { file, message } of cases) {
    const error = await rejection(reactServerAction(file, 'page.js', true));
    assert.ok(error instanceof Error);
    assert.equal(error.code, 'Unknown', JSON.stringify(file));
    assert.match(error.message, message);
  }
});

const isRoot = process.getuid?.() === 0;
test('a file without read permission rejects with os error 13', { skip: isRoot && 'root may read any file' }, async () => {
  const locked = writeFile('locked.js', 'export {};\n');
  fs.chmodSync(locked, 0o000);
  const error = await rejection(reactServerAction(locked, 'locked.js', true));
  assert.equal(error.code, 'Unknown');
  assert.match(error.message, osError(13));
});

test('a file that is not UTF-8 rejects with GenericFailure, reports on stderr, and later calls still work', () => {
  const bad = writeFile('bad.js', Buffer.from([0x65, 0x78, 0xff, 0x0a]));
  const good = writeFile('good.js', 'export const ok = 1;\n');
  const script = `
    const { reactServerAction } = require(${JSON.stringify(root)});
    reactServerAction(${JSON.stringify(bad)}, 'bad.js', true).then(
      () => console.log('resolved'),
      (error) => {
        console.log(error.code + ': ' + error.message);
        return reactServerAction(${JSON.stringify(good)}, 'good.js', true).then(() => console.log('next call ok'));
      });`;
  const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8' });
  assert.equal(child.status, 0, child.stderr);
  assert.equal(child.stdout, 'GenericFailure: Panic in async function\nnext call ok\n');
  assert.match(child.stderr, /failed abnormally at \S+request\.cpp:\d+: .*UTF-8.*offset 2\n$/);
  assert.equal(child.stderr.split('\n').length, 2, 'one line of report');
});

test('a file name that gives no source type rejects with GenericFailure after the read', async () => {
  const file = writeFile('plain.js', 'export {};\n');
  const error = await rejection(reactServerAction(file, 'data.json', true));
  assert.equal(error.code, 'GenericFailure');
  assert.equal(error.message, 'Panic in async function');
  // The read comes first: a missing file is reported as such, whatever the name.
  const missing = await rejection(reactServerAction(path.join(dir, 'none'), 'data.json', true));
  assert.equal(missing.code, 'Unknown');
});

test('an empty file and a byte-order mark are read without complaint', async () => {
  assert.equal(await reactServerAction(writeFile('empty.js', ''), 'empty.js', true), '');
  const withMark = writeFile('bom.js', '\uFEFFexport const b = 1;\n');
  assert.equal(typeof (await reactServerAction(withMark, 'bom.js', false)), 'string');
});

test('NUL characters and non-ASCII text arrive unchanged', async () => {
  const text = 'a\u0000b é ü 漢字 😀 \u0000';
  const file = writeFile('text.js', `export const t = \`${text}\`;\n`);
  const result = await reactServerAction(file, 'text.js', true);
  assert.ok(result.includes(text), JSON.stringify(result));
});

test('1,000 calls started at once each settle with their own text', async () => {
  const files = [];
  for (let i = 0; i < 5; ++i) {
    files.push(writeFile(`many${i}.js`, `export const value${i} = ${'"x".repeat(3); '.repeat(i * 50)}${i};\n`));
  }
  const expected = [];
  for (const file of files) expected.push(await reactServerAction(file, path.basename(file), true));

  let settled = 0;
  const calls = [];
  for (let i = 0; i < 1000; ++i) {
    const which = i % files.length;
    calls.push(reactServerAction(files[which], path.basename(files[which]), true).then((text) => {
      settled += 1;
      assert.equal(text, expected[which]);
    }));
  }
  await Promise.all(calls);
  assert.equal(settled, 1000);
});

test('a relative path is read from the working directory', () => {
  writeFile('relative.js', 'export const r = 1;\n');
  const script = `require(${JSON.stringify(root)}).reactServerAction('relative.js', 'relative.js', true)
    .then((text) => console.log(typeof text), (error) => console.log(error.message));`;
  const child = spawnSync(process.execPath, ['-e', script], { cwd: dir, encoding: 'utf8' });
  assert.equal(child.stdout, 'string\n', child.stderr);
});
