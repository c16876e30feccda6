'use strict';
// What every bundler's test of examples/app checks, whatever the bundler:
// build the app, serve it on a loopback port, and talk to it the way a browser
// and React's client runtime do. A bundler's test file (plugins_<bundler>.test.js)
// calls exampleAppSuite with its build function, and checks a build of
// violationApp() fails with the place of the violation in its own error form.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');

const repoRoot = path.join(__dirname, '..', '..');
const appRoot = path.join(repoRoot, 'examples', 'app');

// build({ appRoot, outDir, mode, logLevel }) writes the layout of
// /work/team/PLUGINS_CONTRACT.md (examples/build-<bundler>.js exports one).
function exampleAppSuite(bundler, build) {
  let outDir;
  let server;
  let base;
  const logged = [];
  let html;
  let flight;
  let manifests;

  before(async () => {
    outDir = fs.mkdtempSync(path.join(os.tmpdir(), `rsc-example-${bundler}-`));
    await build({ appRoot, outDir, mode: 'production', logLevel: 'silent' });
    const { startServer } = require(path.join(repoRoot, 'examples', 'server.js'));
    server = await startServer({ dist: outDir, port: 0, host: '127.0.0.1', log: (line) => logged.push(line) });
    base = `http://127.0.0.1:${server.address().port}/`;
    manifests = Object.fromEntries(
      ['client', 'server', 'ssr'].map((name) => [name, JSON.parse(fs.readFileSync(path.join(outDir, `${name}-manifest.json`), 'utf8'))]),
    );
    html = await (await fetch(base)).text();
    flight = await (await fetch(`${base}?_rsc`)).text();
  });

  after(async () => {
    if (server) await new Promise((resolve) => server.close(resolve));
    if (outDir) fs.rmSync(outDir, { recursive: true, force: true });
  });

  const encodeReply = (...args) => require('react-server-dom-webpack/client').encodeReply(...args);
  const callAction = async (id, args) => {
    const response = await fetch(base, { method: 'POST', headers: { 'rsc-action': id }, body: await encodeReply(args) });
    return { status: response.status, text: await response.text() };
  };
  const actionId = (prefix) => {
    const ids = Object.keys(manifests.server).filter((id) => id.startsWith(prefix));
    assert.equal(ids.length, 1, `one server function ${prefix}... in ${Object.keys(manifests.server)}`);
    return ids[0];
  };

  test(`${bundler}: the HTML holds the server-rendered page and client components, and the payload to hydrate`, async () => {
    assert.match(html, /^<!DOCTYPE html><html lang="en">/);
    assert.match(html, /<li>The first entry, written when the server started\.<\/li>/, 'data the server component read');
    // Client components, as their server-side render (attributes may come and go).
    assert.match(html, /<span class="label">Clicks on this page:<\/span> <button [^>]*class="counter"[^>]*>Count: (?:<!-- -->|<span[^>]*>)0</);
    assert.match(html, /<button [^>]*class="like"[^>]*>Like<\/button>/);
    assert.match(html, /<button [^>]*aria-expanded="false"[^>]*>About this page<\/button>/, 'the package component');
    assert.match(html, /<input type="hidden" name="\$ACTION_ID_src\/actions\.js#signGuestbook"\/>/);
    const { bootstrapModules } = JSON.parse(fs.readFileSync(path.join(outDir, 'assets.json'), 'utf8'));
    for (const url of bootstrapModules) assert.ok(html.includes(`<script type="module" src="${url}"`), url);
    assert.match(html, /<script>self\.__RSC_PAYLOAD__="0:/);
  });

  test(`${bundler}: the Flight payload carries the client references, and their chunks are served`, async () => {
    const clientModules = ['src/counter.jsx', 'src/like-button.jsx', 'src/greet-button.jsx', 'node_modules/example-ui/index.js'];
    assert.deepEqual(Object.keys(manifests.client).sort(), [...clientModules].sort());
    // React writes a client reference as I[id, chunks, export name].
    const references = [...flight.matchAll(/^[0-9a-f]+:I(\[.*\])$/gm)].map((match) => {
      const [id, , name] = JSON.parse(match[1]);
      const rows = new Map([...flight.matchAll(/^([0-9a-f]+):(".*")$/gm)].map((row) => [row[1], JSON.parse(row[2])]));
      return [id.startsWith('$') ? rows.get(id.slice(1)) : id, name];
    });
    const expected = [
      ['src/counter.jsx', 'CounterLabel'],
      ['src/counter.jsx', 'default'],
      ['src/like-button.jsx', 'LikeButton'],
      ['src/greet-button.jsx', 'GreetButton'],
      ['node_modules/example-ui/index.js', 'Collapsible'],
    ];
    assert.deepEqual(
      references.sort(),
      expected.map(([moduleId, name]) => [manifests.client[moduleId].id, name]).sort(),
    );
    for (const moduleId of clientModules) {
      const { chunks } = manifests.client[moduleId];
      // A chunk's file is a URL (ES-module bundlers) or a path under the
      // browser build's public path (webpack's chunk files).
      for (let i = 1; i < chunks.length; i += 2) {
        const response = await fetch(new URL(chunks[i], new URL('/assets/', base)));
        assert.equal(response.status, 200, chunks[i]);
        assert.match(response.headers.get('content-type'), /javascript/);
        await response.arrayBuffer();
      }
      assert.ok(manifests.ssr.moduleMap[manifests.client[moduleId].id], `${moduleId} in the SSR module map`);
    }
  });

  test(`${bundler}: a form posted without JavaScript runs its server function and returns the new page`, async () => {
    const form = new FormData();
    const hidden = /<input type="hidden" name="([^"]+)"\/>/.exec(html)[1];
    form.append(hidden, '');
    form.append('text', 'Signed <without> JavaScript');
    const response = await fetch(base, { method: 'POST', body: form });
    assert.equal(response.status, 200);
    assert.match(response.headers.get('content-type'), /^text\/html/);
    const page = await response.text();
    assert.match(page, /<li>Signed &lt;without&gt; JavaScript<\/li>/);
    const none = new FormData();
    none.append('text', 'no action named');
    assert.equal((await fetch(base, { method: 'POST', body: none })).status, 400);
  });

  test(`${bundler}: server functions called as React's client runtime calls them`, async () => {
    const first = await callAction('src/likes.js#like', []);
    assert.equal(first.status, 200);
    const count = Number(/^0:\{"root":"\$L1","returnValue":(\d+),/.exec(first.text)[1]);
    const second = await callAction('src/likes.js#like', []);
    assert.match(second.text, new RegExp(`^0:\\{"root":"\\$L1","returnValue":${count + 1},`));
    assert.match(second.text, /<li>|"children":"The first entry/, 'the page comes back with the result');

    // A throwing server function: React sends an error row with the digest the
    // server logged, and no message.
    const failed = await callAction('src/likes.js#closeLikes', []);
    assert.equal(failed.status, 200);
    const digest = /^[0-9a-f]+:E\{"digest":"([0-9a-f]+)"\}$/m.exec(failed.text)[1];
    assert.ok(!failed.text.includes('Likes are closed'), 'the message stays on the server');
    assert.ok(logged.some((line) => line.startsWith(`server error ${digest}: Error: Likes are closed for maintenance`)));

    // Ids that are not registered server functions are refused: another export
    // of a module with an inline one, and an unknown module.
    for (const id of ['src/page.jsx#default', 'src/db.js#addLike', 'nowhere.js#x']) {
      const refused = await callAction(id, []);
      assert.match(refused.text, /^0:\{"root":"\$L1","returnValue":"\$@2",[^]*^2:E\{"digest":"[0-9a-f]+"\}$/m, id);
      assert.ok(logged.some((line) => line.includes(`No server function has the id ${JSON.stringify(id)}`)), id);
    }
  });

  test(`${bundler}: the inline server function gets its captured value, and a tampered one is refused`, async () => {
    const id = actionId('src/page.jsx#');
    // The value the page bound, sealed, as the client received it.
    const sealed = /^[0-9a-f]+:"(rsc1\.[A-Za-z0-9_-]+)"$/m.exec(flight)[1];
    const greeted = await callAction(id, [sealed, 'visitor']);
    assert.equal(greeted.status, 200);
    assert.match(greeted.text, /"returnValue":"Hello visitor, from a page rendered with \d+ entries"/);

    const middle = sealed.length >> 1;
    const tampered = sealed.slice(0, middle) + (sealed[middle] === 'A' ? 'B' : 'A') + sealed.slice(middle + 1);
    for (const value of [tampered, 'rsc1.', 42]) {
      const refused = await callAction(id, [value, 'visitor']);
      assert.match(refused.text, /^2:E\{"digest":"[0-9a-f]+"\}$/m);
      assert.ok(!refused.text.includes('Hello visitor'));
    }
    assert.ok(logged.some((line) => /refused the bound values of server function/.test(line)));
  });
}

// A small app whose "use server" module exports a number, a rule violation:
// { appRoot, file, line, column } with column 1-based, as error forms print it.
// Its node_modules links to the repository's, so React resolves.
function violationApp() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-violation-'));
  const files = {
    'entry.rsc.jsx': "import { limit } from './src/settings.js';\nexport const value = limit;\n",
    'entry.ssr.jsx': 'export const value = 1;\n',
    'entry.client.jsx': 'export const value = 1;\n',
    'src/settings.js': "'use server';\n// A limit, by mistake in a server functions module.\nexport const limit = 5;\n",
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  fs.symlinkSync(path.join(repoRoot, 'node_modules'), path.join(dir, 'node_modules'), 'dir');
  return { appRoot: dir, file: path.join(dir, 'src', 'settings.js'), line: 3, column: 14, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

module.exports = { exampleAppSuite, violationApp, appRoot, repoRoot };
