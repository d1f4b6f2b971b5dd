#!/usr/bin/env bash
# Installs what the web build and its browser tests need; does nothing when it is all there.
# The browser driver comes from npm into web/node_modules and drives Debian's own chromium (no browser download).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(emscripten node-acorn chromium dpkg-dev python3 python3-fonttools python3-brotli python3-wsproto pngquant zopfli)
APT_INSTALL_OPTIONS=--no-install-recommends scripts/apt-install-missing.sh "${packages[@]}"
if ! command -v npm >/dev/null; then
  echo "npm is missing: install Node.js with npm" >&2
  exit 1
fi
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
