# Runs the scene scripts of tools/scenes on a scratch copy of the committed scenes and compares what they write
# with the committed files, so a scene script is committed with the scene it writes (and nobody edits such a
# scene by hand). Run by CTest with PYTHON, SOURCE and SCRATCH set.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/assets/Scenes)
set(scenes Kit.json Game.json)
foreach(scene IN LISTS scenes)
  file(COPY ${SOURCE}/assets/Scenes/${scene} DESTINATION ${SCRATCH}/assets/Scenes)
endforeach()
# The scripts read and write assets/Scenes/ under the folder they run in.
foreach(script kit_scene.py game_menu.py backdrop.py)
  execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/scenes/${script} WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "tools/scenes/${script} failed (${result})")
  endif()
endforeach()
foreach(scene IN LISTS scenes)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/assets/Scenes/${scene}
                          ${SOURCE}/assets/Scenes/${scene} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "assets/Scenes/${scene} differs from what tools/scenes writes: edit the script, not the "
                        "scene, and run it from the project root")
  endif()
endforeach()
