'use strict';
// The three webpack (or Rspack) builds of a server-components app and its
// manifests, in the layout every rsc-boundary plugin writes:
//
//   rsc/     the react-server build (condition react-server), Node, ES module
//   ssr/     server-side rendering, Node, ES module, holding every client module
//   client/  the browser build: the entry and one chunk per client module
//
// The react-server build runs first and finds the client modules; then the
// browser and SSR builds run side by side. If client code imports a "use
// server" module that the react-server build did not hold, that build runs
// again with it (each round adds modules, so the rounds end).
const path = require('node:path');
const shared = require('../shared/index.js');
const { RscBoundaryWebpack } = require('./plugin.js');

const MAX_ROUNDS = 8;
const EXTENSIONS = ['.tsx', '.ts', '.jsx', '.mjs', '.js', '.cjs', '.json'];

// options:
//   bundler     webpack's or Rspack's function (default: require('webpack'))
//   root        the app's folder; module ids are relative to it
//   entries     { rsc, ssr, client }: entry modules, relative to root
//   outDir      where the layout goes
//   publicPath  URL prefix the browser build is served under ('/assets/')
//   mode        'production' (default) or 'development'
//   rules       the app's own module rules (JSX, TypeScript), for all builds
//   devtool     webpack's devtool for all builds (default: none)
//   configure   (config, side) => config, for anything else
//   compile     the compile step (default: ../shared's, one for all builds)
async function buildApp(options) {
  const root = path.resolve(options.root);
  const entries = {};
  for (const side of ['rsc', 'ssr', 'client']) {
    const entry = options.entries?.[side];
    if (typeof entry !== 'string') throw new TypeError(`rsc-boundary/webpack: entries.${side} must be the path of the ${side} entry module`);
    entries[side] = path.resolve(root, entry);
  }
  if (typeof options.outDir !== 'string') throw new TypeError('rsc-boundary/webpack: outDir must be a path');
  const outDir = path.resolve(root, options.outDir);
  const bundler = options.bundler ?? require('webpack');
  const app = new RscBoundaryWebpack({ root, compile: options.compile });
  const configure = options.configure ?? ((config) => config);
  const configOf = (side) => configure(sideConfig(side, { ...options, root, entries, outDir, app }), side);

  const rsc = bundler(configOf('rsc'));
  const client = bundler(configOf('client'));
  const ssr = bundler(configOf('ssr'));
  const stats = {};
  try {
    let clientBuiltFor = null;
    for (let round = 1; ; round++) {
      stats.rsc = await run(rsc);
      const key = app.collector.clientModulesKey();
      if (key !== clientBuiltFor) {
        [stats.client, stats.ssr] = await Promise.all([run(client), run(ssr)]);
        clientBuiltFor = key;
      }
      if (app.addMissingServerModules() === 0) break;
      if (round === MAX_ROUNDS) throw new Error(`rsc-boundary/webpack: the builds did not settle after ${MAX_ROUNDS} rounds`);
    }
  } finally {
    await Promise.all([rsc, client, ssr].map(close));
  }
  const manifests = app.manifests();
  const publicPath = options.publicPath ?? '/assets/';
  const entryScripts = stats.client.compilation.entrypoints.get('index').getFiles().filter((file) => /\.m?js$/.test(file));
  shared.writeManifests(outDir, manifests, { bootstrapModules: entryScripts.map((file) => publicPath + file) });
  return { outDir, manifests, stats };
}

function sideConfig(side, { root, entries, outDir, app, mode = 'production', publicPath = '/assets/', rules = [], devtool = false }) {
  const node = side !== 'client';
  // 'webpack' picks react-server-dom-webpack's bundled builds, which use the
  // bundler's own module loading.
  const platform = side === 'rsc' ? ['react-server', 'node'] : node ? ['node'] : ['browser'];
  const conditionNames = [...platform, 'webpack', 'import', 'module', 'require', 'default'];
  const output = node
    ? { module: true, library: { type: 'module' }, chunkFormat: 'module', chunkLoading: 'import' }
    : { publicPath };
  return {
    name: side,
    mode,
    context: root,
    target: node ? 'node20' : 'web',
    devtool,
    entry: { index: entries[side] },
    output: {
      path: path.join(outDir, side),
      filename: '[name].js',
      chunkFilename: 'chunks/[name]-[contenthash:8].js',
      clean: true,
      ...output,
    },
    experiments: node ? { outputModule: true } : {},
    resolve: { extensions: EXTENSIONS, conditionNames },
    module: { rules },
    // The servers run the code as built: names stay readable in their stacks.
    optimization: node ? { minimize: false } : {},
    performance: { hints: false },
    infrastructureLogging: { level: 'error' },
    stats: 'none',
    // The react-server build may run again with more modules: the modules of
    // its first run are kept in memory for that.
    cache: side === 'rsc',
    plugins: [app.plugin(side)],
  };
}

// Runs one build; a build with errors rejects with webpack's own report of
// them (the text `webpack` prints), and the stats as `stats`, not enumerable,
// so that printing the error does not print the whole compilation.
function run(compiler) {
  return new Promise((resolve, reject) => {
    compiler.run((error, stats) => {
      if (error) return reject(error);
      if (stats.hasErrors()) {
        const report = stats.toString({ all: false, errors: true, colors: false, moduleTrace: false, errorDetails: true });
        const failure = new Error(`rsc-boundary/webpack: the ${compiler.options.name} build failed\n${report}`);
        Object.defineProperty(failure, 'stats', { value: stats, enumerable: false, configurable: true, writable: true });
        return reject(failure);
      }
      resolve(stats);
    });
  });
}

function close(compiler) {
  return new Promise((resolve) => compiler.close(() => resolve()));
}

module.exports = { buildApp, sideConfig };
