'use strict';
// A one-line progress display on standard error, for scans run at a terminal.
// It appears only once a scan has taken a moment, redraws at most ten times a
// second, and erases itself before the report is printed.

const SHOW_AFTER_MS = 300;
const REDRAW_EVERY_MS = 100;
const BAR_WIDTH = 30;

class Progress {
  constructor(stream) {
    this.stream = stream;
    this.started = Date.now();
    this.last_draw = 0;
    this.drawn = false;
  }

  update(checked, found, walk_done) {
    const now = Date.now();
    if (now - this.started < SHOW_AFTER_MS || now - this.last_draw < REDRAW_EVERY_MS) return;
    this.last_draw = now;
    let line;
    if (walk_done) {
      const filled = found === 0 ? BAR_WIDTH : Math.round((checked / found) * BAR_WIDTH);
      line = `[${'#'.repeat(filled)}${'-'.repeat(BAR_WIDTH - filled)}] ${checked}/${found} modules`;
    } else {
      line = `checked ${checked} of ${found} modules found so far...`;
    }
    this.stream.write(`\r\x1b[K${line}`);
    this.drawn = true;
  }

  clear() {
    if (this.drawn) this.stream.write('\r\x1b[K');
    this.drawn = false;
  }
}

module.exports = { Progress };
