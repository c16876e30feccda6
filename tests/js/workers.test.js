'use strict';
// The module in several worker threads at once. The main thread never loads it,
// so once the workers are gone the shared runtime is gone too.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const root = path.resolve(__dirname, '../..');

// Each worker starts `calls` transforms of its file, says 'started', then
// posts every result text it gets.
const workerSource = `
  const { parentPort, workerData } = require('node:worker_threads');
  const { reactServerAction, validate } = require(workerData.root);
  validate('"use server";', 'w.js', true);
  const pending = [];
  for (let i = 0; i < workerData.calls; ++i) pending.push(reactServerAction(workerData.file, 'w.js', true));
  parentPort.postMessage({ started: true });
  Promise.all(pending).then((texts) => parentPort.postMessage({ texts }));
`;

function startWorker(file, calls) {
  const worker = new Worker(workerSource, { eval: true, workerData: { root, file, calls } });
  const exited = new Promise((resolve) => worker.once('exit', resolve));
  const messages = [];
  const waiters = [];
  worker.on('message', (message) => {
    messages.push(message);
    waiters.splice(0).forEach((wake) => wake());
  });
  const nextMessage = async (predicate) => {
    for (;;) {
      const found = messages.find(predicate);
      if (found) return found;
      await new Promise((wake) => waiters.push(wake));
    }
  };
  return { worker, exited, nextMessage };
}

test('workers share the runtime; a terminated one does not disturb the others; a later one gets a new runtime',
  async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-workers-'));
    try {
      const files = [0, 1, 2, 3].map((i) => {
        const file = path.join(dir, `w${i}.js`);
        const lines = [];
        for (let k = 0; k < 2000 * (i + 1); ++k) lines.push(`export const worker${i}_${k} = ${k};\n`);
        fs.writeFileSync(file, lines.join(''));
        return file;
      });
      const workers = files.map((file) => startWorker(file, 200));

      await workers[0].nextMessage((m) => m.started);
      await workers[0].worker.terminate();

      for (let i = 1; i < workers.length; ++i) {
        const { texts } = await workers[i].nextMessage((m) => m.texts);
        assert.equal(texts.length, 200);
        assert.equal(new Set(texts).size, 1, 'every call of one worker gives the same text');
        assert.ok(texts[0].includes(`worker${i}_1999`));
      }
      await Promise.all(workers.slice(1).map(({ worker }) => worker.terminate()));
      await Promise.all(workers.map(({ exited }) => exited));

      const later = startWorker(files[1], 3);
      const { texts } = await later.nextMessage((m) => m.texts);
      assert.equal(texts.length, 3);
      assert.ok(texts[0].includes('worker1_3999'));
      await later.worker.terminate();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

test('workers terminated at random moments of their calls leave the others working', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-workers-'));
  try {
    const file = path.join(dir, 'busy.js');
    fs.writeFileSync(file, 'call(1);\n'.repeat(100_000));
    const keeper = startWorker(file, 1);
    await keeper.nextMessage((m) => m.texts);

    for (let round = 0; round < 20; ++round) {
      const { worker, exited, nextMessage } = startWorker(file, 100);
      await nextMessage((m) => m.started);
      await new Promise((resolve) => setTimeout(resolve, round % 7));
      await worker.terminate();
      await exited;
    }

    const check = startWorker(file, 10);
    const { texts } = await check.nextMessage((m) => m.texts);
    assert.equal(texts.length, 10);
    assert.equal(new Set(texts).size, 1);
    await Promise.all([check.worker.terminate(), keeper.worker.terminate()]);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
