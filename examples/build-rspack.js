'use strict';
// Builds examples/app with Rspack into the shared layout (see build.js): the
// same loader and plugin as the webpack build, with Rspack's built-in SWC
// loader for the app's JSX.
const { buildApp } = require('../plugins/webpack/index.js');
const { createCompileStep } = require('../plugins/shared/index.js');

// transform: what compiles each module instead of the compiler (the overhead
// measurement passes one that hands the code back unchanged); devtool: the
// bundler's, for source maps; compile: a compile step of plugins/shared to use
// (one kept across builds compiles only what changed).
async function build({ appRoot, outDir, mode, transform, devtool, compile }) {
  await buildApp({
    bundler: require('@rspack/core').rspack,
    compile: compile ?? (transform ? createCompileStep({ transform }) : undefined),
    root: appRoot,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    mode,
    devtool,
    rules: [
      {
        test: /\.jsx$/,
        loader: 'builtin:swc-loader',
        options: { jsc: { parser: { syntax: 'ecmascript', jsx: true }, transform: { react: { runtime: 'automatic' } } } },
        type: 'javascript/auto',
      },
    ],
  });
}

module.exports = { build };
