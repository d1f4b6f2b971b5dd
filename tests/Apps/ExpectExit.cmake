# Runs COMMAND (a ;-list) and fails unless it exits with EXPECT and, when given, prints MATCH and does not
# print REFUSE.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECT)
  message(FATAL_ERROR "exit ${code}, expected ${EXPECT}\n${out}\n${err}")
endif()
if(DEFINED MATCH AND NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "output does not match '${MATCH}':\n${out}\n${err}")
endif()
if(DEFINED REFUSE AND NOT REFUSE STREQUAL "" AND "${out}${err}" MATCHES "${REFUSE}")
  message(FATAL_ERROR "output matches '${REFUSE}':\n${out}\n${err}")
endif()
