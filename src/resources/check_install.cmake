# Installs the build tree into a fresh prefix and checks that the program,
# its desktop entry and its icon arrive where a desktop looks for them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path bin/kladomer share/applications/cz.kladomer.Kladomer.desktop
             share/icons/hicolor/48x48/apps/kladomer.png share/icons/hicolor/256x256/apps/kladomer.png)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(STRINGS "${PREFIX}/share/applications/cz.kladomer.Kladomer.desktop" entry)
foreach(line "Exec=kladomer" "Icon=kladomer" "Type=Application")
  list(FIND entry "${line}" found)
  if(found LESS 0)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
