# Builds the Debian package from the build tree and checks its name, its
# control fields and its file list: both programs, the desktop entry, the
# icons, the AppStream entry, the compressed manual pages, the completion and
# the copyright file, and nothing of the tests or benchmarks.
#   cmake -DCPACK=... -DBUILD_DIR=... -DOUT=... -DVERSION=... -DAPP_ID=... -P check_package.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}${err}")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${OUT}/kladomer_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${OUT}/*.deb)
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

function(field name expected_regex)
  execute_process(COMMAND dpkg-deb -f ${deb} ${name} OUTPUT_VARIABLE value
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT value MATCHES "${expected_regex}")
    message(FATAL_ERROR "control field ${name} is '${value}', expected to match '${expected_regex}'")
  endif()
endfunction()
field(Package "^kladomer$")
field(Version "^${VERSION}$")
field(Architecture "^${arch}$")
field(Section "^science$")
field(Maintainer ".+ <.+@.+>")
# Worked out by dpkg-shlibdeps, and the plugins loaded at run time.
foreach(dependency libqt6widgets6 libqt6printsupport6 libqt6core6 libc6 libstdc..6 libgdal32
                   qt6-qpa-plugins qt6-translations-l10n)
  field(Depends "(^|, )${dependency}( |,|$)")
endforeach()
field(Description "^names the map sheets.*\n .+")

execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
# Paths of the regular files, without the leading "./".
string(REGEX MATCHALL "\n-[^\n]* \\./[^\n]+" lines "\n${listing}")
set(files)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ".* \\./" "" path "${line}")
  list(APPEND files ${path})
endforeach()

set(expected
  usr/bin/kladomer
  usr/bin/kladomer-cli
  usr/share/applications/${APP_ID}.desktop
  usr/share/metainfo/${APP_ID}.metainfo.xml
  usr/share/man/man1/kladomer.1.gz
  usr/share/man/man1/kladomer-cli.1.gz
  usr/share/bash-completion/completions/kladomer-cli
  usr/share/doc/kladomer/copyright)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/kladomer.png)
endforeach()
set(missing ${expected})
list(REMOVE_ITEM missing ${files})
set(extra ${files})
list(REMOVE_ITEM extra ${expected})
if(missing OR extra)
  message(FATAL_ERROR "package files differ.\nmissing: ${missing}\nnot expected: ${extra}\nlisting:\n${listing}")
endif()

# The manual pages really are gzip files, the programs stripped.
file(REMOVE_RECURSE ${OUT}/root)
execute_process(COMMAND dpkg-deb -x ${deb} ${OUT}/root RESULT_VARIABLE status)
foreach(page kladomer.1.gz kladomer-cli.1.gz)
  file(READ ${OUT}/root/usr/share/man/man1/${page} magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    message(FATAL_ERROR "${page} is not compressed")
  endif()
endforeach()
foreach(program kladomer kladomer-cli)
  execute_process(COMMAND readelf -S ${OUT}/root/usr/bin/${program} OUTPUT_VARIABLE sections)
  if(sections MATCHES "\\.debug_info")
    message(FATAL_ERROR "${program} is not stripped")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT}/root)
