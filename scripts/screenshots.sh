#!/usr/bin/env bash
# Renders the pictures in docs/screenshots/ with the headless player: each from a fresh data folder, so every
# run starts on the first level, and the bot plays where a picture needs a level under way.
#   scripts/screenshots.sh [PLAYER] [OUT]
set -euo pipefail
player="${1:-build/release/apps/candy}"
out="${2:-docs/screenshots}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"

# shot NAME WIDTHxHEIGHT FRAMES [player options...]
shot() {
  local name="$1" size="$2" frames="$3"
  shift 3
  rm -rf "$data/run" "$out/$name.png"
  # A bot stopped mid-level by the frame budget exits 1; only the picture counts here.
  "$player" --headless --data-dir "$data/run" --width "${size%x*}" --height "${size#*x}" --frames "$frames" \
    --screenshot "$out/$name.png" "$@" >/dev/null 2>"$data/errors" || true
  if [ ! -s "$out/$name.png" ]; then
    echo "No picture for $name:" >&2
    cat "$data/errors" >&2
    exit 1
  fi
  echo "$out/$name.png ($size)"
}

shot start 540x960 90
shot lick 540x960 55 --autoplay 1
shot crack 540x960 275 --autoplay 1
shot success 540x960 556 --autoplay 1 --stay
shot settings 540x960 100 --tap Settings@40 --tap Sound@70
shot landscape 1280x720 140 --autoplay 1
shot tablet 768x1024 570 --autoplay 1 --stay
shot kit 540x960 60 --scene Kit
