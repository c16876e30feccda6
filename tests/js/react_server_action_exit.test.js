'use strict';
// Outstanding calls keep the process alive; once they are settled it exits by itself.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '../..');

test('the process exits by itself when every Promise is settled, and not before', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-exit-'));
  try {
    const big = path.join(dir, 'big.js');
    fs.writeFileSync(big, 'call(1);\n'.repeat(200_000));
    const script = `
      const { reactServerAction } = require(${JSON.stringify(root)});
      let settled = 0;
      // The second wave starts after a pause in which nothing was outstanding.
      const one_settled = () => {
        settled += 1;
        if (settled === 400) setTimeout(wave, 50);
      };
      const wave = () => {
        for (let i = 0; i < 200; ++i) {
          reactServerAction(${JSON.stringify(big)}, 'big.js', true).then(one_settled);
          reactServerAction(${JSON.stringify(path.join(dir, 'missing.js'))}, 'm.js', true).catch(one_settled);
        }
      };
      wave();
      process.on('exit', () => console.log('settled ' + settled));`;
    const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8', timeout: 60_000 });
    assert.equal(child.signal, null, 'exited by itself');
    assert.equal(child.status, 0, child.stderr);
    assert.equal(child.stdout, 'settled 800\n');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
