'use client';
// A client component with a default and a named export, both rendered by the
// server page.
import { useEffect, useState } from 'react';

export function CounterLabel({ children }) {
  return <span className="label">{children}</span>;
}

export default function Counter({ start = 0 }) {
  const [count, setCount] = useState(start);
  // Tells a browser test that the page has hydrated and its handlers are live.
  useEffect(() => {
    document.documentElement.dataset.hydrated = 'true';
  }, []);
  return (
    <button type="button" className="counter" data-testid="counter-button" onClick={() => setCount((value) => value + 1)}>
      Count: <span data-testid="counter-value">{count}</span>
    </button>
  );
}
