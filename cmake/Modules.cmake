# One static library per subsystem folder; every source below the folder belongs to it, so adding a
# class means adding its two files and nothing else.
function(velmora_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(_ex IN LISTS M_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "${_ex}")
  endforeach()
  if(NOT _sources)
    return()
  endif()
  set(_deps "")
  foreach(_d IN LISTS M_DEPS)
    # Modules link each other whole too, so that a library never appears with two link features.
    if(NOT _d MATCHES "^velmora_")
      list(APPEND _deps ${_d})
    elseif(TARGET ${_d})
      list(APPEND _deps "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_d}>")
    endif()
  endforeach()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${_deps})
  if(VELMORA_DEVELOPMENT)
    target_compile_definitions(${name} PUBLIC VELMORA_DEVELOPMENT=1)
  endif()
endfunction()

# Component and asset types register themselves from static initialisers in their own files, so the
# linker must keep every object file of a module even when nothing names it.
function(velmora_link_modules target)
  foreach(_m IN LISTS ARGN)
    if(NOT TARGET ${_m})
      continue()
    endif()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_m}>")
  endforeach()
endfunction()

# One GoogleTest executable per tests/ sub folder.
# Every test of the program is named "<PREFIX>.<suite>.<test>" (PREFIX defaults to the folder's last part), so
# that one subsystem's tests are selected together: ctest -R '^Kit\.'
function(velmora_test name dir)
  cmake_parse_arguments(T "" "PREFIX" "MODULES;DEPS;ENVIRONMENT" ${ARGN})
  if(NOT T_PREFIX)
    get_filename_component(T_PREFIX ${dir} NAME)
  endif()
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  velmora_link_modules(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  if(T_ENVIRONMENT)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "${T_PREFIX}." PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                         TEST_PREFIX "${T_PREFIX}.")
  endif()
endfunction()
