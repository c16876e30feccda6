'use client';
// Calls the server function the page passed in (an inline one, with a value
// the page captured), and shows what it returns.
import { useState } from 'react';

export function GreetButton({ greet }) {
  const [message, setMessage] = useState('');
  return (
    <div className="greet">
      <button type="button" data-testid="inline-button" onClick={async () => setMessage(await greet('visitor'))}>
        Greet
      </button>
      <output className="greeting" data-testid="inline-result">{message}</output>
    </div>
  );
}
