// Typings of rsc-boundary/esbuild (ES module entry).
import type { BuildOptions, BuildResult, Plugin } from 'esbuild';

export interface BuildAppOptions {
  /** The app's folder; module ids (what references and manifests carry) are relative to it. */
  root: string;
  /** The entry module of each build, relative to root. */
  entries: {
    /** The react-server build: renders the Flight payload, runs server functions. */
    rsc: string;
    /** Server-side rendering: turns the Flight payload into HTML. */
    ssr: string;
    /** The browser: hydrates the page. */
    client: string;
  };
  /** Where rsc/, ssr/, client/, the three manifests, assets.json and package.json go (relative to root). */
  outDir: string;
  /** URL prefix the browser build is served under. Default '/assets/'. */
  publicPath?: string;
  /** React's build and process.env.NODE_ENV. Default 'production'. */
  mode?: 'production' | 'development';
  /** esbuild's sourcemap option for the three builds; the compiler's maps are composed in. */
  sourcemap?: BuildOptions['sourcemap'];
  /** More esbuild options for all three builds. */
  esbuild?: BuildOptions;
  /** esbuild's log level. Default 'warning'. */
  logLevel?: BuildOptions['logLevel'];
  /** The compile step; pass the same one to each build of a series so unchanged modules are not compiled again. */
  compile?: CompileStep;
}

/** Compiles one module for one environment, remembering the result while the module's text is the same. */
export type CompileStep = (module: {
  code: string;
  file: string;
  moduleId: string;
  environment: 'server' | 'client';
  sourceMap?: boolean | 'inline';
  inputSourceMap?: object | string;
}) => Promise<unknown>;

/** A compile step with its own cache of results. */
export declare function createCompileStep(options?: { runtime?: string }): CompileStep;

export interface BuildAppResult {
  outDir: string;
  manifests: {
    clientManifest: Record<string, { id: string; chunks: string[]; name: string }>;
    serverManifest: Record<string, { id: string; chunks: string[]; name: string }>;
    ssrManifest: {
      moduleMap: Record<string, Record<string, { id: string; chunks: string[]; name: string }>>;
      serverModuleMap: null;
      moduleLoading: null;
    };
  };
  results: { rsc: BuildResult; client: BuildResult; ssr: BuildResult };
}

/** Runs the rsc, client and SSR builds of a server-components app and writes the manifests. */
export declare function buildApp(options: BuildAppOptions): Promise<BuildAppResult>;

export interface RscBoundaryPluginOptions {
  /** Which build this is: 'rsc' compiles for the server, 'ssr' and 'client' for the client. */
  side: 'rsc' | 'ssr' | 'client';
  /** The app's folder, which module ids are relative to. Default: the working folder. */
  root?: string;
  /** rsc build: more modules to take in ("use server" modules only client code imports). */
  extraServerModules?: () => Array<{ file: string; moduleId: string }>;
  /** SSR build: the client modules to load and register (those the rsc build found). */
  clientModules?: () => Array<{ file: string; moduleId: string }>;
  /** The compile step (default: a new one). */
  compile?: CompileStep;
}

/**
 * The plugin of one build (buildApp puts it in each of its builds): compiles each module for the side's
 * environment and injects the side's __webpack_require__ and __webpack_chunk_load__.
 */
export declare function rscBoundary(options: RscBoundaryPluginOptions): Plugin;
