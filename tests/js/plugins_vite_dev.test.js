'use strict';
// The Vite plugin in Vite's dev server, beside @vitejs/plugin-react: modules as
// the dev server hands them to the browser and to the rsc environment, a rule
// violation in the form Vite's overlay shows (message, id, loc, frame), and
// the example app served through the module runners.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { PassThrough } = require('node:stream');
const { test } = require('node:test');

const repoRoot = path.join(__dirname, '..', '..');

const files = {
  'entry.rsc.jsx': 'export {};\n',
  'entry.ssr.jsx': 'export {};\n',
  'entry.client.jsx': 'export {};\n',
  'src/greeting.jsx':
    "'use client';\nimport { wave } from './actions.js';\n" +
    'export function Greeting() {\n  return <button onClick={() => wave()}>Greet</button>;\n}\n',
  'src/actions.js': "'use server';\nexport async function wave() {\n  return 'waved';\n}\n",
  'src/bad.jsx':
    "'use client';\nexport function Bad() {\n  async function act() {\n    'use server';\n  }\n  return <form action={act} />;\n}\n",
};

const read = (stream) =>
  new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (chunk) => (text += chunk));
    stream.on('end', () => resolve(text));
    stream.on('error', reject);
  });

// The dependency optimizer may go on writing into its cache for a moment
// after the close, so the removal is tried again for a few seconds.
async function closeAndRemove(server, root) {
  await server.close();
  for (let attempt = 0; ; attempt++) {
    try {
      fs.rmSync(root, { recursive: true, force: true });
      return;
    } catch (error) {
      if (attempt === 50) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

test('vite dev: client modules keep Fast Refresh, actions become stubs, violations carry their place', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-dev-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  fs.symlinkSync(path.join(repoRoot, 'node_modules'), path.join(root, 'node_modules'), 'dir');
  const { createServer } = await import('vite');
  const { default: react } = await import('@vitejs/plugin-react');
  const rscBoundary = require(path.join(repoRoot, 'plugins', 'vite', 'index.js'));
  const server = await createServer({
    root,
    configFile: false,
    logLevel: 'silent',
    cacheDir: path.join(root, '.vite'),
    server: { middlewareMode: true, ws: false },
    plugins: [react(), rscBoundary({ entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' } })],
  });
  t.after(() => closeAndRemove(server, root));
  const { client, rsc } = server.environments;

  const greeting = (await client.transformRequest('/src/greeting.jsx')).code;
  assert.match(greeting, /\$RefreshReg\$\(_c, "Greeting"\);/, 'plugin-react registered the component');
  assert.match(greeting, /onClick: \(\) => wave\(\)/, 'the client module is the app\'s own code');

  const actions = (await client.transformRequest('/src/actions.js')).code;
  assert.match(actions, /export const wave = \$\$rsc_createServerReference\("src\/actions\.js#wave", \$\$rsc_callServer\);/);
  assert.doesNotMatch(actions, /waved/, 'no server code reaches the browser');

  const onServer = (await rsc.transformRequest('/src/greeting.jsx')).code;
  assert.match(onServer, /registerClientReference\)\(function\(\) \{\n\s*throw new Error\("Attempted to call Greeting\(\)/);
  assert.doesNotMatch(onServer, /onClick/);

  const bad = path.join(root, 'src', 'bad.jsx');
  const error = await client.transformRequest('/src/bad.jsx').then(
    () => assert.fail('the violation compiled'),
    (failure) => failure,
  );
  assert.equal(error.id, bad);
  assert.deepEqual(error.loc, { file: bad, line: 4, column: 4 });
  assert.match(error.message, /bad\.jsx:4:5: A "use server" function cannot be defined in a "use client" module/);
  assert.match(error.frame, /^ 4 │ {5}'use server';$/m);
});

// examples/app served by the dev server as a framework would: its entries
// through the module runners, the manifests from the plugin's api.
test('vite dev: examples/app renders, calls server functions and takes server edits through the module runners', async (t) => {
  const appRoot = path.join(repoRoot, 'examples', 'app');
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-devapp-'));
  fs.cpSync(appRoot, root, { recursive: true, filter: (source) => !source.startsWith(path.join(appRoot, 'dist')) });
  for (const name of fs.readdirSync(path.join(repoRoot, 'node_modules'))) {
    const link = path.join(root, 'node_modules', name);
    if (!fs.existsSync(link)) fs.symlinkSync(path.join(repoRoot, 'node_modules', name), link, 'dir');
  }
  fs.symlinkSync(repoRoot, path.join(root, 'node_modules', 'rsc-boundary'), 'dir');

  const { createServer } = await import('vite');
  const { default: react } = await import('@vitejs/plugin-react');
  const rscBoundary = require(path.join(repoRoot, 'plugins', 'vite', 'index.js'));
  const server = await createServer({
    root,
    configFile: false,
    logLevel: 'silent',
    cacheDir: path.join(root, '.vite'),
    server: { middlewareMode: true, ws: false },
    plugins: [react(), rscBoundary({ entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' } })],
  });
  t.after(() => closeAndRemove(server, root));
  const dev = server.config.plugins.find((plugin) => plugin.name === 'rsc-boundary:setup').api.dev;
  const { clientManifest, serverManifest, ssrManifest } = dev.manifests;
  const errors = [];
  const onError = (error) => void errors.push(error);
  const render = async () => {
    const [rsc, ssr] = [await dev.loadRsc(), await dev.loadSsr()];
    const flight = new PassThrough();
    rsc.renderFlight({ clientManifest, onError }).pipe(flight);
    return read(await ssr.renderHTML(flight, { ssrManifest, bootstrapModules: dev.bootstrapModules(), onError }));
  };

  const html = await render();
  assert.match(html, /<button type="button" class="counter"[^>]*>Count: /, 'a client component, rendered by the ssr runner');
  assert.match(html, /<script type="module" src="\/assets\/@id\/virtual:rsc-boundary\/dev-client"/);
  // The client manifest points the browser at the dev server's URL of the module.
  assert.deepEqual(clientManifest['src/counter.jsx'], {
    id: '/assets/src/counter.jsx',
    chunks: ['/assets/src/counter.jsx', '/assets/src/counter.jsx'],
    name: '*',
  });
  const firstModule = (await server.environments.client.transformRequest('virtual:rsc-boundary/dev-client')).code;
  assert.match(firstModule, /injectIntoGlobalHook\(window\)[\s\S]*window\.__webpack_require__ =[\s\S]*await import\("\/assets\/entry\.client\.jsx"\)/);

  // A server function only client code imports: its rsc side is compiled when
  // the call loads it. Ids that name no registered server function are refused.
  const rsc = await dev.loadRsc();
  const likes = await rsc.callAction('src/likes.js#like', '[]', serverManifest);
  assert.equal(await rsc.callAction('src/likes.js#like', '[]', serverManifest), likes + 1);
  for (const id of ['src/page.jsx#default', 'src/db.js#addLike']) {
    await assert.rejects(rsc.callAction(id, '[]', serverManifest), /No server function has the id/);
  }

  // An edit of the server page: the next render has it.
  const page = path.join(root, 'src', 'page.jsx');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<h1>Guestbook</h1>', '<h1>Guestbook, edited</h1>'));
  let edited = '';
  for (let tries = 0; tries < 100 && !edited.includes('Guestbook, edited'); tries++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    edited = await render();
  }
  assert.match(edited, /<h1>Guestbook, edited<\/h1>/);

  // An edit of a client component: the ssr runner renders the new one.
  const counter = path.join(root, 'src', 'counter.jsx');
  fs.writeFileSync(counter, fs.readFileSync(counter, 'utf8').replace('Count: <', 'Clicks: <'));
  let rerendered = '';
  for (let tries = 0; tries < 100 && !rerendered.includes('Clicks: '); tries++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    rerendered = await render();
  }
  assert.match(rerendered, /class="counter"[^>]*>Clicks: /);
  assert.deepEqual(errors, []);
});
