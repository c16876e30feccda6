import type { Plugin } from 'vite';

export interface RscBoundaryViteOptions {
  /** The entry module of each build, relative to Vite's root. */
  entries: {
    /** The react-server build: renders the Flight payload, runs actions. */
    rsc: string;
    /** Server-side rendering: turns the Flight payload into HTML. */
    ssr: string;
    /** The browser: hydrates the page. */
    client: string;
  };
  /**
   * Where the builds go, relative to Vite's root: `rsc/`, `ssr/`, `client/` and
   * the three manifests (client-manifest.json, server-manifest.json,
   * ssr-manifest.json). Default 'dist'.
   */
  outDir?: string;
  /**
   * The compile step (default: the shared one over rsc-boundary/compiler, with
   * its cache). examples/build-overhead.js passes a pass-through here.
   */
  compile?: (input: {
    code: string;
    file: string;
    moduleId: string;
    environment: 'server' | 'client';
    sourceMap?: boolean | 'inline';
  }) => Promise<{ code?: string; map?: object | null; unchanged?: boolean; references: readonly object[]; diagnostics: readonly object[] }>;
}

declare function rscBoundary(options: RscBoundaryViteOptions): Plugin[];
export default rscBoundary;
export { rscBoundary };
