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

    test(`${bundler}: of the packages only a "use client" library reaches the compiler, and a second build compiles nothing unchanged`, async (t) => {
      const compiled = [];
      const compile = createCompileStep({
        transform: (code, options) => {
          compiled.push(`${options.environment} ${options.moduleId}`);
          return Promise.resolve(transformSync(code, options));
        },
      });
      const outDir = fs.mkdtempSync(path.join(os.tmpdir(), `rsc-${bundler}-cache-`));
      t.after(() => fs.rmSync(outDir, { recursive: true, force: true }));
      const options = { appRoot, outDir, mode: 'development', compile };
      await build(options);
      // (The client side leaves "use client" modules as they are.)
      assert.deepEqual(compiled.filter((entry) => entry.includes('node_modules/')), ['server node_modules/example-ui/index.js']);
      assert.ok(compiled.includes('server src/page.jsx') && compiled.includes('client src/likes.js'), compiled.join(', '));
      const count = compiled.length;
      await build(options);
      assert.equal(compiled.length, count, 'the second build compiled again');
    });
  });
}
