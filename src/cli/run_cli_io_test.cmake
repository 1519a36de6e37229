# Runs kladomer-cli with ARGS (a ;-list), standard input from INPUT and
# standard output to OUTPUT when given, and checks its exit status against
# STATUS and its standard error against the regular expression ERROR.
set(redirections)
if(DEFINED INPUT)
  list(APPEND redirections INPUT_FILE ${INPUT})
endif()
if(DEFINED OUTPUT)
  list(APPEND redirections OUTPUT_FILE ${OUTPUT})
else()
  list(APPEND redirections OUTPUT_VARIABLE out)
endif()
execute_process(COMMAND ${CLI} ${ARGS} ${redirections}
                ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; stderr: ${err}")
endif()
if(NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "stderr does not match '${ERROR}': ${err}")
endif()
