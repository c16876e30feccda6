// The page: a server component that reads the guestbook and renders the whole
// document. Its client components ship to the browser; the rest stays here.
import Counter, { CounterLabel } from './counter.jsx';
import { signGuestbook } from './actions.js';
import { LikeButton } from './like-button.jsx';
import { GreetButton } from './greet-button.jsx';
import { Collapsible } from 'example-ui';
import { listEntries } from './db.js';

export default async function Page() {
  const entries = await listEntries();
  const entryCount = entries.length;

  // An inline server function: the value it captures travels through the
  // client sealed, so the client can neither read nor change it.
  async function greet(name) {
    'use server';
    return `Hello ${name}, from a page rendered with ${entryCount} entries`;
  }

  return (
    <html lang="en">
      <head>
        <meta charSet="utf-8" />
        <meta name="viewport" content="width=device-width, initial-scale=1" />
        <link rel="icon" href="data:," />
        <title>Guestbook</title>
        <style>{'body { font-family: sans-serif; max-width: 40rem; margin: 2rem auto; } section { margin: 1rem 0; } output { margin: 0 0.5rem; }'}</style>
      </head>
      <body>
        <main>
          <h1>Guestbook</h1>
          <section className="counter-section">
            <CounterLabel>Clicks on this page:</CounterLabel> <Counter start={0} />
          </section>
          <section className="guestbook">
            <ul className="entries" data-testid="note-list">
              {entries.map((entry) => (
                <li key={entry.id}>{entry.text}</li>
              ))}
            </ul>
            <form action={signGuestbook} data-testid="note-form">
              <input name="text" placeholder="Say something" required data-testid="note-input" />
              <button type="submit">Sign</button>
            </form>
          </section>
          <section>
            <LikeButton />
          </section>
          <section>
            <GreetButton greet={greet} />
          </section>
          <Collapsible title="About this page">
            <p>Rendered on the server with {entryCount} entries; only the buttons run in the browser.</p>
          </Collapsible>
        </main>
      </body>
    </html>
  );
}
