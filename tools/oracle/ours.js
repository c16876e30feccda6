'use strict';
// Our parser and printer, through the batch tool tests/tools/reprint.cpp:
// one process reads a whole batch of modules and answers one JSON line each.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const kRoot = path.resolve(__dirname, '../..');

function findReprint() {
  const candidates = [process.env.RSC_REPRINT, path.join(kRoot, 'build/tests/reprint')].filter(Boolean);
  const found = candidates.find((candidate) => fs.existsSync(candidate));
  if (!found) throw new Error(`no reprint binary at ${candidates.join(' or ')}: run bash tools/build.sh --tests, or set RSC_REPRINT`);
  return found;
}

// A batch takes well under a second; one that takes minutes has hit a slow path.
const kBatchTimeout = 5 * 60 * 1000;

let reprint = null;

// modules: [{name, source}] → [{accepted, syntax, early, printed, bare}]
function runOurs(modules) {
  if (modules.length === 0) return [];
  reprint ??= findReprint();
  const frames = [];
  for (const module of modules) {
    const bytes = Buffer.from(module.source, 'utf8');
    frames.push(Buffer.from(`${bytes.length} ${module.name}\n`, 'utf8'), bytes);
  }
  const result = spawnSync(reprint, ['--stdin'], { input: Buffer.concat(frames), maxBuffer: 1 << 30, timeout: kBatchTimeout });
  if (result.error) throw new Error(`reprint: ${result.error.message} (a batch of ${modules.length} modules)`);
  if (result.status !== 0) {
    const why = result.signal ? `ended by ${result.signal}` : `exited with ${result.status}`;
    throw Object.assign(new Error(`reprint ${why}: ${String(result.stderr).trim()}`), { crashed: true });
  }
  const lines = String(result.stdout).split('\n').filter(Boolean);
  if (lines.length !== modules.length) throw new Error(`reprint answered ${lines.length} of ${modules.length} modules`);
  return lines.map((line) => JSON.parse(line));
}

module.exports = { runOurs, findReprint };
