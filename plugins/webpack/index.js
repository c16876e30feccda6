'use strict';
// rsc-boundary/webpack, for webpack 5 and Rspack: RscBoundaryWebpack (one per
// app build; its plugin(side) goes into each of the app's three compilers),
// buildApp() (the three builds and the manifests, in one call), and the
// loader's path for a hand-written rule.
const { RscBoundaryWebpack, LOADER } = require('./plugin.js');
const { buildApp } = require('./build-app.js');

module.exports = { RscBoundaryWebpack, buildApp, loader: LOADER };
