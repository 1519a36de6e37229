# What every Windows target of the project shares (cross-built with
# cmake/mingw-w64-x86_64.cmake).
#
# - The few POSIX headers the Linux code includes and MinGW lacks or leaves
#   short (statvfs, fsync, the open flags, S_ISSOCK) get their Windows side
#   from src/platform/windows/posix, ahead of the system's.
# - Every program carries a manifest that makes UTF-8 its ANSI code page, so
#   that the narrow file calls (fopen, open, stat, GDAL and PROJ) take the
#   UTF-8 paths the program works with, Czech names included; and it opens
#   files as bytes (binmode.o), as on Linux, never translating line ends.
# - _FORTIFY_SOURCE needs libssp; -z relro/now mean nothing to PE files.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/windows/posix)

set(_kladomer_manifest_rc ${PROJECT_BINARY_DIR}/kladomer-manifest.rc)
set(_kladomer_manifest_obj ${PROJECT_BINARY_DIR}/kladomer-manifest.res.o)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kladomer.manifest
               ${PROJECT_BINARY_DIR}/kladomer.manifest COPYONLY)
file(WRITE ${_kladomer_manifest_rc} "1 24 \"${PROJECT_BINARY_DIR}/kladomer.manifest\"\n")
execute_process(COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${_kladomer_manifest_rc} -o ${_kladomer_manifest_obj}
                RESULT_VARIABLE _kladomer_rc_status)
if(NOT _kladomer_rc_status EQUAL 0)
  message(FATAL_ERROR "the program manifest does not compile (${CMAKE_RC_COMPILER})")
endif()
find_file(KLADOMER_MINGW_BINMODE binmode.o PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${_kladomer_manifest_obj} ${KLADOMER_MINGW_BINMODE}")
string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " -lssp")
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/windows/posix/posix_env.h")

# A test that cannot run on Windows: registered all the same, it says why
# and counts as skipped.
function(kladomer_windows_skip name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped on Windows: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped on Windows")
endfunction()

# A Linux command that runs `target` under Wine, for the tests that start
# the program from a Python or shell script: its path in `var`.
function(kladomer_program_command var target)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-wine.sh)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
  file(GENERATE OUTPUT ${script}
       CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:${target}>\" \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${var} ${script} PARENT_SCOPE)
endfunction()
