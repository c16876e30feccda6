// The browser side: hydrates the server-rendered document from the inlined
// Flight payload, and sends server function calls to the server.
import { startTransition, use, useState } from 'react';
import { hydrateRoot } from 'react-dom/client';
import { createFromFetch, createFromReadableStream, encodeReply } from 'react-server-dom-webpack/client';
import { setServerCallback } from 'rsc-boundary/runtime/client';

let setPayload = null;

// A call of a server function: its id and arguments go to the server, which
// answers with the function's result and the page rendered anew.
async function callServer(id, args) {
  const response = fetch('/', {
    method: 'POST',
    headers: { Accept: 'text/x-component', 'rsc-action': id },
    body: await encodeReply(args),
  });
  const payload = createFromFetch(response, { callServer });
  startTransition(() => setPayload(payload));
  return (await payload).returnValue;
}
setServerCallback(callServer);

function Root({ initial }) {
  const [payload, setState] = useState(initial);
  setPayload = setState;
  return use(payload).root;
}

const text = self.__RSC_PAYLOAD__ ?? '';
const initial = createFromReadableStream(
  new ReadableStream({
    start(controller) {
      controller.enqueue(new TextEncoder().encode(text));
      controller.close();
    },
  }),
  { callServer },
);
initial.then((payload) => {
  hydrateRoot(document, <Root initial={initial} />, { formState: payload.formState });
});
