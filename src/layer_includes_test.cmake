# Compiles one include with the flags a library's own sources get and
# checks the outcome (cmake -P):
#   -DCOMPILER=… -DFLAGS_FILE=<a library's flags, one a line>
#   -DHEADER=<the include as written: "app/mainwindow.h" or <QString>>
#   -DEXPECT=compiles|not_found -DWORK=<folder for the probe file>
# A header of a layer the library does not build on must not be found:
# the compiler stops at that include, naming it, and at nothing else.

foreach(name COMPILER FLAGS_FILE HEADER EXPECT WORK)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${name} not given")
  endif()
endforeach()

file(STRINGS ${FLAGS_FILE} flags)
list(FILTER flags EXCLUDE REGEX "^(|-I|-D)$") # an empty list of the build's
# An option the build gives as "SHELL:-include file" is two words.
set(words)
foreach(flag IN LISTS flags)
  if(flag MATCHES "^SHELL:(.*)$")
    separate_arguments(shell UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND words ${shell})
  else()
    list(APPEND words "${flag}")
  endif()
endforeach()
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(probe ${WORK}/${stem}.cpp)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${probe} "#include ${HEADER}\nint main() { return 0; }\n")

execute_process(COMMAND ${COMPILER} ${words} -fsyntax-only ${probe}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" bare "${HEADER}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" bare_regex "${bare}")

if(EXPECT STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "#include ${HEADER} does not compile with ${FLAGS_FILE}:\n${err}")
  endif()
  message(STATUS "#include ${HEADER}: compiles")
elseif(EXPECT STREQUAL "not_found")
  if(status EQUAL 0)
    message(FATAL_ERROR "#include ${HEADER} compiles with ${FLAGS_FILE}, though its layer is not below")
  endif()
  # GCC: "fatal error: app/mainwindow.h: No such file or directory";
  # clang: "fatal error: 'app/mainwindow.h' file not found".
  if(NOT err MATCHES "fatal error: '?${bare_regex}'?[:]? ")
    message(FATAL_ERROR "#include ${HEADER} failed, but not as a header not found:\n${err}")
  endif()
  message(STATUS "#include ${HEADER}: not found, as it must not be")
else()
  message(FATAL_ERROR "EXPECT is compiles or not_found, not ${EXPECT}")
endif()
