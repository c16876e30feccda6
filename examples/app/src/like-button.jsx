'use client';
// Calls server functions from client code: one that returns a value and one
// that throws, whose error is shown as React reports it.
import { useState } from 'react';
import { like, closeLikes } from './likes.js';

export function LikeButton() {
  const [likes, setLikes] = useState(null);
  const [error, setError] = useState(null);
  return (
    <div className="likes">
      <button type="button" className="like" data-testid="action-button" onClick={async () => setLikes(await like())}>
        Like
      </button>
      <output className="like-count" data-testid="action-result">{likes === null ? 'No likes yet' : `Likes: ${likes}`}</output>
      <button
        type="button"
        className="close-likes"
        data-testid="throw-button"
        onClick={async () => {
          try {
            await closeLikes();
          } catch (failure) {
            // In production builds React sends no message, only the digest
            // the server logged the error under.
            setError(failure.digest ? `${failure.message} (digest ${failure.digest})` : failure.message);
          }
        }}
      >
        Close likes
      </button>
      {error === null ? null : <p className="error" role="alert" data-testid="throw-error">{error}</p>}
    </div>
  );
}
