# The third-party libraries that the framework's libraries link: the build finds them (`find` requiring each
# package, `pkg_mode` REQUIRED) and so does the installed package (find_dependency, QUIET), from this one list.
macro(velmora_find_dependencies find pkg_mode)
  cmake_language(CALL ${find} fmt)
  cmake_language(CALL ${find} spdlog)
  cmake_language(CALL ${find} nlohmann_json)
  cmake_language(CALL ${find} cereal)
  cmake_language(CALL ${find} PkgConfig)
  # Debian's BulletConfig.cmake gives relative paths and no targets; its pkg-config file is sound.
  pkg_check_modules(BULLET ${pkg_mode} IMPORTED_TARGET bullet)
  # The stb codecs (images, TrueType, Vorbis, Perlin noise): Debian builds their implementations into libstb.
  pkg_check_modules(STB ${pkg_mode} IMPORTED_TARGET stb)
  # Window, input and GL context; OpenGL ES 3.0 and EGL from Mesa.
  cmake_language(CALL ${find} SDL2)
  pkg_check_modules(GLES ${pkg_mode} IMPORTED_TARGET glesv2 egl)
  # Sound: OpenAL Soft (a null or wave-file driver where there is no device).
  cmake_language(CALL ${find} OpenAL)
  # Analytics upload: libcurl posts the batches, zlib compresses them.
  cmake_language(CALL ${find} CURL)
  cmake_language(CALL ${find} ZLIB)
endmacro()
