# velmora new-game into a folder that already holds one of the game's files: exit 2 naming the file, which
# keeps its bytes, and none of the game's other files written.   VELMORA  the tool   DIR  a scratch folder
file(REMOVE_RECURSE ${DIR})
file(WRITE ${DIR}/CMakeLists.txt "mine\n")
execute_process(COMMAND ${VELMORA} new-game Taken ${DIR} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "CMakeLists.txt.? already exists")
  message(FATAL_ERROR "exit ${code}, expected 2 naming CMakeLists.txt\n${out}\n${err}")
endif()
file(READ ${DIR}/CMakeLists.txt kept)
file(GLOB_RECURSE written RELATIVE ${DIR} ${DIR}/*)
if(NOT kept STREQUAL "mine\n" OR NOT written STREQUAL "CMakeLists.txt")
  message(FATAL_ERROR "the folder changed: CMakeLists.txt holds '${kept}'; files: ${written}")
endif()
