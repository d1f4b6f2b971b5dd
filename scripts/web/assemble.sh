#!/usr/bin/env bash
# Puts one web build's page together: the game's candy.js, .wasm and .data next to web/index.html, the web
# app manifest and its icons, and the service worker; then names the build, writes the compressed copies
# the server sends, and prints the page's bytes.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
from="$1"
to="$2"
rm -rf "$to"
mkdir -p "$to/icons"
for file in candy.js candy.wasm candy.data; do
  cp "$from/apps/$file" "$to/$file"
done
cp "$root/web/manifest.webmanifest" "$to/"
cp "$root/web/icons/"*.png "$to/icons/"
# Debian's Python, where python3-brotli lives.
/usr/bin/python3 "$root/scripts/web/stamp-build.py" "$root/web" "$to"
/usr/bin/python3 "$root/scripts/web/compress.py" "$to"
