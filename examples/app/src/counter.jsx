'use client';
// A client component with a default and a named export, both rendered by the
// server page.
import { useState } from 'react';

export function CounterLabel({ children }) {
  return <span className="label">{children}</span>;
}

export default function Counter({ start = 0 }) {
  const [count, setCount] = useState(start);
  return (
    <button type="button" className="counter" onClick={() => setCount((value) => value + 1)}>
      Count: {count}
    </button>
  );
}
