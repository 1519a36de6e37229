# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, whose std::thread and std::mutex the batch uses).
#
# KLADOMER_MINGW_PREFIX names the prefix that scripts/windows-build.sh fills
# with Qt, PROJ, GDAL and their libraries built for Windows; the tests run
# under Wine through scripts/windows-wine.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_kladomer_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_kladomer_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_kladomer_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_kladomer_triplet}-windres)
set(CMAKE_AR ${_kladomer_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_kladomer_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT DEFINED KLADOMER_MINGW_PREFIX AND DEFINED ENV{KLADOMER_MINGW_PREFIX})
  set(KLADOMER_MINGW_PREFIX $ENV{KLADOMER_MINGW_PREFIX})
endif()
# try_compile projects see the toolchain file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KLADOMER_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${_kladomer_triplet})
if(KLADOMER_MINGW_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${KLADOMER_MINGW_PREFIX})
  list(PREPEND CMAKE_PREFIX_PATH ${KLADOMER_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's moc, rcc and uic come from the host's own Qt 6 of the same version.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# Test programs run under Wine, with the prefix's DLLs on the search path.
get_filename_component(_kladomer_tree "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS ${_kladomer_tree}/scripts/windows-wine.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${_kladomer_tree}/scripts/windows-wine.sh --prefix=${KLADOMER_MINGW_PREFIX})
endif()
