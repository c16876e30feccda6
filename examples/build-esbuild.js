'use strict';
// Builds examples/app with esbuild into the shared layout (see build.js).
const { buildApp } = require('../plugins/esbuild/index.js');
const { createCompileStep } = require('../plugins/shared/index.js');

// transform: what compiles each module instead of the compiler (the overhead
// measurement passes one that hands the code back unchanged).
async function build({ appRoot, outDir, mode, logLevel, transform }) {
  await buildApp({
    compile: transform ? createCompileStep({ transform }) : undefined,
    root: appRoot,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    mode,
    logLevel,
  });
}

module.exports = { build };
