'use strict';
// Builds examples/app with esbuild into the shared layout (see build.js).
const { buildApp } = require('../plugins/esbuild/index.js');

async function build({ appRoot, outDir, mode, logLevel }) {
  await buildApp({
    root: appRoot,
    entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
    outDir,
    mode,
    logLevel,
  });
}

module.exports = { build };
