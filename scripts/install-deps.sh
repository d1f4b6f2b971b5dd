#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are all there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libcereal-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev fonts-dejavu-core fonts-cherrybomb
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libtinygltf-dev
  libopenal-dev libpolyclipping-dev libvorbis-dev libcurl4-openssl-dev zlib1g-dev libcpp-httplib-dev libimgui-dev
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang)
fi
# The windowed figures of make bench run in a private X server where no display is set.
if [ "${1:-}" = "--bench" ]; then
  packages+=(xvfb)
fi
# The install test builds the framework again in Release; ccache, where present, keeps that quick.
packages+=(ccache)
# The glTF check of the content runs on Node.js; a machine without it takes Debian's.
command -v npm >/dev/null || packages+=(nodejs npm)
"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
# The reference glTF validator, pinned by its lock file, for the test that checks every mesh under assets/.
gltfcheck="$(dirname "$0")/../tools/gltfcheck"
if [ ! -d "$gltfcheck/node_modules/gltf-validator" ]; then
  (cd "$gltfcheck" && npm ci --no-audit --no-fund --silent)
fi
