# The web build's libraries, under the names the desktop build finds them by, so the modules link the same
# way on both. SDL2, Bullet, Clipper, Dear ImGui and stb come from the prefix that scripts/web/build-deps.sh fills (built from
# Debian's sources); GLES 3 (WebGL 2) and OpenAL are Emscripten's own; the rest are header-only.
set(VELMORA_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the web build's libraries")
if(NOT EXISTS "${VELMORA_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No web libraries in ${VELMORA_WEB_DEPS}: run scripts/web/build-deps.sh (make web does)")
endif()

function(velmora_web_library name)
  cmake_parse_arguments(L "" "" "LIBS;DEFINES;OPTIONS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs "")
  foreach(_lib IN LISTS L_LIBS)
    list(APPEND _libs "${VELMORA_WEB_DEPS}/lib/lib${_lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VELMORA_WEB_DEPS}/include;${L_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${_libs}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}"
    INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

velmora_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY=1)
velmora_web_library(spdlog::spdlog DEFINES FMT_HEADER_ONLY=1 SPDLOG_FMT_EXTERNAL=1)
velmora_web_library(nlohmann_json::nlohmann_json)
velmora_web_library(CLI11::CLI11)
velmora_web_library(cereal::cereal)
velmora_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath
                    INCLUDES "${VELMORA_WEB_DEPS}/include/bullet")
# The stb headers' own folder is on the path, as Debian's stb.pc puts it: `#include <stb_perlin.h>`.
velmora_web_library(PkgConfig::STB LIBS stb INCLUDES "${VELMORA_WEB_DEPS}/include/stb")
velmora_web_library(PkgConfig::POLYCLIPPING LIBS polyclipping INCLUDES "${VELMORA_WEB_DEPS}/include/polyclipping")
velmora_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${VELMORA_WEB_DEPS}/include/SDL2")
# The development page's inspector; the release page links none of it.
velmora_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES "${VELMORA_WEB_DEPS}/include/imgui")
velmora_web_library(PkgConfig::GLES OPTIONS "SHELL:-s MAX_WEBGL_VERSION=2" "SHELL:-s MIN_WEBGL_VERSION=2")
velmora_web_library(OpenAL::OpenAL OPTIONS -lopenal)
set(TINYGLTF_INCLUDE_DIR "${VELMORA_WEB_DEPS}/include")
set(STB_INCLUDE_DIR "${VELMORA_WEB_DEPS}/include/stb")

# The page's size is what a phone waits for: optimise for size, across modules (the library cache has the
# link-time-optimisable system libraries). This takes about a sixth off the compressed wasm against -O3.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -flto -DNDEBUG")

# The engine reports faults with exceptions (null references, guarded game calls). Emscripten's JavaScript-based
# ones: with WebAssembly's own, leaving main for the browser's loop would run main's destructors on the way.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# This compiler's standard library has only the experimental coroutine header (Platform/Routines/Coroutine.h
# picks it), and it warns at each use that a later release drops it.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The modules link whole (their types register from static initialisers); CMake knows how to ask for that
# on Linux only, and Emscripten's linker takes the same flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
