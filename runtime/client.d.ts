// Typings of rsc-boundary/runtime/client, the runtime of code generated for
// client and server-side-rendering builds.

/** Sends one call of the server function `id` to the server and gives its result. */
export type ServerCallback = (id: string, args: unknown[]) => Promise<unknown>;

/** React's stub for the server function `id`: calling it calls `callServer(id, args)`. */
export declare function createServerReference<A extends unknown[] = unknown[], R = unknown>(
  id: string,
  callServer: ServerCallback,
): (...args: A) => Promise<R>;

/** Forwards to the callback set by setServerCallback; rejects with an Error when none is set. */
export declare const callServer: ServerCallback;

/** Sets the function that sends server function calls to the server. */
export declare function setServerCallback(fn: ServerCallback): void;
