#!/usr/bin/env node
// Serves a build of examples/app with node:http:
//   GET  /                  the page as HTML, server-side rendered, with the
//                           Flight payload inlined for hydration
//   GET  /?_rsc             the page as Flight (also with Accept: text/x-component)
//   POST /  rsc-action: ID  a server function called by the client runtime; the
//                           body is React's reply encoding; answers Flight
//                           { returnValue, root }
//   POST /                  a form posted without JavaScript: the server
//                           function React's hidden fields name runs
//                           (decodeAction), and the new page comes back as HTML
//   GET  /assets/...        the browser build
//
//   node examples/server.js --dist examples/app/dist/esbuild [--port 3000] [--host 127.0.0.1]
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { PassThrough, Readable } = require('node:stream');
const { pathToFileURL } = require('node:url');

const ASSET_TYPES = {
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
};
const MAX_BODY_BYTES = 1 << 20;

async function startServer({ dist, port = 3000, host = '127.0.0.1', log = console.error }) {
  const distDir = path.resolve(dist);
  const clientDir = path.join(distDir, 'client');
  const readJSON = (name) => JSON.parse(fs.readFileSync(path.join(distDir, name), 'utf8'));
  const clientManifest = readJSON('client-manifest.json');
  const serverManifest = readJSON('server-manifest.json');
  const ssrManifest = readJSON('ssr-manifest.json');
  const { bootstrapModules } = readJSON('assets.json');

  // Values that inline server functions capture are sealed with this key. One
  // process needs no shared key; a real deployment sets the same one everywhere.
  if (!process.env.RSC_BOUNDARY_ACTION_KEY) {
    process.env.RSC_BOUNDARY_ACTION_KEY = crypto.randomBytes(32).toString('base64');
  }
  const rsc = await import(pathToFileURL(path.join(distDir, 'rsc', 'index.js')).href);
  const ssr = await import(pathToFileURL(path.join(distDir, 'ssr', 'index.js')).href);

  // React calls this for every error of a render, a failed server function
  // included; the digest it returns reaches the client in place of the
  // message (production builds send no message), so logs can be matched.
  const onError = (error) => {
    const digest = error && typeof error.digest === 'string' ? error.digest : crypto.randomBytes(6).toString('hex');
    log(`server error ${digest}: ${error && error.stack ? error.stack : error}`);
    return digest;
  };

  // The page's Flight stream for one response; React stops rendering when the
  // client goes away before the end.
  function flightStream(res, options) {
    const out = new PassThrough();
    const render = rsc.renderFlight({ clientManifest, onError, ...options });
    render.pipe(out);
    res.on('close', () => {
      if (!res.writableFinished) render.abort(new Error('The client went away'));
    });
    return out;
  }

  async function sendPage(res, status, formState) {
    const html = await ssr.renderHTML(flightStream(res, { formState }), { ssrManifest, bootstrapModules, formState, onError });
    res.writeHead(status, { 'content-type': 'text/html; charset=utf-8' });
    html.pipe(res);
  }

  function sendFlight(res, status, options) {
    res.writeHead(status, { 'content-type': 'text/x-component; charset=utf-8' });
    flightStream(res, options).pipe(res);
  }

  async function handle(req, res) {
    const url = new URL(req.url, 'http://localhost');
    if (req.method === 'GET' && url.pathname.startsWith('/assets/')) return sendAsset(res, clientDir, url.pathname.slice(8));
    if (url.pathname !== '/') return sendText(res, 404, 'Not found');
    if (req.method === 'GET' || req.method === 'HEAD') {
      const wantsFlight = url.searchParams.has('_rsc') || (req.headers.accept ?? '').includes('text/x-component');
      return wantsFlight ? sendFlight(res, 200, {}) : sendPage(res, 200, null);
    }
    if (req.method !== 'POST') return sendText(res, 405, 'Method not allowed');

    const actionId = req.headers['rsc-action'];
    if (typeof actionId === 'string') {
      const body = await readBody(req);
      let returnValue;
      try {
        returnValue = await rsc.callAction(actionId, body, serverManifest);
      } catch (error) {
        // React's protocol carries the failure: the client throws it where
        // the call is awaited, and onError logs it here with its digest.
        returnValue = Promise.reject(error);
        returnValue.catch(() => {});
      }
      return sendFlight(res, 200, { returnValue });
    }

    const form = await readBody(req);
    if (typeof form === 'string') return sendText(res, 400, 'Expected a form');
    let outcome;
    try {
      outcome = await rsc.runFormAction(form, serverManifest);
    } catch (error) {
      onError(error);
      return sendText(res, 500, 'The form could not be handled');
    }
    if (!outcome.found) return sendText(res, 400, 'The form names no server function');
    return sendPage(res, 200, outcome.formState);
  }

  const server = http.createServer((req, res) => {
    handle(req, res).catch((error) => {
      onError(error);
      if (!res.headersSent) sendText(res, error.statusCode ?? 500, error.statusCode ? error.message : 'Internal error');
      else res.destroy();
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return server;
}

// A request body as React's decoders take it: FormData for forms (multipart or
// urlencoded), text otherwise. Bodies past MAX_BODY_BYTES are refused.
async function readBody(req) {
  const parts = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > MAX_BODY_BYTES) throw Object.assign(new Error('Request body too large'), { statusCode: 413 });
    parts.push(chunk);
  }
  const bytes = Buffer.concat(parts);
  const type = req.headers['content-type'] ?? '';
  if (/^multipart\/form-data|^application\/x-www-form-urlencoded/i.test(type)) {
    try {
      return await new Response(bytes, { headers: { 'content-type': type } }).formData();
    } catch {
      throw Object.assign(new Error('Malformed form data'), { statusCode: 400 });
    }
  }
  return bytes.toString('utf8');
}

function sendAsset(res, clientDir, relative) {
  let file;
  try {
    file = path.resolve(clientDir, decodeURIComponent(relative));
  } catch {
    return sendText(res, 400, 'Bad path');
  }
  if (!file.startsWith(clientDir + path.sep)) return sendText(res, 404, 'Not found');
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) return sendText(res, 404, 'Not found');
    res.writeHead(200, {
      'content-type': ASSET_TYPES[path.extname(file)] ?? 'application/octet-stream',
      'content-length': stat.size,
    });
    fs.createReadStream(file).pipe(res);
  });
}

function sendText(res, status, text) {
  res.writeHead(status, { 'content-type': 'text/plain; charset=utf-8' });
  res.end(text + '\n');
}

function parseArgs(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i];
    const value = argv[i + 1];
    if ((name === '--dist' || name === '--port' || name === '--host') && value !== undefined) {
      options[name.slice(2)] = name === '--port' ? Number(value) : value;
      i++;
    } else {
      throw new Error(`Unknown argument ${JSON.stringify(name)}; usage: server.js --dist DIR [--port N] [--host ADDRESS]`);
    }
  }
  if (!options.dist) throw new Error('usage: server.js --dist DIR [--port N] [--host ADDRESS]');
  return options;
}

if (require.main === module) {
  startServer(parseArgs(process.argv.slice(2))).then(
    (server) => {
      const { address, port } = server.address();
      console.log(`Serving on http://${address.includes(':') ? `[${address}]` : address}:${port}/`);
    },
    (error) => {
      console.error(error.message);
      process.exit(1);
    },
  );
}

module.exports = { startServer };
