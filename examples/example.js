#!/usr/bin/env node
'use strict';
// npm run example -- --bundler esbuild [--port 3000] [--mode development]
// Builds examples/app with the bundler, then serves it.
const path = require('node:path');
const { buildExample, parseArgs } = require('./build.js');
const { startServer } = require('./server.js');

async function main() {
  const options = parseArgs(process.argv.slice(2), ['bundler', 'port', 'host', 'mode']);
  const started = Date.now();
  const dist = await buildExample({ bundler: options.bundler, mode: options.mode });
  console.log(`Built with ${options.bundler} in ${Date.now() - started} ms: ${path.relative(process.cwd(), dist)}`);
  const server = await startServer({ dist, port: Number(options.port ?? 3000), host: options.host ?? '127.0.0.1' });
  const { address, port } = server.address();
  console.log(`Serving on http://${address}:${port}/`);
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
