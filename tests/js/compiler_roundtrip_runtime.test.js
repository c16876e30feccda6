'use strict';
// The runtime that compiled modules import: rsc-boundary/runtime/server (under
// the react-server condition: this file runs its server cases again in a child
// process started with it), rsc-boundary/runtime/client and runtime/manifest.js.
const test = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '../..');
const underReactServer = process.env.RSC_RUNTIME_TEST_CHILD === '1';

// Runs a script under the react-server condition with this environment and
// gives what it printed as JSON.
function serverScript(script, env = {}) {
  const run = spawnSync(process.execPath, ['--conditions', 'react-server', '-e', script], {
    cwd: root,
    encoding: 'utf8',
    env: { ...process.env, NODE_ENV: '', RSC_BOUNDARY_ACTION_KEY: '', ...env },
  });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

const SEAL_AND_OPEN = `
  const runtime = require('./runtime/server.js');
  const sealed = process.env.SEALED;
  const report = (outcome) => console.log(JSON.stringify(outcome));
  new Promise((resolve) => resolve(sealed
    ? runtime.decryptBoundArgs('page#a', sealed).then((values) => ({ values }))
    : runtime.encryptBoundArgs('page#a', ['kept']).then((sealed) => ({ sealed }))))
    .then(report, (error) => report({ error: error.message, code: error.code }));
`;

if (underReactServer) {
  const runtime = require('../../runtime/server.js');

  test('bound values of every kind the reply encoding carries come back equal', async () => {
    const values = [
      'text with ünïcode and 😀',
      0,
      -0,
      NaN,
      -Infinity,
      2n ** 70n,
      true,
      null,
      undefined,
      new Date(Date.UTC(2020, 1, 3)),
      new Map([['a', { nested: [1, new Set(['x'])] }]]),
      new Set([1, 'two']),
      { plain: { deep: ['object'] } },
      [1, undefined, 3],
      new Uint8Array([1, 2, 255]),
      new Float64Array([0.5]),
      new ArrayBuffer(3),
      'x'.repeat(100_000),
    ];
    const sealed = await runtime.encryptBoundArgs('page.js#$$rsc_action_0', values);
    assert.match(sealed, /^rsc1\.[A-Za-z0-9_-]+$/);
    assert.doesNotMatch(sealed, /ünïcode/);
    assert.deepEqual(await runtime.decryptBoundArgs('page.js#$$rsc_action_0', Promise.resolve(sealed)), values);

    const file = new File(['file body'], 'notes.txt', { type: 'text/plain' });
    const [opened] = await runtime.decryptBoundArgs('a#b', await runtime.encryptBoundArgs('a#b', [file]));
    assert.equal(opened.name, 'notes.txt');
    assert.equal(opened.type, 'text/plain');
    assert.equal(await opened.text(), 'file body');
  });

  test('a sealed value is refused when altered anywhere, opened for another action, or no sealed value', async () => {
    const id = 'actions.js#$$rsc_action_1';
    const sealed = await runtime.encryptBoundArgs(id, [{ userId: 'u1' }]);
    const raw = Buffer.from(sealed.slice(5), 'base64url');
    const flipped = (index) => {
      const copy = Buffer.from(raw);
      copy[index] ^= 1;
      return 'rsc1.' + copy.toString('base64url');
    };
    const altered = 'it was altered, or sealed for another server function or with another key';
    const cases = [
      [id, flipped(0), altered], // the IV
      [id, flipped(14), altered], // the ciphertext
      [id, flipped(raw.length - 1), altered], // the tag
      [id, 'rsc1.' + raw.subarray(0, raw.length - 1).toString('base64url'), altered],
      [id, sealed + 'AAAA', altered],
      ['actions.js#$$rsc_action_2', sealed, altered],
      [id, 'rsc1.' + raw.subarray(0, 20).toString('base64url'), 'it is too short to be a sealed value'],
      [id, sealed.slice(5), 'it is not a value sealed by rsc-boundary'],
      [id, JSON.stringify([{ userId: 'admin' }]), 'it is not a value sealed by rsc-boundary'],
      [id, { userId: 'admin' }, 'it is not a value sealed by rsc-boundary'],
      [id, undefined, 'it is not a value sealed by rsc-boundary'],
    ];
    for (const [openAs, value, why] of cases) {
      await assert.rejects(runtime.decryptBoundArgs(openAs, value), (error) => {
        assert.equal(error.code, 'RSC_BOUND_ARGS_REFUSED');
        assert.equal(error.message, `rsc-boundary: refused the bound values of server function ${JSON.stringify(openAs)}: ${why}`);
        return true;
      });
    }
  });

  test('a captured value the reply encoding cannot carry rejects, naming the action', async () => {
    for (const [value, reason] of [
      [() => {}, /Client Functions cannot be passed directly/],
      [Symbol('local'), /Symbols cannot be passed/],
      [new (class Session {})(), /Only plain objects/],
    ]) {
      await assert.rejects(runtime.encryptBoundArgs('page.js#act', [value]), (error) => {
        assert.ok(error instanceof TypeError);
        assert.match(error.message, /^rsc-boundary: a value captured by the server function "page\.js#act" cannot be sent to the client: /);
        assert.match(error.message, reason);
        return true;
      });
    }
    assert.throws(() => runtime.encryptBoundArgs('page.js#act', 'not a list'), /expects an array of values/);
    assert.throws(() => runtime.encryptBoundArgs('', []), /expects the action id as a non-empty string/);

    // A bound function that is never rendered: nobody reads its failure.
    let unhandled = null;
    const onUnhandled = (reason) => (unhandled = reason);
    process.on('unhandledRejection', onUnhandled);
    runtime.encryptBoundArgs('page.js#unused', [Symbol('never rendered')]);
    await new Promise((resolve) => setTimeout(resolve, 20));
    process.off('unhandledRejection', onUnhandled);
    assert.equal(unhandled, null);
  });

  test('registerServerReference registers functions and names the export of any other value', () => {
    const save = async () => {};
    assert.equal(runtime.registerServerReference(save, 'actions.js', 'save'), save);
    assert.equal(save.$$typeof, Symbol.for('react.server.reference'));
    assert.equal(save.$$id, 'actions.js#save');
    for (const [value, described] of [
      [undefined, 'undefined'],
      [null, 'null'],
      ['text', 'a string'],
      [1, 'a number'],
      [{}, 'an object'],
      [[], 'an array'],
      [Promise.resolve(), 'an object'],
    ]) {
      assert.throws(() => runtime.registerServerReference(value, 'lib/acts.js', 'act'), {
        name: 'TypeError',
        message: `rsc-boundary: the export "act" of "lib/acts.js" is exported as a server function, but its value is ${described}, not a function`,
      });
    }
  });

  test('client references are React\'s, per export and per CommonJS module', () => {
    const Button = runtime.registerClientReference(function () {}, 'widgets.js', 'default');
    assert.equal(Button.$$typeof, Symbol.for('react.client.reference'));
    assert.equal(Button.$$id, 'widgets.js#default');
    const proxy = runtime.createClientModuleProxy('legacy.cjs');
    assert.equal(proxy.Legacy.$$id, 'legacy.cjs#Legacy');
  });
} else {
  test('the server runtime under the react-server condition', () => {
    const run = spawnSync(process.execPath, ['--conditions', 'react-server', __filename], {
      encoding: 'utf8',
      env: { ...process.env, RSC_RUNTIME_TEST_CHILD: '1', NODE_ENV: '', RSC_BOUNDARY_ACTION_KEY: '' },
    });
    assert.equal(run.status, 0, run.stdout + run.stderr);
  });

  test('the key comes from the environment, the same in every process that has it', () => {
    const key = crypto.randomBytes(32).toString('base64');
    const { sealed } = serverScript(SEAL_AND_OPEN, { RSC_BOUNDARY_ACTION_KEY: key, NODE_ENV: 'production' });
    assert.deepEqual(serverScript(SEAL_AND_OPEN, { RSC_BOUNDARY_ACTION_KEY: key, SEALED: sealed }), { values: ['kept'] });
    const other = crypto.randomBytes(32).toString('base64');
    assert.equal(serverScript(SEAL_AND_OPEN, { RSC_BOUNDARY_ACTION_KEY: other, SEALED: sealed }).code, 'RSC_BOUND_ARGS_REFUSED');
    // In development each process makes its own key.
    const { sealed: local } = serverScript(SEAL_AND_OPEN);
    assert.equal(serverScript(SEAL_AND_OPEN, { SEALED: local }).code, 'RSC_BOUND_ARGS_REFUSED');
  });

  test('a missing or malformed key is a clear error that never shows the key', () => {
    const short = Buffer.from('sixteen byte key').toString('base64');
    for (const [env, message] of [
      [{ NODE_ENV: 'production' }, /^rsc-boundary: no key to seal the values that server functions capture; set RSC_BOUNDARY_ACTION_KEY/],
      [{ RSC_BOUNDARY_ACTION_KEY: short }, /RSC_BOUNDARY_ACTION_KEY must hold exactly 32 bytes \(AES-256\), but it holds 16/],
      [{ RSC_BOUNDARY_ACTION_KEY: 'not*base64!' }, /RSC_BOUNDARY_ACTION_KEY is not base64 text/],
    ]) {
      const { error } = serverScript(SEAL_AND_OPEN, env);
      assert.match(error, message);
      assert.ok(!error.includes(short) && !error.includes('not*base64!'), error);
    }
  });

  test('setActionEncryptionKey takes 32 bytes or their base64 and overrides the environment', () => {
    const key = crypto.randomBytes(32);
    const script = `
      const runtime = require('./runtime/server.js');
      const errors = [];
      for (const bad of ['AAAA', new Uint8Array(31), 42]) {
        try { runtime.setActionEncryptionKey(bad); } catch (error) { errors.push(error.message); }
      }
      runtime.setActionEncryptionKey(Buffer.from('${key.toString('hex')}', 'hex'));
      runtime.encryptBoundArgs('a#b', [1]).then(async (sealed) => {
        runtime.setActionEncryptionKey('${key.toString('base64')}');
        const values = await runtime.decryptBoundArgs('a#b', sealed);
        console.log(JSON.stringify({ errors, values }));
      });`;
    const { errors, values } = serverScript(script, { NODE_ENV: 'production', RSC_BOUNDARY_ACTION_KEY: 'junk' });
    assert.deepEqual(values, [1]);
    assert.equal(errors.length, 3);
    assert.match(errors[0], /must hold exactly 32 bytes \(AES-256\), but it holds 3/);
    assert.match(errors[1], /but it holds 31/);
    assert.match(errors[2], /must be base64 text or a Uint8Array of 32 bytes/);
  });

  test('callServer forwards to the callback that is set, and rejects clearly without one', async () => {
    const client = require('../../runtime/client.js');
    await assert.rejects(client.callServer('actions.js#save', []), {
      message:
        'rsc-boundary: the server function "actions.js#save" was called, but no server callback is set; call ' +
        'setServerCallback(fn) from rsc-boundary/runtime/client first, with a function that sends the call to the server',
    });
    assert.throws(() => client.setServerCallback('fetch'), TypeError);
    const calls = [];
    client.setServerCallback(async (id, args) => {
      calls.push([id, args]);
      return 'result';
    });
    assert.equal(await client.callServer('actions.js#save', [1, 'a']), 'result');
    assert.deepEqual(calls, [['actions.js#save', [1, 'a']]]);
    const esm = await import('../../runtime/client.mjs');
    assert.equal(esm.callServer, client.callServer);
    // Under Node.js, React's client makes stubs that refuse to run while rendering on the server.
    const stub = client.createServerReference('actions.js#save', client.callServer);
    assert.throws(() => stub(), /Server Functions cannot be called during initial render/);
  });

  test('the manifests, from the compiler\'s references and the bundler ids', () => {
    const { createClientManifest, createServerManifest, createServerConsumerManifest } = require('../../runtime/manifest.js');
    const client = (exportName, id = 'widgets.js') => ({ kind: 'client', exportName, id });
    const server = (moduleId, exportName) => ({ kind: 'server', exportName, id: `${moduleId}#${exportName}` });
    const modules = [
      { references: [client('default'), client('Badge')], id: 'c:widgets', chunks: ['c:widgets', '/assets/widgets.js'] },
      { references: [client('*', 'legacy.cjs')], id: 7, async: true },
      { references: [server('actions.js', 'save'), server('actions.js', 'default')], id: 's:actions' },
      { references: [server('page.js', '$$rsc_action_0')], id: 's:page', chunks: ['s:page', 'page.js'] },
      // One function exported as `archive` and `stash`: one id.
      { references: [server('lib.js', 'archive'), { ...server('lib.js', 'archive'), exportName: 'stash' }], id: 's:lib' },
      { references: [], id: 'plain' },
    ];
    assert.deepEqual(JSON.parse(JSON.stringify(createClientManifest(modules))), {
      'widgets.js': { id: 'c:widgets', chunks: ['c:widgets', '/assets/widgets.js'], name: '*' },
      'legacy.cjs': { id: 7, chunks: [], name: '*', async: true },
    });
    const serverManifest = createServerManifest(modules);
    assert.deepEqual(JSON.parse(JSON.stringify(serverManifest)), {
      'actions.js#save': { id: 's:actions', chunks: [], name: 'save' },
      'actions.js#default': { id: 's:actions', chunks: [], name: 'default' },
      'page.js#$$rsc_action_0': { id: 's:page', chunks: ['s:page', 'page.js'], name: '$$rsc_action_0' },
      'lib.js#archive': { id: 's:lib', chunks: [], name: 'archive' },
    });
    assert.equal(Object.getPrototypeOf(serverManifest), null);
    assert.equal(serverManifest.constructor, undefined);
    assert.deepEqual(JSON.parse(JSON.stringify(createServerConsumerManifest([{ clientId: 'c:widgets', id: 'ssr:widgets' }]))), {
      moduleMap: { 'c:widgets': { '*': { id: 'ssr:widgets', chunks: [], name: '*' } } },
      serverModuleMap: null,
      moduleLoading: null,
    });

    assert.throws(
      () => createServerManifest([modules[2], { references: [server('actions.js', 'save')], id: 's:other' }]),
      /createServerManifest: "actions\.js#save" names two different modules/,
    );
    assert.throws(() => createClientManifest([{ references: [client('x')], id: 'c', chunks: ['only-id'] }]), /chunk id and file pairs/);
    assert.throws(() => createServerManifest([{ references: [server('a.js', 'f')] }]), /needs its bundler id/);
    assert.throws(() => createClientManifest([{ id: 'c' }]), /needs the compiler's references array/);
    assert.throws(() => createServerConsumerManifest([{ id: 'ssr:x' }]), /needs its bundler clientId/);
  });
}

if (!underReactServer) {
  test('the runtime typings compile TypeScript callers, ECMAScript module and CommonJS', () => {
    const tsc = require.resolve('typescript/bin/tsc');
    const project = path.join(__dirname, 'fixtures/compiler_roundtrip/typings/tsconfig.json');
    const { status, stdout, stderr } = spawnSync(process.execPath, [tsc, '-p', project], { encoding: 'utf8' });
    assert.equal(status, 0, stdout + stderr);
  });
}
