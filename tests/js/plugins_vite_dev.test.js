'use strict';
// The Vite plugin in Vite's dev server, beside @vitejs/plugin-react: modules as
// the dev server hands them to the browser and to the rsc environment, and a
// rule violation in the form Vite's overlay shows (message, id, loc, frame).
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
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

test('vite dev: client modules keep Fast Refresh, actions become stubs, violations carry their place', async (t) => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-vite-dev-'));
  t.after(() => fs.rmSync(root, { recursive: true, force: true }));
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
  t.after(() => server.close());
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
