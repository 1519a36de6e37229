#!/bin/bash
# Kladomer for 64-bit Windows, cross-built on Debian with Debian's MinGW-w64
# (posix threads) from Debian's own source packages.
#
#   scripts/windows-build.sh [deps|app|package|all|test|prefix|check]
#
#   deps     Qt (qtbase), SQLite, expat, PROJ with proj.db, GDAL and
#            GoogleTest built for Windows into a cached prefix outside the
#            tree, ~/.cache/kladomer/mingw-<versions>; built once and again
#            only when a version (or this recipe) changes.
#   app      kladomer.exe, kladomer-cli.exe and the tests, cross-built into
#            build-windows/ (needs deps).
#   package  the program folder build-windows/dist/kladomer-<version>/ with
#            its DLLs, plugins, proj.db and Qt's Czech catalogue, a zip of it
#            and the NSIS installer kladomer-<version>-setup.exe.
#   all      deps, app and package (the default).
#   test     the Windows test suite under Wine (needs app), its output
#            also in build-windows/ctest.log; ctest options may follow.
#   prefix   prints the prefix's path.
#   check    says in one line whether the Windows suite can run here.
#   suite    for scripts/kladomer.sh test: where the prefix is built, the
#            programs and tests are brought up to date and the suite runs
#            (its log in build-windows/ctest.log); else one line says why not
#            (and KLADOMER_WINDOWS_SUITE=0 leaves it out, in one line too).
#
# Sources come only from the Debian archive this machine uses: `apt-get
# source` into ~/.cache/kladomer/src (the sources list needs the deb-src
# type beside deb).  Jobs: KLADOMER_JOBS (default 6), all builds niced; the
# build folders under ~/.cache/kladomer/build go once a library is installed.
set -euo pipefail

TREE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${KLADOMER_JOBS:-6}
CACHE=${KLADOMER_CACHE:-$HOME/.cache/kladomer}
SRC=$CACHE/src
TRIPLET=x86_64-w64-mingw32
CC_W=$TRIPLET-gcc-posix
CXX_W=$TRIPLET-g++-posix
WINE_BIN=${KLADOMER_WINE:-/usr/lib/wine/wine64}
TOOLCHAIN=$TREE/cmake/mingw-w64-x86_64.cmake
BUILD=${KLADOMER_WINDOWS_BUILD:-$TREE/build-windows}
# Raised whenever a switch below changes, so that the prefix is rebuilt.
RECIPE=1

log() { printf '== windows: %s\n' "$*" >&2; }
die() { printf 'windows: %s\n' "$*" >&2; exit 1; }

# The Debian version of a source package: the archive's newest, else the
# newest already unpacked in the cache, else "none" (and deps refuses).
srcversion() {
  local pkg=$1 v
  v=$(apt-cache showsrc --only-source "$pkg" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -n1)
  if [ -z "$v" ]; then
    v=$(find "$SRC" -mindepth 2 -maxdepth 2 -name .unpacked -path "$SRC/$pkg-*" 2>/dev/null |
        sed "s|^$SRC/$pkg-||; s|/.unpacked$||" | sort -V | tail -n1)
  fi
  printf '%s\n' "${v:-none}"
}
upstream() { local v=${1#*:}; v=${v%-*}; printf '%s\n' "${v%%+*}"; }

versions() {
  QT_V=$(srcversion qt6-base); PROJ_V=$(srcversion proj); GDAL_V=$(srcversion gdal)
  SQLITE_V=$(srcversion sqlite3); EXPAT_V=$(srcversion expat); GTEST_V=$(srcversion googletest)
  GCC_V=$($CXX_W -dumpfullversion 2>/dev/null) || die "$CXX_W is missing: apt-get install g++-mingw-w64-x86-64-posix"
  PREFIX=${KLADOMER_MINGW_PREFIX:-$CACHE/mingw-gcc$GCC_V-qt$(upstream "$QT_V")-proj$(upstream "$PROJ_V")-gdal$(upstream "$GDAL_V")-sqlite$(upstream "$SQLITE_V")-expat$(upstream "$EXPAT_V")-gtest$(upstream "$GTEST_V")-r$RECIPE}
  export KLADOMER_MINGW_PREFIX=$PREFIX
  FULL_VERSIONS="qt6-base $QT_V, proj $PROJ_V, gdal $GDAL_V, sqlite3 $SQLITE_V, expat $EXPAT_V, googletest $GTEST_V, gcc $GCC_V, recipe $RECIPE"
}

# Unpacked (Debian's patches applied) source of a package, fetched once.
source_dir() {
  local pkg=$1 ver=$2 dir
  dir=$SRC/$pkg-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    log "fetching the source of $pkg $ver"
    rm -rf "$dir"; mkdir -p "$dir"
    (cd "$dir" && apt-get source -q --only-source "$pkg=$ver" >fetch.log 2>&1) ||
      { cat "$dir/fetch.log" >&2; die "apt-get source $pkg=$ver failed"; }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

cmake_w() { nice cmake "$@"; }
stamp() { [ -f "$PREFIX/.stamp-$1" ]; }
done_stamp() { touch "$PREFIX/.stamp-$1"; }

build_qt() {
  stamp qt && return 0
  local s b; s=$(source_dir qt6-base "$QT_V"); b=$CACHE/build/qtbase
  log "qtbase $(upstream "$QT_V") (the longest step, several minutes)"
  rm -rf "$b"
  # Debian's trimmed tarball has no wintab (tablet events) and the
  # dynamic-GL switch of the Windows plugin does not compile with OpenGL
  # off; the rest is what the two programs and their tests use.
  cmake_w -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++ -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
    -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_freetype=ON -DFEATURE_fontconfig=OFF -DFEATURE_icu=OFF \
    >"$b.configure.log" 2>&1 || { tail -n 40 "$b.configure.log" >&2; die "qtbase: configure failed ($b.configure.log)"; }
  nice cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -n 40 "$b.build.log" >&2; die "qtbase: build failed ($b.build.log)"; }
  cmake --install "$b" >"$b.install.log" 2>&1 || { tail -n 20 "$b.install.log" >&2; die "qtbase: install failed"; }
  rm -rf "$b"; done_stamp qt
}

build_sqlite() {
  stamp sqlite && return 0
  local s b; s=$(source_dir sqlite3 "$SQLITE_V"); b=$CACHE/build/sqlite
  log "SQLite $(upstream "$SQLITE_V")"
  rm -rf "$b"; mkdir -p "$b/host" "$PREFIX/bin" "$PREFIX/lib" "$PREFIX/include"
  # The amalgamation is made on the host (it needs tclsh); the Windows DLL
  # is compiled from it with what GDAL's GeoPackage driver needs (R*Tree).
  (cd "$b/host" && "$s/configure" --disable-tcl >configure.log 2>&1 && nice make sqlite3.c sqlite3.h >make.log 2>&1) ||
    die "SQLite: the amalgamation was not made ($b/host)"
  local defs=(-DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_RTREE=1 -DSQLITE_ENABLE_COLUMN_METADATA=1
              -DSQLITE_ENABLE_FTS3=1 -DSQLITE_ENABLE_FTS3_PARENTHESIS=1 -DSQLITE_ENABLE_JSON1=1
              -DSQLITE_ENABLE_MATH_FUNCTIONS=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0
              "-DSQLITE_API=__declspec(dllexport)")
  nice $CC_W -O2 -shared "${defs[@]}" -o "$PREFIX/bin/libsqlite3-0.dll" "$b/host/sqlite3.c" \
    -Wl,--out-implib,"$PREFIX/lib/libsqlite3.dll.a" >"$b/dll.log" 2>&1 || { cat "$b/dll.log" >&2; die "SQLite: the DLL did not build"; }
  cp "$b/host/sqlite3.h" "$s/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null || cp "$b/host/sqlite3.h" "$PREFIX/include/"
  rm -rf "$b"; done_stamp sqlite
}

build_expat() {
  stamp expat && return 0
  local s b; s=$(source_dir expat "$EXPAT_V"); b=$CACHE/build/expat
  [ -f "$s/CMakeLists.txt" ] || s=$s/expat
  log "expat $(upstream "$EXPAT_V")"
  rm -rf "$b"
  cmake_w -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_SHARED_LIBS=ON \
    -DEXPAT_DTD=ON -DEXPAT_NS=ON >"$b.configure.log" 2>&1 || { tail -n 30 "$b.configure.log" >&2; die "expat: configure failed"; }
  # Debian's expat leaves these two undefined in the CMake-made config,
  # and without them GDAL's KML and GPX readers do not parse.
  sed -i -e 's|^#define XML_DTD *$|#define XML_DTD 1|' -e 's|^#define XML_NS *$|#define XML_NS 1|' "$b/expat_config.h"
  grep -q '^#define XML_DTD 1' "$b/expat_config.h" && grep -q '^#define XML_NS 1' "$b/expat_config.h" ||
    die "expat: XML_DTD and XML_NS are not set in $b/expat_config.h"
  nice cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -n 30 "$b.build.log" >&2; die "expat: build failed"; }
  cmake --install "$b" >/dev/null
  rm -rf "$b"; done_stamp expat
}

build_proj() {
  stamp proj && return 0
  local s b; s=$(source_dir proj "$PROJ_V"); b=$CACHE/build/proj
  log "PROJ $(upstream "$PROJ_V")"
  rm -rf "$b"
  # proj.db is made by the host's sqlite3 from PROJ's SQL.
  cmake_w -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DBUILD_APPS=OFF \
    -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_PROJSYNC=OFF -DEXE_SQLITE3=/usr/bin/sqlite3 \
    -DSQLite3_INCLUDE_DIR="$PREFIX/include" -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.dll.a" \
    >"$b.configure.log" 2>&1 || { tail -n 30 "$b.configure.log" >&2; die "PROJ: configure failed"; }
  nice cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -n 30 "$b.build.log" >&2; die "PROJ: build failed"; }
  cmake --install "$b" >/dev/null
  [ -f "$PREFIX/share/proj/proj.db" ] || die "PROJ: no proj.db was installed"
  rm -rf "$b"; done_stamp proj
}

build_gdal() {
  stamp gdal && return 0
  local s b; s=$(source_dir gdal "$GDAL_V"); b=$CACHE/build/gdal
  log "GDAL $(upstream "$GDAL_V")"
  rm -rf "$b"
  local drivers=() d
  for d in SQLITE GPKG FLATGEOBUF CSV DXF GPX KML SHAPE GEOJSON; do drivers+=(-DOGR_ENABLE_DRIVER_$d=ON); done
  cmake_w -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DBUILD_APPS=OFF \
    -DBUILD_PYTHON_BINDINGS=OFF -DBUILD_JAVA_BINDINGS=OFF -DBUILD_CSHARP_BINDINGS=OFF \
    -DGDAL_USE_EXTERNAL_LIBS=OFF -DGDAL_USE_SQLITE3=ON -DGDAL_USE_EXPAT=ON \
    -DGDAL_USE_ZLIB_INTERNAL=ON -DGDAL_USE_TIFF_INTERNAL=ON -DGDAL_USE_GEOTIFF_INTERNAL=ON \
    -DGDAL_USE_JSONC_INTERNAL=ON -DGDAL_USE_QHULL_INTERNAL=ON \
    -DGDAL_BUILD_OPTIONAL_DRIVERS=OFF -DOGR_BUILD_OPTIONAL_DRIVERS=OFF "${drivers[@]}" \
    -DPROJ_DIR="$PREFIX/lib/cmake/proj" -DSQLite3_INCLUDE_DIR="$PREFIX/include" \
    -DSQLite3_LIBRARY="$PREFIX/lib/libsqlite3.dll.a" \
    -DEXPAT_INCLUDE_DIR="$PREFIX/include" -DEXPAT_LIBRARY="$PREFIX/lib/libexpat.dll.a" \
    >"$b.configure.log" 2>&1 || { tail -n 40 "$b.configure.log" >&2; die "GDAL: configure failed ($b.configure.log)"; }
  nice cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -n 40 "$b.build.log" >&2; die "GDAL: build failed ($b.build.log)"; }
  cmake --install "$b" >"$b.install.log" 2>&1 || { tail -n 20 "$b.install.log" >&2; die "GDAL: install failed ($b.install.log)"; }
  rm -rf "$b"; done_stamp gdal
}

build_gtest() {
  stamp gtest && return 0
  local s b; s=$(source_dir googletest "$GTEST_V"); b=$CACHE/build/gtest
  log "GoogleTest $(upstream "$GTEST_V")"
  rm -rf "$b"
  cmake_w -S "$s" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF \
    >"$b.configure.log" 2>&1 || { tail -n 30 "$b.configure.log" >&2; die "GoogleTest: configure failed"; }
  nice cmake --build "$b" -j"$JOBS" >"$b.build.log" 2>&1 || { tail -n 30 "$b.build.log" >&2; die "GoogleTest: build failed"; }
  cmake --install "$b" >/dev/null
  rm -rf "$b"; done_stamp gtest
}

deps() {
  case " $QT_V $PROJ_V $GDAL_V $SQLITE_V $EXPAT_V $GTEST_V " in
    *" none "*) die "apt knows no source packages: add the deb-src type beside deb in one entry of /etc/apt/sources.list.d/debian.sources (not a sources list of its own) and run apt-get update" ;;
  esac
  mkdir -p "$PREFIX" "$CACHE/build"
  # The prefix is named by the upstream versions; a new Debian revision of
  # any source (a security fix) rebuilds it all the same.
  if [ -f "$PREFIX/.versions" ] && [ "$(cat "$PREFIX/.versions")" != "$FULL_VERSIONS" ]; then
    log "the sources changed since the prefix was built: rebuilding it"
    rm -f "$PREFIX"/.stamp-*
  fi
  local t0=$SECONDS
  build_qt; build_sqlite; build_expat; build_proj; build_gdal; build_gtest
  # Qt's Czech catalogue (the same file on every platform, from Debian's
  # qt6-translations-l10n) where the prefix's Qt looks for it.
  mkdir -p "$PREFIX/translations"
  cp /usr/share/qt6/translations/qtbase_*.qm "$PREFIX/translations/" ||
    die "Qt's Czech catalogue is missing (apt-get install qt6-translations-l10n)"
  printf '%s\n' "$FULL_VERSIONS" >"$PREFIX/.versions"
  log "prefix ready: $PREFIX ($(du -sh "$PREFIX" | cut -f1), $((SECONDS - t0)) s this run)"
}

need_prefix() {
  for s in qt sqlite expat proj gdal gtest; do
    stamp $s || die "the Windows prefix is not built ($PREFIX): scripts/kladomer.sh windows"
  done
}

# Room on the disk, in MiB: the free space where FOLDER is, and a step that
# needs MiB there stops at once, saying so, rather than part way with
# whatever a full disk makes ninja or ctest print.
free_mib() { df -Pm "$1" 2>/dev/null | awk 'NR == 2 { print $4 }'; }
need_room() {
  local mib=$1 what=$2 folder=$3 free
  mkdir -p "$folder"
  free=$(free_mib "$folder")
  [ -z "$free" ] || [ "$free" -ge "$mib" ] ||
    die "too little room on the disk for $what: $free MiB free in $folder, about $mib MiB needed"
}
# The Windows tree with its debugging information is about 3.5 GiB once
# built (KLADOMER_WINDOWS_ROOM_BUILD overrides the figure, in MiB).
ROOM_BUILD=${KLADOMER_WINDOWS_ROOM_BUILD:-4000}
# What the suite writes while it runs: its scratch files in the temporary
# folder and in the tree, and the window tests' Wine prefixes (linked to
# the shared ones, a few MiB each).
ROOM_TEST=${KLADOMER_WINDOWS_ROOM_TEST:-1500}

configure_app() {
  cmake_w "$@" -S "$TREE" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
    -DKLADOMER_MINGW_PREFIX="$PREFIX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKLADOMER_BENCHMARKS=OFF -DKLADOMER_TESTS="${KLADOMER_WINDOWS_TESTS:-ON}" >"$BUILD/configure.log" 2>&1 ||
    { tail -n 40 "$BUILD/configure.log" >&2; die "configure failed ($BUILD/configure.log)"; }
}

app() {
  need_prefix
  log "kladomer.exe and kladomer-cli.exe into $BUILD"
  mkdir -p "$BUILD"
  local have; have=$(du -sm "$BUILD" | cut -f1)
  need_room $((ROOM_BUILD > have + 500 ? ROOM_BUILD - have : 500)) "the Windows build" "$BUILD"
  configure_app
  if ! nice cmake --build "$BUILD" -j"$JOBS" 2>&1 | tee "$BUILD/build.log"; then
    # Ninja gives up on a build.ninja that stays older than what it is made
    # from (one a full disk left half written): it is made afresh, once.
    grep -q "manifest 'build.ninja' still dirty" "$BUILD/build.log" ||
      die "the Windows build failed ($(free_mib "$BUILD") MiB free in $BUILD; log $BUILD/build.log)"
    log "ninja found build.ninja still out of date: configuring afresh and building once more"
    configure_app --fresh
    nice cmake --build "$BUILD" -j"$JOBS" 2>&1 | tee "$BUILD/build.log" ||
      die "the Windows build failed again ($(free_mib "$BUILD") MiB free in $BUILD; log $BUILD/build.log)"
  fi
}

# The Wine prefixes (one per locale) made before the tests, not by several
# tests at once, and a Wine server started for each, with nothing of ours
# open, to stay through the run: the first program to find no server starts
# one, which holds that program's standard output and error open as long as
# it runs, so that ctest waits for that test until the server ends (a check
# with a time limit fails).  A server left over that does not answer (from
# a run that was killed) is ended, that prefix's only, and Wine is tried once
# more.
wine_ready() {
  local l p wine=("$TREE/scripts/windows-wine.sh")
  for l in C.UTF-8 cs_CZ.UTF-8; do
    p=$(LC_ALL=$l "${wine[@]}" --wine-prefix </dev/null 2>/dev/null) || die "no Wine prefix could be made under $l"
    # A server an earlier program started ends a few seconds after it; one
    # that stays longer is another run's, kept as this one keeps its own.
    if ! LC_ALL=$l "${wine[@]}" --keep-server=300 </dev/null >/dev/null 2>&1; then
      WINEPREFIX=$p timeout 10 "$(dirname "$WINE_BIN")/wineserver" -w </dev/null >/dev/null 2>&1 || true
      LC_ALL=$l "${wine[@]}" --keep-server=300 </dev/null >/dev/null 2>&1 ||
        log "a Wine server of another run serves $p; the suite's programs use it"
    fi
    if ! LC_ALL=$l KLADOMER_MINGW_PREFIX=$PREFIX timeout 300 "${wine[@]}" cmd /c exit 0 </dev/null >/dev/null 2>&1; then
      log "Wine did not answer under $l ($p): its server ended, once more"
      LC_ALL=$l timeout 60 "${wine[@]}" --end-server </dev/null >/dev/null 2>&1 || true
      LC_ALL=$l "${wine[@]}" --keep-server=300 </dev/null >/dev/null 2>&1 || true
      LC_ALL=$l KLADOMER_MINGW_PREFIX=$PREFIX timeout 300 "${wine[@]}" cmd /c exit 0 </dev/null >/dev/null 2>&1 ||
        die "Wine does not start programs under $l (prefix $p)"
    fi
  done
}

# The suite under Wine: everything ctest knows in the Windows tree, the
# tests that cannot run on Windows skipping themselves with the reason.
# ctest's output goes to LOG too (build-windows/ctest.log) as it comes; a
# run that ends without ctest's summary says so, with how many tests it
# reported of how many and the room left on the disk, and fails.  Each test
# may take KLADOMER_WINDOWS_TEST_TIMEOUT seconds (default 900: on two cores
# the longest, the polygon files, takes about 400).
windows_test() {
  local log=$1; shift
  [ -f "$BUILD/CTestTestfile.cmake" ] || die "the Windows tree is not built: $0 app"
  need_room "$ROOM_TEST" "the Windows suite" "$BUILD"
  need_room "$ROOM_TEST" "the Windows suite's scratch files" "${TMPDIR:-/tmp}"
  wine_ready
  local expected status=0 reported
  expected=$(cd "$BUILD" && ctest -N "$@" | awk '/^Total Tests:/ { print $3 }')
  # A test that fails is run once more: under load Wine now and then ends a
  # program in a few hundredths of a second, before it has printed a thing
  # (seen on two cores, one test in a run, a different one each time, each
  # passing when run again).  A test that fails twice fails the suite; one
  # that passed only on its second run is named in the summary.
  (cd "$BUILD" && nice ctest -j"$JOBS" --output-on-failure --repeat until-pass:2 \
       --timeout "${KLADOMER_WINDOWS_TEST_TIMEOUT:-900}" "$@") 2>&1 |
    tee "$log" || status=$?
  if ! grep -qE '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log"; then
    reported=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log" || true)
    printf 'windows: the suite ended part way: %s of %s tests reported, no summary (status %s); %s MiB free in %s, %s MiB in %s\n' \
      "$reported" "${expected:-?}" "$status" "$(free_mib "$BUILD")" "$BUILD" "$(free_mib "${TMPDIR:-/tmp}")" "${TMPDIR:-/tmp}" |
      tee -a "$log" >&2
    return 1
  fi
  return "$status"
}

if [ -f "$TREE/scripts/windows-package.sh" ]; then
  # shellcheck source=windows-package.sh
  . "$TREE/scripts/windows-package.sh"
fi

action=${1:-all}
case $action in
  prefix) versions; echo "$PREFIX" ;;
  check)
    versions
    if stamp gtest && stamp gdal && stamp qt; then echo "windows: prefix $PREFIX present"; exit 0
    else echo "windows: no Windows prefix ($PREFIX); the Windows suite is skipped (scripts/kladomer.sh windows builds it)"; exit 1; fi ;;
  deps) versions; deps ;;
  app) versions; app ;;
  package) versions; need_prefix; package ;;
  test) versions; need_prefix; shift; windows_test "$BUILD/ctest.log" "$@" ;;
  suite)
    versions
    if [ "${KLADOMER_WINDOWS_SUITE:-1}" = 0 ]; then
      echo "== build-windows: left out (KLADOMER_WINDOWS_SUITE=0)"
      exit 0
    fi
    if ! { stamp qt && stamp sqlite && stamp expat && stamp proj && stamp gdal && stamp gtest; }; then
      echo "== build-windows: skipped, no Windows prefix ($PREFIX); scripts/kladomer.sh windows builds it"
      exit 0
    fi
    echo "== build-windows: the suite cross-built for Windows, under Wine"
    mkdir -p "$BUILD"
    rm -f "$BUILD/ctest.log"
    (app) >"$BUILD.log" 2>&1 || { tail -n 30 "$BUILD.log"; rm -f "$BUILD.log"; die "the Windows build failed"; }
    rm -f "$BUILD.log"
    windows_test "$BUILD/ctest.log" >/dev/null ;;
  all) versions; deps; app; package ;;
  *) die "unknown action $action (deps, app, package, all, test, suite, prefix, check)" ;;
esac
