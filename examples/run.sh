#!/usr/bin/env bash
# Runs the command line over this example app: the scan report, then each
# module rewritten for the server and for the client. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")"
cli=../bin/rsc-boundary.js

node "$cli" scan .
for file in app/page.tsx app/actions.ts app/like-button.jsx lib/format-date.js; do
  for side in server client; do
    echo
    echo "== $file for the $side"
    node "$cli" transform "$file" --"$side"
  done
done
