// ESM entry of rsc-boundary/esbuild: the same functions as index.js.
import esbuildPlugin from './index.js';

export const { buildApp, rscBoundary, createCompileStep } = esbuildPlugin;
