#!/usr/bin/env bash
# Lays out the assets the page carries in `to`: the game's assets as they are (the level shapes among them:
# the game makes the candy's meshes from them), with each font trimmed to Latin-1 and common punctuation,
# which every text of the game is written in. The fonts are a large part of the page's bytes otherwise.
set -euo pipefail
from="$1"
to="$2"
rm -rf "$to"
mkdir -p "$(dirname "$to")"
cp -r "$from" "$to"
# Development tools' content (the reload banner) has no place in the page.
rm -rf "$to/Resources/Authoring"
for font in "$to"/Fonts/*.ttf "$to"/Fonts/*.otf; do
  [ -e "$font" ] || continue
  # Debian's Python, where python3-fonttools lives.
  /usr/bin/python3 -m fontTools.subset "$font" --output-file="$font.trimmed" \
    --unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC,U+FFFD" --layout-features='*' 2>/dev/null
  mv "$font.trimmed" "$font"
done
