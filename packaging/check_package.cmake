# Builds the Debian packages from the build tree and checks their names,
# control fields and file lists: kladomer-cli with the command-line program,
# its manual page and completion; kladomer with the window program, the
# desktop entry, the icons, the AppStream entry and its manual page; each
# with its copyright and changelog, neither with anything of the tests or
# benchmarks.  Then lintian on both, and the one release in the packages,
# the programs' --version, the manual pages and the AppStream entry.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUT=... -DVERSION=... -DAPP_ID=... -DGUI=ON|OFF
#         -DLINTIAN=path|"" -DCLI=... -DWINDOW_PROGRAM=path|"" -DGIS_MODULE=lib/.../kladomer-gis.so
#         -DDATUM_MODULE=lib/.../kladomer-datum.so -DPRINT_MODULE=lib/.../kladomer-print.so
#         -P check_package.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(packages kladomer-cli)
if(GUI)
  list(APPEND packages kladomer)
endif()
file(GLOB made RELATIVE ${OUT} ${OUT}/*.deb)
set(expected_debs)
foreach(package IN LISTS packages)
  list(APPEND expected_debs ${package}_${VERSION}_${arch}.deb)
endforeach()
list(SORT made)
list(SORT expected_debs)
if(NOT made STREQUAL expected_debs)
  message(FATAL_ERROR "cpack made ${made}, expected ${expected_debs}")
endif()

function(field deb name expected_regex)
  execute_process(COMMAND dpkg-deb -f ${OUT}/${deb} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${expected_regex}")
    message(FATAL_ERROR "${deb}: control field ${name} is '${value}', expected to match '${expected_regex}'")
  endif()
endfunction()
function(no_field_entry deb name forbidden_regex)
  execute_process(COMMAND dpkg-deb -f ${OUT}/${deb} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(value MATCHES "${forbidden_regex}")
    message(FATAL_ERROR "${deb}: control field ${name} is '${value}', must not name '${forbidden_regex}'")
  endif()
endfunction()

# The paths of the regular files of a package, without the leading "./".
function(package_files deb result)
  execute_process(COMMAND dpkg-deb -c ${OUT}/${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${deb} failed")
  endif()
  string(REGEX MATCHALL "\n-[^\n]* \\./[^\n]+" lines "\n${listing}")
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".* \\./" "" path "${line}")
    list(APPEND files ${path})
  endforeach()
  set(${result} ${files} PARENT_SCOPE)
endfunction()
function(expect_files deb)
  package_files(${deb} files)
  set(missing ${ARGN})
  list(REMOVE_ITEM missing ${files})
  set(extra ${files})
  list(REMOVE_ITEM extra ${ARGN})
  if(missing OR extra)
    message(FATAL_ERROR "${deb}: files differ.\nmissing: ${missing}\nnot expected: ${extra}\nfiles: ${files}")
  endif()
endfunction()

string(REPLACE "." "\\." version_regex "${VERSION}")
set(cli_deb kladomer-cli_${VERSION}_${arch}.deb)
set(gui_deb kladomer_${VERSION}_${arch}.deb)
foreach(deb IN LISTS expected_debs)
  field(${deb} Version "^${VERSION}$")
  field(${deb} Architecture "^${arch}$")
  field(${deb} Section "^science$")
  field(${deb} Source "^kladomer$")
  field(${deb} Maintainer ".+ <.+@.+>")
  field(${deb} Description "^map sheets that hold a point.*\n .+")
endforeach()

# The command line: QtCore and the computation's libraries, worked out by
# dpkg-shlibdeps; nothing of Qt's windows or of a desktop.
field(${cli_deb} Package "^kladomer-cli$")
foreach(dependency libqt6core6 libgdal32 libc6 libstdc..6)
  field(${cli_deb} Depends "(^|, )${dependency}( |,|$)")
endforeach()
foreach(control Depends Recommends Suggests)
  no_field_entry(${cli_deb} ${control} "libqt6(gui|widgets|printsupport)|qt6-qpa|gtk|xdg-utils")
endforeach()
expect_files(${cli_deb}
  usr/bin/kladomer-cli
  usr/${GIS_MODULE}
  usr/${DATUM_MODULE}
  usr/share/man/man1/kladomer-cli.1.gz
  usr/share/bash-completion/completions/kladomer-cli
  usr/share/lintian/overrides/kladomer-cli
  usr/share/doc/kladomer-cli/copyright
  usr/share/doc/kladomer-cli/changelog.gz)

if(GUI)
  field(${gui_deb} Package "^kladomer$")
  # Worked out by dpkg-shlibdeps, the plugins loaded at run time, and the
  # command line's package of the same release.
  foreach(dependency libqt6widgets6 libqt6printsupport6 libqt6core6 libc6 libstdc..6
                     qt6-qpa-plugins qt6-translations-l10n)
    field(${gui_deb} Depends "(^|, )${dependency}( |,|$)")
  endforeach()
  field(${gui_deb} Depends "(^|, )kladomer-cli \\(= ${version_regex}\\)")
  set(files
    usr/bin/kladomer
    usr/${PRINT_MODULE}
    usr/share/applications/${APP_ID}.desktop
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/man/man1/kladomer.1.gz
    usr/share/doc/kladomer/copyright
    usr/share/doc/kladomer/changelog.gz)
  foreach(size 16 32 48 64 128 256)
    list(APPEND files usr/share/icons/hicolor/${size}x${size}/apps/kladomer.png)
  endforeach()
  expect_files(${gui_deb} ${files})
endif()

# The manual pages and changelogs really are gzip files, the programs
# stripped down to what runs them; the release is the same in the packages,
# the manual pages and the programs' --version.
set(root ${OUT}/root)
file(REMOVE_RECURSE ${root})
foreach(deb IN LISTS expected_debs)
  execute_process(COMMAND dpkg-deb -x ${OUT}/${deb} ${root} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
  endif()
endforeach()
foreach(package IN LISTS packages)
  foreach(gz share/man/man1/${package}.1.gz share/doc/${package}/changelog.gz)
    file(READ ${root}/usr/${gz} magic LIMIT 2 HEX)
    if(NOT magic STREQUAL "1f8b")
      message(FATAL_ERROR "${gz} is not compressed")
    endif()
  endforeach()
  execute_process(COMMAND readelf -S ${root}/usr/bin/${package} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_info|\\.symtab|\\.comment")
    message(FATAL_ERROR "${package} is not stripped: ${sections}")
  endif()
  execute_process(COMMAND gzip -dc ${root}/usr/share/man/man1/${package}.1.gz OUTPUT_VARIABLE page)
  string(TOUPPER "${package}" title)
  if(NOT page MATCHES "\n\\.TH ${title} 1 [^ ]+ \"Kladomer ${version_regex}\" ")
    message(FATAL_ERROR "the manual page of ${package} does not name release ${VERSION}")
  endif()
  execute_process(COMMAND gzip -dc ${root}/usr/share/doc/${package}/changelog.gz OUTPUT_VARIABLE changelog)
  if(NOT changelog MATCHES "^kladomer \\(${version_regex}\\) ")
    message(FATAL_ERROR "the changelog of ${package} does not start with release ${VERSION}")
  endif()
endforeach()
if(GUI)
  file(READ ${root}/usr/share/metainfo/${APP_ID}.metainfo.xml metainfo)
  if(NOT metainfo MATCHES "<release version=\"${version_regex}\"")
    message(FATAL_ERROR "the AppStream entry does not name release ${VERSION}")
  endif()
endif()
# The packaged program finds its modules where the package put them.  The
# report writes the user's decimal mark, a comma under Czech settings.
set(ENV{KLADOMER_GIS_MODULE} "")
set(ENV{KLADOMER_DATUM_MODULE} "")
execute_process(COMMAND ${root}/usr/bin/kladomer-cli wgs84 50.0875N, 14.4214E
                OUTPUT_VARIABLE said ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT said MATCHES "Souřadnice WGS 84: 50[.,]0875000")
  message(FATAL_ERROR "the packaged kladomer-cli transformed no WGS 84 point (status ${status}): ${said}${err}")
endif()
execute_process(COMMAND ${root}/usr/bin/kladomer-cli -o ${OUT}/packaged.gpkg sjtsk 743000 1043000
                ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${OUT}/packaged.gpkg)
  message(FATAL_ERROR "the packaged kladomer-cli wrote no GeoPackage (status ${status}): ${err}")
endif()
file(REMOVE_RECURSE ${root})
set(programs ${CLI})
if(GUI)
  list(APPEND programs ${WINDOW_PROGRAM})
endif()
foreach(program IN LISTS programs)
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${program} --version OUTPUT_VARIABLE said RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT said STREQUAL "${name} ${VERSION}\n")
    message(FATAL_ERROR "${name} --version said '${said}' (status ${status}), expected '${name} ${VERSION}'")
  endif()
endforeach()

# lintian with its pedantic and informational tags too: any tag fails,
# those that are false alarms being overridden in the package itself.
if(LINTIAN)
  set(debs)
  foreach(deb IN LISTS expected_debs)
    list(APPEND debs ${OUT}/${deb})
  endforeach()
  execute_process(COMMAND ${LINTIAN} --fail-on error,warning,info,pedantic --display-info --pedantic ${debs}
                  OUTPUT_VARIABLE said ERROR_VARIABLE complaints RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian (${status}):\n${said}${complaints}")
  endif()
  if(said)
    message(STATUS "lintian:\n${said}")
  endif()
endif()
