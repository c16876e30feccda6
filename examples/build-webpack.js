'use strict';
// Builds examples/app with webpack into the shared layout (see build.js). The
// app's JSX goes through esbuild's transform (any JSX loader does: babel-loader,
// swc-loader); rsc-boundary's loader runs before it, on the source as written.
const path = require('node:path');
const { buildApp } = require('../plugins/webpack/index.js');
const { createCompileStep } = require('../plugins/shared/index.js');

const JSX_LOADER = path.join(__dirname, 'webpack-jsx-loader.js');

// transform: what compiles each module instead of the compiler (the overhead
// measurement passes one that hands the code back unchanged); devtool: the
// bundler's, for source maps; compile: a compile step of plugins/shared to use
// (one kept across builds compiles only what changed).
async function build({ appRoot, outDir, mode, transform, devtool, compile }) {
  await buildApp({
    bundler: require('webpack'),
    compile: compile ?? (transform ? createCompileStep({ transform }) : undefined),
    root: appRoot,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    mode,
    devtool,
    rules: [{ test: /\.jsx$/, use: [{ loader: JSX_LOADER }] }],
  });
}

module.exports = { build };
