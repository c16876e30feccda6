// The react-server side of the app (built with the react-server condition):
// renders the page to React's Flight format and runs server functions. The
// example server calls these with the manifests the build wrote.
import { decodeAction, decodeFormState, decodeReply, renderToPipeableStream } from 'react-server-dom-webpack/server';
import Page from './src/page.jsx';

// The page, with what a server function returned and the form state, as a
// Flight stream: { pipe(writable), abort() }.
export function renderFlight({ clientManifest, returnValue, formState = null, onError }) {
  return renderToPipeableStream({ root: <Page />, returnValue, formState }, clientManifest, { onError });
}

// A server function the client called by id, with arguments in React's reply
// encoding (a string, or FormData when they hold files or forms).
export async function callAction(actionId, body, serverManifest) {
  const action = await loadServerAction(actionId, serverManifest);
  const args = await decodeReply(body, serverManifest);
  return action(...args);
}

// A form a browser posted without JavaScript: React's hidden fields name the
// server function. Returns the form state for useActionState, or null when
// the form names no server function.
export async function runFormAction(formData, serverManifest) {
  const action = await decodeAction(formData, serverManifest);
  if (action == null) return { found: false, formState: null };
  const result = await action();
  return { found: true, formState: await decodeFormState(result, formData, serverManifest) };
}

// Only ids the server manifest lists are found, and only registered server
// functions run: the manifest points at modules that may export other things.
async function loadServerAction(actionId, serverManifest) {
  const entry = Object.hasOwn(serverManifest, actionId) ? serverManifest[actionId] : undefined;
  if (entry === undefined) throw new Error(`No server function has the id ${JSON.stringify(actionId)}`);
  for (let i = 0; i < entry.chunks.length; i += 2) await __webpack_chunk_load__(entry.chunks[i]);
  const action = __webpack_require__(entry.id)[entry.name];
  if (typeof action !== 'function' || action.$$typeof !== Symbol.for('react.server.reference')) {
    throw new Error(`${JSON.stringify(actionId)} is not a server function`);
  }
  return action;
}
