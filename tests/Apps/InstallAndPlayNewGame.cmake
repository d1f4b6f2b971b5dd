# Builds the players and the framework (Release, only what is installed), installs them into a fresh prefix,
# writes a new game with the installed velmora, builds it against the prefix and lets its bot play it headless
# until the level is won; then moves the prefix and runs the installed candy from another folder, which must
# play the installed content (marked by a build list of its own), not the source tree's.
#   SOURCE  the source tree       WORK  a scratch folder (its build/ is kept between runs, the rest is made anew)
cmake_host_system_information(RESULT _jobs QUERY NUMBER_OF_LOGICAL_CORES)
find_program(_ccache ccache)
set(_launcher "")
if(_ccache)
  set(_launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${_ccache})
endif()
# The tests' own settings must not reach the programs under test.
unset(ENV{VELMORA_ASSETS_DIR})
unset(ENV{VELMORA_DATA_DIR})

function(run what)
  cmake_parse_arguments(R "" "DIR;MATCH" "" ${ARGN})
  if(NOT R_DIR)
    set(R_DIR ${WORK})
  endif()
  execute_process(COMMAND ${R_UNPARSED_ARGUMENTS} WORKING_DIRECTORY ${R_DIR}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what}: exit ${code}\n${out}\n${err}")
  endif()
  if(R_MATCH AND NOT "${out}${err}" MATCHES "${R_MATCH}")
    message(FATAL_ERROR "${what}: the output does not match '${R_MATCH}':\n${out}\n${err}")
  endif()
  message(STATUS "${what}: done")
endfunction()

set(_build ${WORK}/build)
set(_prefix ${WORK}/prefix)
set(_elsewhere ${WORK}/elsewhere)
set(_game ${WORK}/game)
file(REMOVE_RECURSE ${_prefix} ${_prefix}-moved ${_elsewhere} ${_game})
file(MAKE_DIRECTORY ${_elsewhere})

run("configure the framework" ${CMAKE_COMMAND} -S ${SOURCE} -B ${_build} -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DVELMORA_TESTS=OFF ${_launcher})
run("build the players and the framework" ${CMAKE_COMMAND} --build ${_build} -j ${_jobs} --target candy velmora)
run("install" ${CMAKE_COMMAND} --install ${_build} --prefix ${_prefix})

run("velmora new-game" ${_prefix}/bin/velmora new-game Blossom ${_game} DIR ${_elsewhere} MATCH "Wrote the game Blossom")
run("configure the new game" ${CMAKE_COMMAND} -S ${_game} -B ${_game}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${_prefix} ${_launcher})
run("build the new game" ${CMAKE_COMMAND} --build ${_game}/build -j ${_jobs})
run("play the new game" ${_game}/build/Blossom --headless --tap-bot --data-dir ${_elsewhere}/game-data
    DIR ${_elsewhere} MATCH "The level was won")

run("velmora --version" ${_prefix}/bin/velmora --version MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+")
file(RENAME ${_prefix} ${_prefix}-moved)
file(WRITE ${_prefix}-moved/share/velmora/assets/Build.json "{\"scenes\": [\"Scenes/Kit\"]}\n")
run("the installed candy, moved, from another folder" ${_prefix}-moved/bin/candy --headless --frames 30
    --data-dir ${_elsewhere}/candy-data DIR ${_elsewhere} MATCH "Played scene 'Kit' for 30 frames")
