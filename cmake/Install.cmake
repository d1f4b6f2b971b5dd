# `cmake --install` lays out the players, the content and the framework for other games under a prefix:
#   bin/candy, bin/velmora                      the player and the authoring tool
#   share/velmora/assets                        the content, found by the installed player from its own folder
#   share/velmora/templates/NewGame             what `velmora new-game` writes a new game from
#   lib/, include/velmora/                      the framework's libraries and headers
#   lib/cmake/Velmora/                          the CMake package: find_package(Velmora), targets Velmora::<floor>
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMORA_INSTALL_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/velmora/assets)
set(VELMORA_INSTALL_TEMPLATES_DIR ${CMAKE_INSTALL_DATADIR}/velmora/templates)
set(VELMORA_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/velmora)
set(VELMORA_INSTALL_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)

# The framework's libraries another game links, one a line, exported as Velmora::<name without velmora_>.
# Those this build does not make are passed over.
set(VELMORA_EXPORTED_MODULES
  velmora_math
  velmora_log
  velmora_storage
  velmora_core
  velmora_physics
  velmora_render
  velmora_audio
  velmora_headless
  velmora_backends
  velmora_framework
  velmora_managers
  velmora_menus
  velmora_kit)
set(_exported "")
foreach(_module IN LISTS VELMORA_EXPORTED_MODULES)
  if(NOT TARGET ${_module})
    continue()
  endif()
  string(REGEX REPLACE "^velmora_" "" _floor ${_module})
  set_target_properties(${_module} PROPERTIES EXPORT_NAME ${_floor})
  target_include_directories(${_module} INTERFACE $<INSTALL_INTERFACE:${VELMORA_INSTALL_INCLUDE_DIR}>)
  add_library(Velmora::${_floor} ALIAS ${_module})
  # Sanitized libraries need the sanitizers' run-time in whatever links them.
  if(VELMORA_SANITIZE)
    target_link_options(${_module} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
  list(APPEND _exported ${_module})
endforeach()

# The installed programs look for their content and templates from their own folder, so the prefix can move;
# elsewhere (a build tree) the source tree's folders are the default.
file(RELATIVE_PATH _assets_from_bin /${CMAKE_INSTALL_BINDIR} /${VELMORA_INSTALL_ASSETS_DIR})
file(RELATIVE_PATH _templates_from_bin /${CMAKE_INSTALL_BINDIR} /${VELMORA_INSTALL_TEMPLATES_DIR})
set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/Platform/Content/ContentPaths.cpp DIRECTORY ${PROJECT_SOURCE_DIR}/src
             APPEND PROPERTY COMPILE_DEFINITIONS VELMORA_INSTALLED_ASSETS_DIR="${_assets_from_bin}")
if(TARGET velmora)
  target_compile_definitions(velmora PRIVATE VELMORA_INSTALLED_TEMPLATES_DIR="${_templates_from_bin}"
                             VELMORA_SOURCE_TEMPLATES_DIR="${PROJECT_SOURCE_DIR}/tools/templates")
endif()

install(TARGETS candy velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${VELMORA_INSTALL_ASSETS_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/templates/ DESTINATION ${VELMORA_INSTALL_TEMPLATES_DIR})

install(TARGETS ${_exported} EXPORT VelmoraTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The headers of the framework's floors; the candy's own code is the game's, not the framework's.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${VELMORA_INSTALL_INCLUDE_DIR}
        FILES_MATCHING PATTERN "*.h"
        PATTERN "Candy" EXCLUDE)
install(EXPORT VelmoraTargets NAMESPACE Velmora:: DESTINATION ${VELMORA_INSTALL_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmoraConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake
                              INSTALL_DESTINATION ${VELMORA_INSTALL_PACKAGE_DIR}
                              PATH_VARS VELMORA_INSTALL_ASSETS_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/VelmoraDependencies.cmake
              ${PROJECT_SOURCE_DIR}/cmake/VelmoraLinkModules.cmake
        DESTINATION ${VELMORA_INSTALL_PACKAGE_DIR})
