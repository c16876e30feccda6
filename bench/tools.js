'use strict';
// The contenders. Every entry takes the module's text and file name (ours
// reads the file itself, as reactServerAction does) and returns what the tool
// returns, so the caller can time one call and drop the result.

const path = require('node:path');

function language_of(file_name) {
  const ts = /\.[mc]?tsx?$/.test(file_name);
  const jsx = /\.(jsx|tsx|js|mjs|cjs)$/.test(file_name);
  return { ts, jsx };
}

function esbuild_loader(file_name) {
  if (file_name.endsWith('.tsx')) return 'tsx';
  if (/\.[mc]?ts$/.test(file_name)) return 'ts';
  return 'jsx';
}

function swc_options(file_name) {
  const { ts, jsx } = language_of(file_name);
  return {
    filename: file_name,
    isModule: true,
    swcrc: false,
    configFile: false,
    jsc: {
      parser: ts ? { syntax: 'typescript', tsx: file_name.endsWith('.tsx') } : { syntax: 'ecmascript', jsx },
      target: 'esnext',
      transform: { react: { runtime: 'preserve' } },
    },
  };
}

function babel_plugins(file_name) {
  const { ts } = language_of(file_name);
  if (!ts) return ['jsx'];
  return file_name.endsWith('.tsx') ? ['typescript', 'jsx'] : [['typescript', { dts: file_name.includes('.d.') }]];
}

async function load_tools(addon, compiler) {
  const oxc_parser = require('oxc-parser');
  const oxc_transform = require('oxc-transform');
  const swc = require('@swc/core');
  const esbuild = require('esbuild');
  const babel_parser = require('@babel/parser');
  const babel_generate = require('@babel/generator').default;

  const oxc_transform_options = { target: 'esnext', jsx: 'preserve', sourcemap: false };
  const oxc_transform_map_options = { ...oxc_transform_options, sourcemap: true };
  const compile_options = (file_name, sourceMap) => ({ filename: file_name, environment: 'server', sourceMap });
  const esbuild_options = (file_name) => ({
    loader: esbuild_loader(file_name),
    jsx: 'preserve',
    target: 'esnext',
    format: 'esm',
  });

  // Parse only: our validate against a native parse that hands no tree to JavaScript.
  const parse = {
    validate: {
      ours: true,
      run: (code, file_name) => addon.validate(code, file_name, true),
    },
    'oxc-parser (lazy)': {
      run: (code, file_name) => oxc_parser.parseSync(file_name, code, { experimentalLazy: true }),
      // The lazy result holds a native buffer until it is disposed.
      release: (result) => result.dispose(),
    },
  };

  // Parse + print, one file per call.
  const transform = {
    reactServerAction: {
      ours: true,
      run: (_code, file_name, file_path) => addon.reactServerAction(file_path, file_name, true),
    },
    'oxc-transform': {
      run: (code, file_name) => oxc_transform.transformSync(file_name, code, oxc_transform_options),
    },
    '@swc/core': {
      run: (code, file_name) => swc.transformSync(code, swc_options(file_name)),
    },
    esbuild: {
      run: (code, file_name) => esbuild.transformSync(code, esbuild_options(file_name)),
    },
    'babel parse+generate': {
      run: (code, file_name) =>
        babel_generate(babel_parser.parse(code, { sourceType: 'module', plugins: babel_plugins(file_name) })),
    },
  };

  // The compiler (rsc-boundary/compiler) against the transform that is
  // fastest per file, without and with source maps.
  const compile = {
    transformSync: {
      ours: true,
      run: (code, file_name) => compiler.transformSync(code, compile_options(file_name, false)),
    },
    'oxc-transform': transform['oxc-transform'],
  };
  const compile_map = {
    'transformSync (map)': {
      ours: true,
      run: (code, file_name) => compiler.transformSync(code, compile_options(file_name, true)),
    },
    'oxc-transform (map)': {
      run: (code, file_name) => oxc_transform.transformSync(file_name, code, oxc_transform_map_options),
    },
  };

  // Many files at once through each tool's asynchronous API.
  const batch = {
    reactServerAction: {
      ours: true,
      run: (file) => addon.reactServerAction(file.path, file.name, true),
    },
    'transform (compiler)': {
      ours: true,
      run: (file) => compiler.transform(file.code, compile_options(file.name, false)),
    },
    'oxc-transform': {
      run: (file) => oxc_transform.transform(file.name, file.code, oxc_transform_options),
    },
    '@swc/core': {
      run: (file) => swc.transform(file.code, swc_options(file.name)),
    },
    esbuild: {
      run: (file) => esbuild.transform(file.code, esbuild_options(file.name)),
    },
  };

  return { parse, transform, compile, compile_map, batch, stop: () => esbuild.stop() };
}

function load_addon(addon_path) {
  return require(path.resolve(addon_path));
}

// The compiler entry of the package in this repository.
function load_compiler() {
  return require(path.join(__dirname, '..', 'compiler.js'));
}

module.exports = { load_tools, load_addon, load_compiler };
