# The new game's scene is what tools/scenes/new_game_scene.py makes of the candy's game scene today, so the
# template keeps the menus the candy game has. Run by CTest with PYTHON, SOURCE and SCRATCH set.
set(template tools/templates/NewGame/assets/Scenes/Game.json)
file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE}/assets/Scenes/Game.json DESTINATION ${SCRATCH}/assets/Scenes)
file(MAKE_DIRECTORY ${SCRATCH}/tools/templates/NewGame/assets/Scenes)
execute_process(COMMAND ${PYTHON} ${SOURCE}/tools/scenes/new_game_scene.py WORKING_DIRECTORY ${SCRATCH}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tools/scenes/new_game_scene.py failed (${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${template} ${SOURCE}/${template}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${template} differs from what tools/scenes/new_game_scene.py writes from the candy's scene: "
                      "run the script from the project root")
endif()
