'use strict';
// Builds examples/app with Vite into the shared layout (see build.js): the
// same set-up as examples/app/vite.config.mjs, with the output folder given.
// transform: what compiles each module instead of the compiler (the overhead
// measurement's pass-through, see build-overhead.js).
const path = require('node:path');
const rscBoundary = require('../plugins/vite/index.js');
const { createCompileStep } = require('../plugins/shared/compile.js');

async function build({ appRoot, outDir, mode, logLevel, transform }) {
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
        compile: transform ? createCompileStep({ transform }) : undefined,
      }),
    ],
  });
  await builder.buildApp();
}

module.exports = { build };
