'use strict';
// Builds examples/app with Vite into the shared layout (see build.js): the
// same set-up as examples/app/vite.config.mjs, with the output folder given.
const path = require('node:path');
const rscBoundary = require('../plugins/vite/index.js');

async function build({ appRoot, outDir, mode, logLevel }) {
  const { createBuilder } = await import('vite');
  const { default: react } = await import('@vitejs/plugin-react');
  const builder = await createBuilder({
    root: appRoot,
    configFile: false,
    mode,
    logLevel,
    plugins: [
      react(),
      rscBoundary({
        entries: { rsc: 'entry.rsc.jsx', ssr: 'entry.ssr.jsx', client: 'entry.client.jsx' },
        outDir: path.resolve(outDir),
      }),
    ],
  });
  await builder.buildApp();
}

module.exports = { build };
