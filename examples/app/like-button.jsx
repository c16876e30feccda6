'use client';
// A client component: a server build sees only a reference to it.
import { useState } from 'react';

export function LikeButton({ onLike }) {
  const [likes, setLikes] = useState(0);
  const like = async () => setLikes((await onLike('1')).likes);
  return <button onClick={like}>Like ({likes})</button>;
}

export default LikeButton;
