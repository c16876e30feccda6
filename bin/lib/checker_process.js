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
// feed. Whatever the addon printed for a `validate` request is exactly the
// text between the previous frame and this one. `rewrite` requests run at the
// same time on the addon's worker threads, so what they print (the binding
// dump) may land between any of their frames; the command sends them only
// once every validation is answered.

const fs = require('node:fs');
const { RSCError, validate, reactServerAction } = require('../../index.js');
const { frame_marker } = require('./frame');
const { find_directives } = require('./directives');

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
  let result;
  try {
    result = validate(code, request.fileName, request.isServer);
  } catch (error) {
    if (error.code === 'Unknown' && error.message === 'Failed to parse file') return { syntaxError: true };
    return { failure: describe_failure(error) };
  }
  const answer = { result };
  if (result.error !== undefined) answer.rule = RULE_NAMES[result.error];
  // Where the directives stand, for the report; only modules that can have any are read for them.
  if (result.error !== undefined || code.includes('use server')) answer.directives = find_directives(code);
  return answer;
}

async function rewrite(request) {
  try {
    return { code: await reactServerAction(request.file, request.fileName, request.isServer) };
  } catch (error) {
    return { failure: describe_failure(error) };
  }
}

function write_frame(answer) {
  write_all(`${marker}${JSON.stringify(answer)}\n`);
}

// Answers leave in the order the requests came. A validation runs only once
// every earlier answer is written, so what it prints falls right before its
// own frame; rewrites start at once and run side by side.
let queue = Promise.resolve();
process.on('message', (requests) => {
  for (const request of requests) {
    if (request.kind === 'rewrite') {
      const answer = rewrite(request);
      queue = queue.then(async () => write_frame(await answer));
    } else {
      queue = queue.then(() => write_frame(check(request)));
    }
  }
});
