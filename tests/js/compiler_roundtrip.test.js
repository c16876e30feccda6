'use strict';
// The compiler's output run with React's real server-components runtime: the
// fixture app (fixtures/compiler_roundtrip) compiled by transformSync for both
// builds, a react-server process serving its Flight payload and its server
// functions, a server-side-rendering process and a browser-side process, with
// React's development build and with its production build.
const { describe, before, after, test } = require('node:test');
const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn, spawnSync } = require('node:child_process');
const { transformSync } = require('../../compiler.js');
const { buildApp } = require('./fixtures/compiler_roundtrip/build_app.js');

const hosts = path.join(__dirname, 'fixtures/compiler_roundtrip/hosts');
const props = { user: { name: 'Ada', role: 'admin', id: 'u1' }, visits: 3 };
const pagePath = `/page?props=${encodeURIComponent(JSON.stringify(props))}`;

for (const mode of ['development', 'production']) {
  describe(`with React's ${mode} build`, () => {
    let appDir;
    let compiled;
    let server;
    let origin;
    const serverErrors = [];

    before(async () => {
      appDir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-roundtrip-'));
      ({ compiled } = buildApp(appDir, transformSync));
      server = spawn(process.execPath, ['--conditions', 'react-server', path.join(hosts, 'server_host.mjs'), appDir], {
        env: { ...process.env, NODE_ENV: mode, RSC_BOUNDARY_ACTION_KEY: crypto.randomBytes(32).toString('base64') },
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      server.stderr.on('data', (chunk) => serverErrors.push(String(chunk)));
      const port = await new Promise((resolve, reject) => {
        server.stdout.once('data', (chunk) => resolve(JSON.parse(String(chunk)).port));
        server.once('exit', (code) => reject(new Error(`the server host exited (${code}): ${serverErrors.join('')}`)));
      });
      origin = `http://127.0.0.1:${port}`;
    });

    after(() => {
      if (server) server.kill();
      if (appDir) fs.rmSync(appDir, { recursive: true, force: true });
    });

    function runHost(script, args) {
      const run = spawnSync(process.execPath, [path.join(hosts, script), appDir, ...args], {
        encoding: 'utf8',
        env: { ...process.env, NODE_ENV: mode },
        timeout: 60_000,
      });
      assert.equal(run.status, 0, `${script} failed:\n${run.stderr}\nserver:\n${serverErrors.join('')}`);
      return JSON.parse(run.stdout);
    }

    // The hidden and named inputs of the form with this id in server-rendered HTML.
    function formFields(html, id) {
      const form = html.match(new RegExp(`<form id="${id}"[^>]*>(.*?)</form>`))[1];
      const fields = new FormData();
      for (const [, attributes] of form.matchAll(/<input([^>]*)\/?>/g)) {
        const attribute = (name) => {
          const found = attributes.match(new RegExp(`${name}="([^"]*)"`));
          return found && found[1].replace(/&quot;/g, '"').replace(/&amp;/g, '&');
        };
        fields.append(attribute('name'), attribute('value') ?? '');
      }
      return fields;
    }

    async function postForm(fields) {
      const response = await fetch(`${origin}/form`, { method: 'POST', body: fields });
      const text = await response.text();
      return response.ok ? JSON.parse(text).result : { error: text };
    }

    test('client references of every export form reach the Flight payload and render through createFromNodeStream', async () => {
      const payload = await (await fetch(origin + pagePath)).text();
      // React's module rows, "<row>:I[<client build id>,<chunks>,<export name>]".
      const names = [...payload.matchAll(/^[0-9a-f]+:I\[.*,"([^"]*)"\]$/gm)].map((row) => row[1]);
      assert.deepEqual(names.sort(), ['Badge', 'Card', 'Legacy', 'SaveForm', 'VisitButtons', 'default', 'default', 'default', 'default', 'palette']);
      const { html } = runHost('ssr_host.mjs', [origin + pagePath]);
      for (const rendered of [
        '<button class="btn-teal">hello Ada</button>',
        '<span class="badge">new</span>',
        '<section class="panel"><p>inside the card</p></section>',
        '<em class="legacy">from commonjs</em>',
        '<aside>a note</aside>',
        '<q>a quote</q>',
        '<small>#tag</small>',
        '<input type="hidden" name="$ACTION_ID_actions.js#default"/>',
        '<div id="visit"><button>describe</button><button>ping</button></div>',
        '<button class="btn-tsx">Ada</button>',
      ]) {
        assert.ok(html.includes(rendered), `${rendered} is missing from ${html}`);
      }
    });

    test('forms rendered on the server post to their server functions through decodeAction, bound ones too', async () => {
      const { html } = runHost('ssr_host.mjs', [origin + pagePath]);
      assert.equal(await postForm(formFields(html, 'save-form')), 'posted draft');
      const rename = formFields(html, 'rename-form');
      assert.equal(await postForm(rename), 'u1 renamed to draft');
      assert.equal(await postForm(formFields(html, 'profile-form')), 'profile of u1: draft');

      // The sealed captured values travel in one of the form's fields.
      const tampered = new FormData();
      for (const [name, value] of rename) {
        tampered.append(name, value.startsWith('"rsc1.') ? value.slice(0, 12) + (value[12] === 'A' ? 'B' : 'A') + value.slice(13) : value);
      }
      assert.match((await postForm(tampered)).error, /refused the bound values of server function "page\.js#\$\$rsc_action_\d+": it was altered/);

      // An export that is no server function cannot be reached by naming it.
      const forged = new FormData();
      forged.append('$ACTION_ID_page.js#default', '');
      assert.match((await postForm(forged)).error, /Could not find the module "page\.js#default"/);
    });

    test('client stubs and bound server functions call the server through callServer and decodeReply', () => {
      const report = runHost('browser_host.mjs', [origin, JSON.stringify(props)]);
      assert.deepEqual(report, {
        'without callback': {
          error:
            'rsc-boundary: the server function "actions.js#save" was called, but no server callback is set; call ' +
            'setServerCallback(fn) from rsc-boundary/runtime/client first, with a function that sends the call to the server',
        },
        save: { value: 'saved doc' },
        rename: { value: 'renamed a.txt to b.txt' },
        remove: { value: { removed: 7, at: { $date: '2024-01-02T00:00:00.000Z' } } },
        archive: { value: 1 },
        stash: { value: 3 },
        guarded: { value: { user: 'ada', result: { $bigint: '42' } } },
        default: { value: 'posted memo' },
        task: { value: { id: 1, title: 'write' } },
        complete: { value: { id: 2, title: 'read', done: true } },
        describe: {
          value: {
            greeting: 'hello Ada',
            since: { $date: '2020-05-06T00:00:00.000Z' },
            tags: { $map: [['role', 'admin']] },
            visits: 3,
            page: 'home',
            site: 'docs',
          },
        },
        ping: { value: 'pong from docs' },
        add: { value: 18 },
        'rename form': { value: 'u1 renamed to final' },
        'read sealed': { value: 'string' },
        tampered: { error: refusal('describe', 'it was altered, or sealed for another server function or with another key') },
        foreign: { error: refusal('describe', 'it was altered, or sealed for another server function or with another key') },
        'not sealed': { error: refusal('describe', 'it is not a value sealed by rsc-boundary') },
      });
    });

    // The refusal message for the hoisted function that `local` became.
    function refusal(local, why) {
      const { references } = compiled.server['page.js'];
      const index = { describe: 0 }[local];
      return `rsc-boundary: refused the bound values of server function ${JSON.stringify(references[index].id)}: ${why}`;
    }

    test('the client build of a "use server" module keeps none of its code or imports', () => {
      const { code } = compiled.client['actions.js'];
      assert.doesNotMatch(code, /audit|saved|withAuth/);
    });

    test('a "use server" export that is no function when the module loads fails the load, naming it', () => {
      const file = path.join(appDir, 'server/not_a_function.js');
      const source = fs.readFileSync(path.join(__dirname, 'fixtures/compiler_roundtrip/not_a_function.js'), 'utf8');
      fs.writeFileSync(file, transformSync(source, { filename: 'not_a_function.js', environment: 'server' }).code);
      const run = spawnSync(process.execPath, ['--conditions', 'react-server', file], {
        encoding: 'utf8',
        env: { ...process.env, NODE_ENV: mode },
      });
      assert.notEqual(run.status, 0);
      assert.match(
        run.stderr,
        /TypeError: rsc-boundary: the export "broken" of "not_a_function\.js" is exported as a server function, but its value is a string, not a function/,
      );
    });
  });
}
