'use strict';
// A child process that runs the addon for the command line. The addon writes
// syntax reports and binding-dump lines straight to file descriptor 1, which
// no JavaScript code can redirect inside its own process; here fd 1 is a pipe
// to the parent, so the parent sees everything the addon prints and can place
// it in its report (or keep it out of JSON and generated code).
//
// Requests arrive over the IPC channel, in batches, and are answered in order.
// After each one the answer is written to fd 1 as a frame: the frame marker
// (frame.js, with the token given as argv[2]), the answer as JSON, a line
// feed. Whatever the addon printed for a request is exactly the text between
// the previous frame and this one.

const fs = require('node:fs');
const { RSCError, validate, reactServerAction } = require('../../index.js');
const { frame_marker } = require('./frame');

const RULE_NAMES = Object.fromEntries(Object.entries(RSCError).map(([name, number]) => [number, name]));

const marker = frame_marker(process.argv[2]);
// Strict, and a byte-order mark stays in the text, as when the addon reads a file itself.
const utf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// Synchronous, like the addon's own writes, so the frame follows them on the pipe.
function write_all(text) {
  const bytes = Buffer.from(text);
  for (let offset = 0; offset < bytes.length; ) offset += fs.writeSync(1, bytes, offset);
}

function describe_failure(error) {
  return { code: error.code ?? null, message: error.message };
}

function check(request) {
  let code;
  try {
    code = utf8.decode(fs.readFileSync(request.file));
  } catch (error) {
    // The transform refuses such files, so the scan reports them too.
    if (error instanceof TypeError) return { unreadable: 'the file is not valid UTF-8' };
    return { unreadable: error.message };
  }
  try {
    const result = validate(code, request.fileName, request.isServer);
    return result.error === undefined ? { result } : { result, rule: RULE_NAMES[result.error] };
  } catch (error) {
    if (error.code === 'Unknown' && error.message === 'Failed to parse file') return { syntaxError: true };
    return { failure: describe_failure(error) };
  }
}

async function transform(request) {
  // Validate first: a syntax error is then told apart from other failures,
  // which the transform reports only as "Panic in async function".
  const checked = check(request);
  if (checked.result === undefined) return checked;
  try {
    const code = await reactServerAction(request.file, request.fileName, request.isServer);
    return checked.rule === undefined ? { code } : { code, rule: checked.rule };
  } catch (error) {
    return { failure: describe_failure(error) };
  }
}

let queue = Promise.resolve();
process.on('message', (requests) => {
  queue = queue.then(async () => {
    for (const request of requests) {
      const answer = request.kind === 'transform' ? await transform(request) : check(request);
      write_all(`${marker}${JSON.stringify(answer)}\n`);
    }
  });
});
