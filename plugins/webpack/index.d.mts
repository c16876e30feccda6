// Typings of rsc-boundary/webpack (webpack 5 and Rspack), ES module entry.

/** The options of buildApp. */
export interface BuildAppOptions {
  /** webpack's function (the default, require('webpack')) or Rspack's (require('@rspack/core').rspack). */
  bundler?: (config: object) => unknown;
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
  /** The app's own module rules (JSX, TypeScript), for the three builds; rsc-boundary's loader runs before them. */
  rules?: object[];
  /** The bundler's devtool for the three builds (default: none); the compiler's maps are composed in. */
  devtool?: string | false;
  /** Changes a build's configuration before the bundler gets it. */
  configure?: (config: object, side: 'rsc' | 'ssr' | 'client') => object;
}

export interface Manifests {
  clientManifest: Record<string, { id: string; chunks: string[]; name: string }>;
  serverManifest: Record<string, { id: string; chunks: string[]; name: string }>;
  ssrManifest: {
    moduleMap: Record<string, Record<string, { id: string; chunks: string[]; name: string }>>;
    serverModuleMap: null;
    moduleLoading: null;
  };
}

export interface BuildAppResult {
  outDir: string;
  manifests: Manifests;
  /** The last stats of each build. */
  stats: { rsc: unknown; client: unknown; ssr: unknown };
}

/** Runs the rsc, client and SSR builds of a server-components app and writes the manifests. */
export declare function buildApp(options: BuildAppOptions): Promise<BuildAppResult>;

/** One per app build: its plugin(side) goes into each of the app's three compilers. */
export declare class RscBoundaryWebpack {
  constructor(options?: { root?: string });
  /** The plugin of one build: 'rsc' compiles for the server, 'client' and 'ssr' for the client. */
  plugin(side: 'rsc' | 'client' | 'ssr'): { apply(compiler: unknown): void };
  /** The "use server" modules client code imports that the last react-server build did not hold. */
  missingServerModules(): { file: string; moduleId: string }[];
  /** Takes them into the next react-server build; returns how many were added. */
  addMissingServerModules(): number;
  /** React's three manifests, from the last build of each side. */
  manifests(): Manifests;
}

/** The loader's path, for a rule of your own: options { environment: 'server' | 'client', root? }. */
export declare const loader: string;
