#!/usr/bin/env bash
# Runs the command line over this example app: the scan report, then each
# module rewritten for the server and for the client. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")"
cli=../bin/rsc-boundary.js

node "$cli" scan app/src
for file in app/src/page.jsx app/src/actions.js app/src/counter.jsx app/src/db.js; do
  for side in server client; do
    echo
    echo "== $file for the $side"
    node "$cli" transform "$file" --"$side"
  done
done
