'use strict';
// Batches compared in child processes (compare_process.js), several at once,
// each under a time and a memory limit: TypeScript's checker hangs, runs out
// of memory or fails on a few inputs, and one such input must neither hold up
// the run nor end it. A batch that is not answered is compared again in
// groups, and a group that is not answered one module at a time, so that
// however many of a batch's modules fail, it costs a few limits, never one
// per module. A module that fails alone gets no verdict: {notComparable: why,
// thrown} (thrown: the comparison itself threw, a fault of this tool); one
// that fails in our own parser and printer is our crash. Modules can also
// fail only together (TypeScript merges the ambient modules that files
// declare): each then gets its verdict from a smaller group, and the caller
// is told. A process that TypeScript failed in is not used again: TypeScript
// may stay broken in it.

const { fork } = require('node:child_process');
const path = require('node:path');

const kGroupSize = 16;
const kStderrKept = 4096;
// A batch of 400 corpus mutants (500 kB) is compared in a second or two; the
// limit leaves room for a machine that is busy with other work.
const kLimits = {
  memoryMegabytes: 2048,
  milliseconds: (modules) => 10000 + 30 * modules.reduce((sum, module) => sum + module.source.length, 0) / 1024,
};

const kOurStage = 'our parser and printer';

// What a module that failed alone stands for.
function unanswered({ why, stage, thrown }) {
  if (stage === kOurStage) return { kind: 'we crash', ours: `crashes: ${why}`, oracle: '', detail: '' };
  return { notComparable: `${why} (in ${stage})`, thrown };
}

function describeEnd(child, code, signal, limits, milliseconds) {
  if (child.timedOut) return `no answer within ${(milliseconds / 1000).toFixed(milliseconds < 10000 ? 1 : 0)} s`;
  if (/heap out of memory|Allocation failed/.test(child.stderrTail)) return `out of memory (${limits.memoryMegabytes} MB)`;
  const lastLine = child.stderrTail.trim().split('\n').pop() ?? '';
  return `the comparing process ended (${signal ?? `exit code ${code}`})${lastLine ? `: ${lastLine.slice(0, 200)}` : ''}`;
}

class ComparePool {
  // size: how many processes at most; limits: {memoryMegabytes, milliseconds(modules)}, kLimits by default.
  constructor(size, limits = kLimits) {
    this.size = size;
    this.limits = { ...kLimits, ...limits };
    this.children = new Set();
    this.idle = [];
    this.queue = [];
    this.lastId = 0;
  }

  // modules: [{name, source}] → a promise of compareBatch's results.
  // onFailedTogether(modules, why) is told of modules that were not answered
  // together although each group of them (each module, for a small group) was.
  async compare(modules, onFailedTogether = () => {}) {
    return (await this.compareInParts(modules, onFailedTogether)).results;
  }

  // → {results, answered: whether the modules were answered together}
  async compareInParts(modules, onFailedTogether) {
    if (modules.length === 0) return { results: [], answered: true };
    const answer = await this.attempt(modules);
    if (answer.results) return { results: answer.results, answered: true };
    if (modules.length === 1) return { results: [unanswered(answer)], answered: false };
    const size = modules.length > kGroupSize ? kGroupSize : 1;
    const groups = [];
    for (let at = 0; at < modules.length; at += size) groups.push(this.compareInParts(modules.slice(at, at + size), onFailedTogether));
    const parts = await Promise.all(groups);
    if (parts.every((part) => part.answered)) onFailedTogether(modules, `${answer.why} (in ${answer.stage})`);
    return { results: parts.flatMap((part) => part.results), answered: false };
  }

  // → {results} or {why, stage, thrown}
  attempt(modules) {
    return new Promise((resolve) => {
      this.queue.push({ modules, resolve });
      this.dispatch();
    });
  }

  dispatch() {
    while (this.queue.length > 0 && (this.idle.length > 0 || this.children.size < this.size)) {
      const child = this.idle.pop() ?? this.start();
      this.run(child, this.queue.shift());
    }
  }

  start() {
    // Its own process group, so that a child stopped at its limit takes our
    // reprint process along; no inspector or other flags of ours.
    const child = fork(path.join(__dirname, 'compare_process.js'), [], {
      execArgv: [`--max-old-space-size=${this.limits.memoryMegabytes}`],
      stdio: ['ignore', 'ignore', 'pipe', 'ipc'],
      detached: true,
    });
    child.stderrTail = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (text) => { child.stderrTail = (child.stderrTail + text).slice(-kStderrKept); });
    child.on('error', () => {}); // a failed start or send also ends in 'close'
    child.on('close', (code, signal) => {
      this.children.delete(child);
      this.idle = this.idle.filter((other) => other !== child);
      child.onEnd?.(code, signal);
      this.dispatch();
    });
    this.children.add(child);
    return child;
  }

  run(child, { modules, resolve }) {
    const id = ++this.lastId;
    const milliseconds = this.limits.milliseconds(modules);
    let stage = 'starting up';
    const finish = (answer) => {
      clearTimeout(timer);
      child.off('message', onMessage);
      child.onEnd = null;
      resolve(answer);
    };
    const onMessage = (message) => {
      if (message.id !== id) return;
      if (message.stage) {
        stage = message.stage;
        return;
      }
      finish(message.results ? { results: message.results } : { why: message.error, stage, thrown: !message.typescriptFailed });
      if (message.typescriptFailed) {
        this.children.delete(child);
        child.disconnect();
      } else {
        this.idle.push(child);
      }
      this.dispatch();
    };
    const timer = setTimeout(() => {
      child.timedOut = true;
      stopGroup(child);
    }, milliseconds);
    child.on('message', onMessage);
    child.onEnd = (code, signal) => finish({ why: describeEnd(child, code, signal, this.limits, milliseconds), stage });
    child.send({ id, modules }, (error) => { if (error) stopGroup(child); });
  }

  // Idle children end when they lose their channel; busy ones are stopped.
  close() {
    for (const child of this.children) {
      if (this.idle.includes(child)) child.disconnect();
      else stopGroup(child);
    }
  }
}

function stopGroup(child) {
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    child.kill('SIGKILL');
  }
}

module.exports = { ComparePool };
