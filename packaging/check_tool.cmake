# Runs a checking tool and fails when it fails; with QUIET also when it says
# anything, with QUIET_STDERR when it says anything on standard error.
#   cmake "-DCOMMAND=tool;arg;..." [-DQUIET=ON | -DQUIET_STDERR=ON] -P check_tool.cmake
execute_process(COMMAND ${COMMAND}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${COMMAND}: exit status ${status}\n${out}${err}")
endif()
if(QUIET AND NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "${COMMAND} reports:\n${out}${err}")
endif()
if(QUIET_STDERR AND NOT err STREQUAL "")
  message(FATAL_ERROR "${COMMAND} warns:\n${err}")
endif()
