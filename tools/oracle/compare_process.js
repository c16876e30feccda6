'use strict';
// One process of the comparing pool (compare_pool.js): compares each batch it
// is sent and answers {id, results}, or {id, error, typescriptFailed} when the
// comparison throws. Before each step it tells its parent which step starts,
// so that a batch it never answers (a hang, or memory run out) is put down to
// that step.

const { Worker } = require('node:worker_threads');
const { compareBatch } = require('./compare');
const { TypeScriptFailure } = require('./typescript_oracle');

process.on('message', ({ id, modules }) => {
  let answer;
  try {
    answer = { id, results: compareBatch(modules, (stage) => process.send({ id, stage })) };
  } catch (error) {
    answer = { id, error: String(error.message).split('\n')[0], typescriptFailed: error instanceof TypeScriptFailure };
  }
  process.send(answer);
});

// The run is over, or its process has died. A process busy with a batch that
// never ends cannot hear that, so a thread of its own watches for the parent
// going away.
process.on('disconnect', () => process.exit(0));
const watch = `
  const parent = ${process.ppid};
  setInterval(() => { if (process.ppid !== parent) process.kill(process.pid, 'SIGKILL'); }, 1000);
`;
new Worker(watch, { eval: true }).unref();
