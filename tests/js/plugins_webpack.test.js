'use strict';
// The webpack and Rspack builds end to end: examples/app built with the
// loader and plugin of rsc-boundary/webpack in each bundler and served (the
// checks of plugins_harness.js), and a violation reported in each bundler's
// own error output.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { SourceMapConsumer } = require('source-map');
const { describe, test } = require('node:test');
const { exampleAppSuite, violationApp, appRoot, repoRoot } = require('./plugins_harness.js');

const { createCompileStep } = require(path.join(repoRoot, 'plugins', 'shared', 'index.js'));
const { transformSync } = require(path.join(repoRoot, 'compiler.js'));
const { startServer } = require(path.join(repoRoot, 'examples', 'server.js'));

const bundlers = {
  webpack: require(path.join(repoRoot, 'examples', 'build-webpack.js')).build,
  rspack: require(path.join(repoRoot, 'examples', 'build-rspack.js')).build,
};

for (const [bundler, build] of Object.entries(bundlers)) {
  describe(bundler, () => {
    exampleAppSuite(bundler, build);

    test(`${bundler}: a rule violation fails the build with file, line, column and frame`, async (t) => {
      const app = violationApp();
      t.after(app.remove);
      const error = await build({ appRoot: app.appRoot, outDir: path.join(app.appRoot, 'dist'), mode: 'production', logLevel: 'silent' }).then(
        () => assert.fail('the build succeeded'),
        (failure) => failure,
      );
      // The bundler's own report, as its command line prints it.
      const report = error.stats.toString({ all: false, errors: true, colors: false });
      const place = `${app.file}:${app.line}:${app.column}: Only async functions can be exported from a "use server" module, but "limit" is a number. [export-not-action]`;
      assert.ok(report.includes(place), report);
      assert.match(report, / 3 │ export const limit = 5;\n.*· {14}─{4}┬─{4}\n/, report);
      const [reported] = error.stats.compilation.errors;
      assert.match(reported.message, /src\/settings\.js:3:14: Only async functions/);
      // The error as a caller's top-level await prints it: the report once,
      // not the whole compilation behind it.
      const printed = require('node:util').inspect(error);
      assert.equal(printed.split(place).length - 1, 1, printed);
      assert.ok(printed.split('\n').length < 100, `${printed.split('\n').length} lines`);
    });

    test(`${bundler}: with a devtool on, the server bundles map compiled code back to the app's source, a moved inline action included`, async (t) => {
      const outDir = fs.mkdtempSync(path.join(os.tmpdir(), `rsc-${bundler}-maps-`));
      t.after(() => fs.rmSync(outDir, { recursive: true, force: true }));
      await build({ appRoot, outDir, mode: 'development', devtool: 'source-map' });
      // [bundle, text in the bundle, source file]; the text is a string's
      // content, so it stays as written through JSX transforms.
      const cases = [
        ['rsc/index.js', 'Hello ${name}, from a page rendered with', 'src/page.jsx'], // hoisted to module level by the compiler
        ['rsc/index.js', 'Likes are closed for maintenance', 'src/likes.js'],
        ['ssr/index.js', 'No likes yet', 'src/like-button.jsx'],
      ];
      for (const [bundle, needle, source] of cases) {
        const file = path.join(outDir, bundle);
        const lines = fs.readFileSync(file, 'utf8').split('\n');
        const at = lines.findIndex((text) => text.includes(needle));
        assert.notEqual(at, -1, needle);
        const map = JSON.parse(fs.readFileSync(`${file}.map`, 'utf8'));
        const original = await SourceMapConsumer.with(map, null, (consumer) =>
          consumer.originalPositionFor({ line: at + 1, column: lines[at].indexOf(needle) }),
        );
        const sourceLines = fs.readFileSync(path.join(appRoot, source), 'utf8').split('\n');
        const line = sourceLines.findIndex((text) => text.includes(needle)) + 1;
        assert.ok(original.source?.endsWith(source), `${needle}: ${original.source}`);
        assert.equal(original.line, line, needle);
        // The text itself, its opening quote, or the punctuation before that.
        const column = sourceLines[line - 1].indexOf(needle);
        assert.ok(original.column >= column - 2 && original.column <= column, `${needle}: column ${original.column}, the text at ${column}`);
      }
    });

    test(`${bundler}: a CommonJS "use client" package renders on the server as one module reference; of the packages only "use client" ones reach the compiler; a second build compiles nothing unchanged`, async (t) => {
      const app = appWithCommonJsPackage();
      t.after(app.remove);
      const compiled = [];
      const compile = createCompileStep({
        transform: (code, options) => {
          compiled.push(`${options.environment} ${options.moduleId}`);
          return Promise.resolve(transformSync(code, options));
        },
      });
      const outDir = path.join(app.appRoot, 'dist');
      const options = { appRoot: app.appRoot, outDir, mode: 'development', compile };
      await build(options);
      // (The client side leaves "use client" modules as they are.)
      assert.deepEqual(compiled.filter((entry) => entry.includes('node_modules/')).sort(), [
        'server node_modules/cjs-ui/index.js',
        'server node_modules/example-ui/index.js',
      ]);
      assert.ok(compiled.includes('server src/page.jsx') && compiled.includes('client src/likes.js'), compiled.join(', '));
      const count = compiled.length;
      await build(options);
      assert.equal(compiled.length, count, 'the second build compiled again');

      const clientManifest = JSON.parse(fs.readFileSync(path.join(outDir, 'client-manifest.json'), 'utf8'));
      assert.equal(clientManifest['node_modules/cjs-ui/index.js'].name, '*');
      const server = await startServer({ dist: outDir, port: 0, host: '127.0.0.1', log: () => {} });
      t.after(() => new Promise((resolve) => server.close(resolve)));
      const base = `http://127.0.0.1:${server.address().port}/`;
      assert.match(await (await fetch(base)).text(), /<button class="badge">Badge 0<\/button>/);
      const flight = await (await fetch(`${base}?_rsc`)).text();
      // React writes a client reference as I[id, chunks, export name]; a
      // development build names repeated strings by their row.
      const rows = new Map([...flight.matchAll(/^([0-9a-f]+):(".*")$/gm)].map((row) => [row[1], JSON.parse(row[2])]));
      const badge = [...flight.matchAll(/^[0-9a-f]+:I(\[.*\])$/gm)].map((row) => JSON.parse(row[1])).find((row) => row[2] === 'Badge');
      const id = badge[0].startsWith('$') ? rows.get(badge[0].slice(1)) : badge[0];
      assert.equal(id, clientManifest['node_modules/cjs-ui/index.js'].id);
    });
  });
}

// examples/app with a CommonJS "use client" package beside example-ui, which
// the page renders; its node_modules links to the repository's packages.
function appWithCommonJsPackage() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rsc-cjs-package-'));
  for (const name of ['entry.rsc.jsx', 'entry.ssr.jsx', 'entry.client.jsx', 'src', 'node_modules']) {
    fs.cpSync(path.join(appRoot, name), path.join(dir, name), { recursive: true });
  }
  for (const name of fs.readdirSync(path.join(repoRoot, 'node_modules'))) {
    if (!fs.existsSync(path.join(dir, 'node_modules', name))) {
      fs.symlinkSync(path.join(repoRoot, 'node_modules', name), path.join(dir, 'node_modules', name), 'dir');
    }
  }
  fs.mkdirSync(path.join(dir, 'node_modules', 'cjs-ui'));
  fs.writeFileSync(path.join(dir, 'node_modules', 'cjs-ui', 'package.json'), '{ "name": "cjs-ui", "version": "1.0.0", "main": "index.js" }\n');
  fs.writeFileSync(
    path.join(dir, 'node_modules', 'cjs-ui', 'index.js'),
    "'use client';\nconst React = require('react');\n" +
      "function Badge() {\n  const [count, setCount] = React.useState(0);\n" +
      "  return React.createElement('button', { className: 'badge', onClick: () => setCount(count + 1) }, 'Badge ' + count);\n}\n" +
      'exports.Badge = Badge;\n',
  );
  const page = path.join(dir, 'src', 'page.jsx');
  const text = fs.readFileSync(page, 'utf8');
  fs.writeFileSync(page, "import { Badge } from 'cjs-ui';\n" + text.replace('<main>', '<main>\n<Badge />'));
  return { appRoot: dir, remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}
