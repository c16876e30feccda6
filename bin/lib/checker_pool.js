'use strict';
// A pool of checker processes (see checker_process.js). Requests go to the
// least busy process; a new process starts only when every running one is
// busy, up to `jobs`. Each request's promise resolves with the answer and the
// text the addon printed while handling it (`printed`).

const crypto = require('node:crypto');
const path = require('node:path');
const { fork } = require('node:child_process');
const { frame_marker } = require('./frame');

const CHECKER = path.join(__dirname, 'checker_process.js');

class CheckerProcess {
  constructor(on_progress) {
    const token = crypto.randomBytes(12).toString('hex');
    this.marker = frame_marker(token);
    this.in_flight = [];  // { resolve } in the order the requests were sent
    this.outbox = [];  // requests not sent yet
    this.buffer = '';
    this.on_progress = on_progress;
    // No execArgv: a parent run under --inspect or the like must not pass it on to every checker.
    this.child = fork(CHECKER, [token], { stdio: ['ignore', 'pipe', 'inherit', 'ipc'], execArgv: [] });
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (chunk) => this.receive(chunk));
    this.child.on('exit', (code, signal) => this.ended(code, signal));
    this.child.on('error', () => {});  // reported through 'exit'
    this.alive = true;
  }

  // Requests leave in batches, one message per turn of the event loop: one
  // message per file would make the IPC channel the cost of a large scan.
  send(request) {
    return new Promise((resolve) => {
      this.in_flight.push({ resolve });
      this.outbox.push(request);
      if (this.outbox.length === 1) setImmediate(() => this.flush());
    });
  }

  flush() {
    if (this.alive && this.child.connected) this.child.send(this.outbox);
    this.outbox = [];
  }

  receive(chunk) {
    this.buffer += chunk;
    let start = 0;
    for (;;) {
      const frame = this.buffer.indexOf(this.marker, start);
      if (frame === -1) break;
      const end = this.buffer.indexOf('\n', frame + this.marker.length);
      if (end === -1) break;
      const answer = JSON.parse(this.buffer.slice(frame + this.marker.length, end));
      const printed = this.buffer.slice(start, frame);
      start = end + 1;
      this.in_flight.shift().resolve({ ...answer, printed });
    }
    // Drop what was consumed in one step, so a chunk with many frames costs linear time.
    if (start > 0) {
      this.buffer = this.buffer.slice(start);
      this.on_progress();
    }
  }

  ended(code, signal) {
    this.alive = false;
    const how = signal !== null ? `signal ${signal}` : `exit code ${code}`;
    for (const { resolve } of this.in_flight.splice(0)) {
      resolve({ failure: { code: null, message: `the checker process ended unexpectedly (${how})` }, printed: this.buffer });
      this.buffer = '';
    }
    this.on_progress();
  }

  close() {
    if (this.outbox.length > 0) this.flush();
    if (this.alive && this.child.connected) this.child.disconnect();
  }
}

class CheckerPool {
  constructor(jobs) {
    this.jobs = jobs;
    this.processes = [];
    this.waiting = [];  // callers of ready()
    this.capacity_per_process = 16;  // requests queued ahead, so a process never waits for the next one
  }

  in_flight() {
    let total = 0;
    for (const checker of this.processes) total += checker.in_flight.length;
    return total;
  }

  // Resolves when another request can be sent without queuing more than the pool's capacity.
  ready() {
    if (this.in_flight() < this.jobs * this.capacity_per_process) return Promise.resolve();
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  wake() {
    this.processes = this.processes.filter((checker) => checker.alive || checker.in_flight.length > 0);
    while (this.waiting.length > 0 && this.in_flight() < this.jobs * this.capacity_per_process) this.waiting.shift()();
  }

  send(request) {
    const live = this.processes.filter((checker) => checker.alive);
    let target = live.reduce((best, checker) => (best === null || checker.in_flight.length < best.in_flight.length ? checker : best), null);
    if ((target === null || target.in_flight.length > 0) && live.length < this.jobs) {
      target = new CheckerProcess(() => this.wake());
      this.processes.push(target);
    }
    return target.send(request);
  }

  close() {
    for (const checker of this.processes) checker.close();
  }
}

module.exports = { CheckerPool };
