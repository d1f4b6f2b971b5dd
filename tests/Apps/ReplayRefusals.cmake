# Bad recordings given to `candy --replay`: each is refused with exit code 2 and a message naming what is
# wrong, and nothing is written to the data folder.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${CANDY} --headless --frames 30 --data-dir ${DIR}/data --record ${DIR}/good.vlmr
                RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "recording the good session failed with ${code}")
endif()
file(SIZE ${DIR}/good.vlmr size)
math(EXPR half "${size} / 2")
execute_process(COMMAND head -c ${half} ${DIR}/good.vlmr OUTPUT_FILE ${DIR}/truncated.vlmr)
file(COPY_FILE ${DIR}/good.vlmr ${DIR}/damaged.vlmr)
execute_process(COMMAND sh -c "printf 'Z' | dd of=${DIR}/damaged.vlmr bs=1 seek=40 conv=notrunc 2>/dev/null")
file(WRITE ${DIR}/foreign.vlmr "{\"scene\": \"Game\"}\n")
file(COPY_FILE ${DIR}/good.vlmr ${DIR}/oversized.vlmr)
execute_process(COMMAND truncate -s 300M ${DIR}/oversized.vlmr)
# The same game with one content file changed.
file(COPY ${ASSETS}/ DESTINATION ${DIR}/assets)
file(APPEND ${DIR}/assets/Build.json "\n")

set(cases
  "truncated.vlmr|is truncated"
  "damaged.vlmr|is damaged: its checksum does not match"
  "foreign.vlmr|is not a recording"
  "oversized.vlmr|over the 256 MiB a recording may have"
  "missing.vlmr|Cannot read the recording"
  "good.vlmr|was recorded on other content")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 expected)
  set(extra "")
  if(expected MATCHES "other content")
    set(extra --assets ${DIR}/assets)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env VELMORA_DATA_DIR=${DIR}/replay-data
                  ${CANDY} --replay ${DIR}/${name} --headless ${extra}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 2 OR NOT "${out}${err}" MATCHES "Cannot replay: .*${expected}")
    message(FATAL_ERROR "${name}: exit ${code}, expected 2 and '${expected}':\n${out}\n${err}")
  endif()
  if(EXISTS ${DIR}/replay-data)
    message(FATAL_ERROR "${name}: the refused replay wrote into the data folder")
  endif()
endforeach()
# The oversized file is sparse, but still looks large to anyone listing the build folder.
file(REMOVE ${DIR}/oversized.vlmr)
