'use strict';
// The example's JSX loader for webpack: esbuild's transform, JSX to React's
// automatic runtime, everything else kept for webpack.
const esbuild = require('esbuild');

module.exports = function jsxLoader(code, map) {
  const callback = this.async();
  esbuild
    .transform(code, { loader: 'jsx', jsx: 'automatic', format: 'esm', target: 'esnext', sourcefile: this.resourcePath, sourcemap: this.sourceMap ? 'external' : false })
    .then(
      (result) => callback(null, result.code, result.map ? JSON.parse(result.map) : map),
      (error) => callback(error),
    );
};
