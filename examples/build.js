#!/usr/bin/env node
'use strict';
// Builds examples/app with one bundler into examples/app/dist/<bundler>:
// rsc/, ssr/, client/ and the manifests, the same layout for every bundler.
// Each bundler's set-up is examples/build-<bundler>.js, exporting
// build({ appRoot, outDir, mode, logLevel }).
//
//   node examples/build.js --bundler esbuild [--out DIR] [--mode development]
const fs = require('node:fs');
const path = require('node:path');

const BUNDLERS = ['vite', 'webpack', 'rspack', 'esbuild'];
const appRoot = path.join(__dirname, 'app');

function builderOf(bundler) {
  if (!BUNDLERS.includes(bundler)) {
    throw new Error(`Unknown bundler ${JSON.stringify(bundler)}; one of: ${BUNDLERS.join(', ')}`);
  }
  const file = path.join(__dirname, `build-${bundler}.js`);
  if (!fs.existsSync(file)) throw new Error(`The example has no ${bundler} set-up yet (${path.relative(process.cwd(), file)})`);
  return require(file);
}

async function buildExample({ bundler, outDir = path.join(appRoot, 'dist', bundler), mode = 'production', logLevel }) {
  await builderOf(bundler).build({ appRoot, outDir: path.resolve(outDir), mode, logLevel });
  return path.resolve(outDir);
}

function parseArgs(argv, known) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i]?.replace(/^--/, '');
    if (!known.includes(name) || argv[i + 1] === undefined) {
      throw new Error(`Unknown or incomplete argument ${JSON.stringify(argv[i])}; options: ${known.map((k) => `--${k}`).join(' ')}`);
    }
    options[name] = argv[i + 1];
  }
  if (!options.bundler) throw new Error(`--bundler is required: one of ${BUNDLERS.join(', ')}`);
  return options;
}

if (require.main === module) {
  const { bundler, out, mode } = parseArgs(process.argv.slice(2), ['bundler', 'out', 'mode']);
  const started = Date.now();
  buildExample({ bundler, outDir: out, mode }).then(
    (dir) => console.log(`Built with ${bundler} in ${Date.now() - started} ms: ${path.relative(process.cwd(), dir)}`),
    (error) => {
      console.error(error.message);
      process.exit(1);
    },
  );
}

module.exports = { buildExample, parseArgs, BUNDLERS, appRoot };
