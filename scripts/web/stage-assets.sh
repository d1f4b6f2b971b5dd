#!/usr/bin/env bash
# Lays out the assets the page carries in `to`: the game's assets as they are (the level shapes among them:
# the game makes the candy's meshes from them), with each font trimmed to Latin-1 and common punctuation,
# which every text of the game is written in, and every JSON file written compactly. The fonts and the
# indentation are a large part of the page's bytes otherwise.
set -euo pipefail
from="$1"
to="$2"
flavour="${3:-release}"
rm -rf "$to"
mkdir -p "$(dirname "$to")"
cp -r "$from" "$to"
# Development tools' content (the reload banner) has no place in the page.
rm -rf "$to/Resources/Authoring"
if [ "$flavour" = release ]; then
  # A player's page starts the game scene and nothing else: the demo and kit scenes (reached only with
  # --scene) and the level picker's font (the picker is a development tool) stay on the development page.
  rm -rf "$to/Scenes/Demo.json" "$to/Scenes/Kit.json" "$to/Resources/Kit" "$to/Fonts/DejaVuSans.ttf"
fi
for font in "$to"/Fonts/*.ttf "$to"/Fonts/*.otf; do
  [ -e "$font" ] || continue
  # Debian's Python, where python3-fonttools lives.
  /usr/bin/python3 -m fontTools.subset "$font" --output-file="$font.trimmed" \
    --unicodes="U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC,U+FFFD" --layout-features='*' 2>/dev/null
  mv "$font.trimmed" "$font"
done
# Pictures in 256 colours with alpha (Debian's pngquant): the menus' atlas and the boards lose nothing a
# phone shows and two thirds of their bytes. The desktop keeps the full-colour files.
for picture in "$to"/Textures/*.png; do
  [ -e "$picture" ] || continue
  pngquant --quality=70-95 --speed 1 --strip --force --output "$picture" "$picture"
done
# Content files without their indentation: the same JSON, about a fifth less to download once compressed.
/usr/bin/python3 - "$to" <<'PY'
import json, pathlib, sys
for path in pathlib.Path(sys.argv[1]).rglob("*.json"):
    path.write_text(json.dumps(json.loads(path.read_text()), separators=(",", ":"), ensure_ascii=False))
PY
