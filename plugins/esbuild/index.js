'use strict';
// rsc-boundary/esbuild: buildApp() runs the three builds of a server-components
// app and writes the manifests; rscBoundary() is the plugin of one build;
// createCompileStep() makes the compile step whose cache a series of buildApp
// calls (a watch script) can share, so each rebuild compiles only what changed.
const { buildApp } = require('./build-app.js');
const { rscBoundary } = require('./plugin.js');
const { createCompileStep } = require('../shared/compile.js');

module.exports = { buildApp, rscBoundary, createCompileStep };
