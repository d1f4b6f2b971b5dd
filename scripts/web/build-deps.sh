#!/usr/bin/env bash
# Builds the libraries the web build links that Emscripten lacks, for WebAssembly, from Debian's own source
# packages: SDL2 (whose Emscripten backend becomes the web backend), Bullet (the three libraries we link),
# Clipper, and Dear ImGui for the development page's inspector.
# Also compiles the stb implementations that Debian's libstb holds on the desktop, and links the header-only
# libraries' headers into the prefix, so the web build never sees the desktop's /usr/include.
#
# Everything lives under build/web-deps: a private apt configuration (the machine's sources with deb-src
# added; no system file is changed), the unpacked sources, and the installed prefix. Reruns reuse it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="$root/build/web-deps"
prefix="$deps/prefix"
jobs="${JOBS:-$(nproc)}"
stamp="$prefix/.complete"
# Raised whenever a library below is built differently, so that a machine's cached prefix is built again.
recipe="4: for size and link-time optimisation; SDL2 without its 2D renderer, audio, haptics, sensors and the like; stb_image decodes PNG only; Clipper"
# Emscripten's JavaScript optimiser loads acorn from Debian's shared Node.js modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Libraries added since a prefix was made are built into it; a changed recipe builds everything again.
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ] && [ -f "$prefix/lib/libimgui.a" ] && exit 0
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$recipe" ]; then
  # The unpacked sources are kept; what was built from them is not.
  rm -rf "$prefix" "$deps/build"
fi
mkdir -p "$deps" "$prefix/include" "$prefix/lib"
# As the game itself: for size, and as bitcode, so the page's link optimises across the libraries too and
# keeps only what the game reaches.
size_flags="-Oz -flto -DNDEBUG"
size_cmake=(-DCMAKE_C_FLAGS_RELEASE="$size_flags" -DCMAKE_CXX_FLAGS_RELEASE="$size_flags")

# ---- a private apt configuration with source lists
apt_dir="$deps/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
: > "$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
  [ -e "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] && sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
done
apt_private=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
)

fetch_source() {
  local package="$1" folder_glob="$2"
  if ! compgen -G "$deps/src/$folder_glob" >/dev/null; then
    mkdir -p "$deps/src"
    [ -f "$apt_dir/state/lists/.updated" ] || {
      apt-get "${apt_private[@]}" update -qq
      touch "$apt_dir/state/lists/.updated"
    }
    (cd "$deps/src" && apt-get "${apt_private[@]}" source -qq "$package" >"$deps/$package-source.log" 2>&1)
  fi
  local found
  found="$(compgen -G "$deps/src/$folder_glob" | head -1)"
  echo "${found%/}"
}

sdl_src="$(fetch_source libsdl2 'libsdl2-2*/')"
bullet_src="$(fetch_source bullet 'bullet-3*/')"
clipper_src="$(fetch_source libpolyclipping 'libpolyclipping-*/')"
imgui_src="$(fetch_source imgui 'imgui-1*/')"

# ---- SDL2 with its Emscripten video and event backends and game controllers; GLES 3 maps to WebGL 2. The
# engine draws with GL and plays sound through OpenAL, so SDL's 2D renderer and audio, and the subsystems it
# never asks for, stay out of the page.
if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  emcmake cmake -S "$sdl_src" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${size_cmake[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF \
    -DSDL_HIDAPI=OFF >"$deps/sdl2-configure.log"
  cmake --build "$deps/build/sdl2" -j "$jobs" >"$deps/sdl2-build.log"
  cmake --install "$deps/build/sdl2" >/dev/null
fi

# ---- Bullet: only the libraries the engine links
if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  emcmake cmake -S "$bullet_src" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${size_cmake[@]}" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >"$deps/bullet-configure.log"
  cmake --build "$deps/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >"$deps/bullet-build.log"
  mkdir -p "$prefix/include/bullet"
  (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet" -name 'lib*.a' \( -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' \
    -o -name 'libLinearMath.a' \) -exec cp {} "$prefix/lib/" \;
fi

# ---- Clipper (polygon clipping, with which the candy's shapes are cut): one source file, for size
if [ ! -f "$prefix/lib/libpolyclipping.a" ]; then
  mkdir -p "$prefix/include/polyclipping"
  cp "$clipper_src/cpp/clipper.hpp" "$prefix/include/polyclipping/"
  em++ $size_flags -fexceptions -c "$clipper_src/cpp/clipper.cpp" -o "$deps/clipper.o"
  emar rcs "$prefix/lib/libpolyclipping.a" "$deps/clipper.o"
fi

# ---- Dear ImGui with its SDL2 and OpenGL 3 (GLES 3, WebGL 2) backends, for the development page's inspector;
# its own stb copies stay private to it (static), so they never meet libstb's
if [ ! -f "$prefix/lib/libimgui.a" ]; then
  mkdir -p "$prefix/include/imgui/backends" "$deps/build/imgui"
  cp "$imgui_src"/imgui.h "$imgui_src"/imconfig.h "$imgui_src"/imgui_internal.h "$imgui_src"/imstb_*.h \
    "$prefix/include/imgui/"
  cp "$imgui_src"/backends/imgui_impl_sdl.h "$imgui_src"/backends/imgui_impl_opengl3*.h \
    "$prefix/include/imgui/backends/"
  objects=()
  for source in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp \
                backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp; do
    object="$deps/build/imgui/$(basename "$source" .cpp).o"
    em++ $size_flags -I"$imgui_src" -I"$prefix/include/SDL2" -c "$imgui_src/$source" -o "$object"
    objects+=("$object")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
fi

# ---- stb: the implementations Debian's libstb carries on the desktop; images are decoded from PNG only,
# the one format the game's content uses
if [ ! -f "$prefix/lib/libstb.a" ]; then
  cat >"$deps/stb.c" <<'STB'
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
STB
  emcc $size_flags -I/usr/include/stb -c "$deps/stb.c" -o "$deps/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$deps/stb.o"
fi

# ---- header-only libraries: their Debian headers, and nothing else of /usr/include
for header in nlohmann CLI cereal spdlog fmt stb tiny_gltf.h; do
  ln -sfn "/usr/include/$header" "$prefix/include/$header"
done
echo "$recipe" > "$stamp"
echo "Web dependencies are in $prefix"
