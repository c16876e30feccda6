// Server-side rendering: turns the page's Flight stream into HTML, with the
// Flight payload inlined so the browser hydrates without asking again.
import { PassThrough } from 'node:stream';
import { use } from 'react';
import { renderToPipeableStream } from 'react-dom/server';
import { createFromNodeStream } from 'react-server-dom-webpack/client';

// Resolves to a readable stream of the HTML once the shell is ready.
export function renderHTML(flight, { ssrManifest, bootstrapModules, formState = null, onError }) {
  const forReact = new PassThrough();
  const chunks = [];
  const flightDone = new Promise((resolve, reject) => {
    flight.on('data', (chunk) => {
      chunks.push(chunk);
      forReact.write(chunk);
    });
    flight.on('end', () => {
      forReact.end();
      resolve();
    });
    flight.on('error', (error) => {
      forReact.destroy(error);
      reject(error);
    });
  });
  const payload = createFromNodeStream(forReact, ssrManifest);
  function Root() {
    return use(payload).root;
  }
  return new Promise((resolve, reject) => {
    const html = renderToPipeableStream(<Root />, {
      bootstrapModules,
      formState,
      onError,
      onShellError: reject,
      onShellReady() {
        const out = new PassThrough();
        resolve(out);
        html.pipe(withInlinedPayload(out, flightDone, chunks));
      },
    });
  });
}

// A writable for React's HTML that puts the Flight payload in a script right
// before </body>, when the payload is complete.
function withInlinedPayload(out, flightDone, chunks) {
  const pending = new PassThrough();
  let held = '';
  let inlined = false;
  pending.setEncoding('utf8');
  pending.on('data', (text) => {
    if (inlined) return void out.write(text);
    held += text;
    const at = held.lastIndexOf('</body>');
    if (at === -1) {
      // Keep only a tail that may start a split '</body>'.
      const keep = Math.max(0, held.length - 6);
      out.write(held.slice(0, keep));
      held = held.slice(keep);
      return;
    }
    inlined = true;
    pending.pause();
    const before = held.slice(0, at);
    const after = held.slice(at);
    held = '';
    flightDone.then(
      () => {
        out.write(before + payloadScript(Buffer.concat(chunks).toString('utf8')) + after);
        pending.resume();
      },
      (error) => out.destroy(error),
    );
  });
  pending.on('end', () => {
    const finish = () => out.end(held);
    if (inlined) flightDone.then(finish, () => {});
    else finish();
  });
  return pending;
}

// JSON in a script, with every '<' escaped so the text cannot close the tag.
function payloadScript(text) {
  const json = JSON.stringify(text).replace(/</g, '\\u003c').replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');
  return `<script>self.__RSC_PAYLOAD__=${json}</script>`;
}
