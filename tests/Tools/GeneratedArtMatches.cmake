# Generates the backdrop's texture and meshes into DIR with TEXGEN and MESHGEN and fails, naming the file,
# unless each is the same as the one under ASSETS.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
foreach(_command IN ITEMS "${TEXGEN}|--out|${DIR}" "${MESHGEN}|tin|${DIR}/Tin.glb"
                          "${MESHGEN}|table|${DIR}/Table.glb")
  string(REPLACE "|" ";" _command "${_command}")
  execute_process(COMMAND ${_command} RESULT_VARIABLE _code OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _code EQUAL 0)
    message(FATAL_ERROR "${_command} failed (${_code}):\n${_out}\n${_err}")
  endif()
endforeach()
foreach(_asset IN ITEMS Textures/Wood.png Meshes/Backdrop/Tin.glb Meshes/Backdrop/Table.glb)
  get_filename_component(_name ${_asset} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${_name} ${ASSETS}/${_asset}
                  RESULT_VARIABLE _differs)
  if(_differs)
    message(FATAL_ERROR "assets/${_asset} differs from a fresh generation; make it again (docs/art.md lists the commands)")
  endif()
endforeach()
