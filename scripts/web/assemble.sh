#!/usr/bin/env bash
# Puts one web build's page together: the game's candy.js, .wasm and .data next to web/index.html.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
from="$1"
to="$2"
mkdir -p "$to"
for file in candy.js candy.wasm candy.data; do
  cp "$from/apps/$file" "$to/$file"
done
cp "$root/web/index.html" "$to/index.html"
