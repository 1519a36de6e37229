# Runs the window program with ARGS (a ;-list) and checks that it ends at
# once with status 0, standard output matching the regular expression OUT
# and nothing on standard error.
#   cmake -DPROGRAM=... "-DARGS=..." "-DOUT=..." -P check_command_line.cmake
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE status TIMEOUT 20)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out MATCHES "${OUT}")
  message(FATAL_ERROR "standard output does not match '${OUT}':\n${out}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "standard error is not empty:\n${err}")
endif()
