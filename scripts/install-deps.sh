#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are all there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libspdlog-dev libfmt-dev nlohmann-json3-dev libcli11-dev libcereal-dev libbullet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev fonts-dejavu-core
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libtinygltf-dev
  libopenal-dev libpolyclipping-dev
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang)
fi
# The windowed figures of make bench run in a private X server where no display is set.
if [ "${1:-}" = "--bench" ]; then
  packages+=(xvfb)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
