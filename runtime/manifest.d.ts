// Typings of runtime/manifest.js: the manifests react-server-dom-webpack reads.

/** One entry of the compiler's `references`, as far as the manifests need it. */
export interface ReferenceLike {
  kind: 'client' | 'server';
  exportName: string;
  id: string;
}

export type ModuleId = string | number;

/** React's manifest entry: a module of one build, the chunks to load first ([id, file, ...]), an export. */
export interface ManifestEntry {
  id: ModuleId;
  chunks: ModuleId[];
  name: string;
  async?: true;
}

export interface BuiltModule {
  /** The compiler's references for the module, compiled for the server environment. */
  references: readonly ReferenceLike[];
  /** The module's id in the bundle the manifest points into. */
  id: ModuleId;
  /** Chunks to load before the module can be required: chunk id and chunk file pairs. */
  chunks?: ModuleId[];
  /** The module is an async ES module: requiring it gives a promise. */
  async?: boolean;
}

export interface SSRModule {
  /** The id the client manifest gives the module (its id in the browser build). */
  clientId: ModuleId;
  /** Its id in the server-side-rendering build. */
  id: ModuleId;
  chunks?: ModuleId[];
  async?: boolean;
}

/** For renderToPipeableStream: keyed by the moduleId of each client module's references. */
export declare function createClientManifest(modules: Iterable<BuiltModule>): Record<string, ManifestEntry>;

/** For decodeReply and decodeAction: keyed by each server reference's action id. */
export declare function createServerManifest(modules: Iterable<BuiltModule>): Record<string, ManifestEntry>;

/** For createFromNodeStream: the browser build's module ids mapped to the SSR build's modules. */
export declare function createServerConsumerManifest(
  modules: Iterable<SSRModule>,
  options?: { serverModuleMap?: Record<string, ManifestEntry> | null; moduleLoading?: { prefix: string; crossOrigin?: string } | null },
): {
  moduleMap: Record<string, { '*': ManifestEntry }>;
  serverModuleMap: Record<string, ManifestEntry> | null;
  moduleLoading: { prefix: string; crossOrigin?: string } | null;
};
