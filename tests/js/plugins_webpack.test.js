'use strict';
// The webpack and Rspack builds end to end: examples/app built with the
// loader and plugin of rsc-boundary/webpack in each bundler and served (the
// checks of plugins_harness.js), and a violation reported in each bundler's
// own error output.
const assert = require('node:assert/strict');
const path = require('node:path');
const { describe, test } = require('node:test');
const { exampleAppSuite, violationApp, repoRoot } = require('./plugins_harness.js');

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
  });
}
