// ESM entry of rsc-boundary/webpack: the same objects as index.js.
import webpackPlugin from './index.js';

export const { RscBoundaryWebpack, buildApp, loader } = webpackPlugin;
