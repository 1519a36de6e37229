#!/bin/bash
# Runs a program of the Windows build under Wine: the test programs (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR, see cmake/mingw-w64-x86_64.cmake) and the
# checks of scripts/windows-build.sh.
#
#   scripts/windows-wine.sh [--prefix=DIR] PROGRAM.exe [ARGS...]
#   scripts/windows-wine.sh --wine-prefix     prints the Wine prefix
#   scripts/windows-wine.sh --keep-server=S   starts the prefix's Wine server
#                                             to stay S seconds after its last
#                                             program (the suite's programs
#                                             then do not each start one)
#   scripts/windows-wine.sh --end-server      ends the prefix's Wine server
#                                             (one that no longer answers)
#
# The DLLs of the Windows prefix (DIR, else $KLADOMER_MINGW_PREFIX) and of
# MinGW's runtime are found through WINEPATH, PROJ's and GDAL's data
# through their variables unless they are set already; Qt finds its plugins
# beside its own DLLs.  The
# Wine prefix is $KLADOMER_WINEPREFIX (default ~/.cache/kladomer/wine-<language
# of the locale>), made on the first run; the program's exit status is
# returned.
set -euo pipefail
prefix=${KLADOMER_MINGW_PREFIX:-}
case ${1:-} in --prefix=*) prefix=${1#--prefix=}; shift ;; esac
[ $# -ge 1 ] || { echo "usage: $0 [--prefix=DIR] PROGRAM.exe [ARGS...]" >&2; exit 2; }
WINE=${KLADOMER_WINE:-/usr/lib/wine/wine64}
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || true)
[ -n "$WINE" ] || { echo "windows-wine: wine64 is missing (apt-get install wine64)" >&2; exit 2; }
WINESERVER=$(dirname "$WINE")/wineserver
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo wineserver)

# One Wine prefix per language of the locale: Wine keeps the regional
# settings in the prefix, and programs under the C and the Czech locale run
# side by side in the suite.
lang=${LC_ALL:-${LANG:-C}}; lang=${lang%%.*}; lang=${lang%%_*}
case $lang in C|POSIX|en|"") lang=c ;; esac
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no desktop integration.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}

# PREFIX: made by wineboot once, by one program at a time (the tests start
# many at once); a prefix is whole once it holds the mark.
make_prefix() {
  local p=$1
  [ -f "$p/.kladomer-made" ] && return 0
  # A prefix made before the mark was (the suite made its prefixes before
  # any test ran).
  if [ -f "$p/system.reg" ] && [ -f "$p/.update-timestamp" ] && [ ! -e "$p.lock" ]; then
    touch "$p/.kladomer-made"; return 0
  fi
  mkdir -p "$(dirname "$p")"
  (
    flock 9
    if [ ! -f "$p/.kladomer-made" ]; then
      WINEPREFIX=$p "$WINE" wineboot --init >/dev/null 2>&1 || true
      WINEPREFIX=$p "$WINESERVER" -w 2>/dev/null || true
      [ -f "$p/system.reg" ] || { echo "windows-wine: wineboot made no Wine prefix in $p" >&2; exit 2; }
      touch "$p/.kladomer-made"
    fi
  ) 9>"$p.lock"
}

# The prefixes are the user's, in the home the passwords file names: a test
# that gives itself a home of its own (the window tests, so that their
# settings, which Windows keeps in the registry, are theirs alone) gets a
# prefix of its own there, a copy of the shared one whose files are hard
# links (a prefix is 0.7 GB, and such homes are made afresh on every run),
# but whose registry is copied (Wine rewrites it in place) and whose Temp
# folder starts empty.
home=${KLADOMER_WINE_HOME:-$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f6)}
home=${home:-$HOME}
shared=$home/.cache/kladomer/wine-$lang
if [ -n "${KLADOMER_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$KLADOMER_WINEPREFIX
  make_prefix "$WINEPREFIX"
else
  own=${HOME:-$home}/.cache/kladomer/wine-$lang
  make_prefix "$shared"
  if [ "$(realpath -m "$own")" != "$(realpath -m "$shared")" ] && [ ! -f "$own/.kladomer-made" ]; then
    mkdir -p "$(dirname "$own")"
    (
      flock 9
      if [ ! -f "$own/.kladomer-made" ]; then
        rm -rf "$own.new"
        if cp -al "$shared" "$own.new" 2>/dev/null; then
          for r in "$own.new"/*.reg; do cp --remove-destination "$shared/${r##*/}" "$r"; done
          find "$own.new/drive_c/users" -mindepth 2 -maxdepth 2 -name Temp -type d \
            -exec sh -c 'rm -rf "$1" && mkdir "$1"' sh {} \;
          rm -rf "$own" && mv "$own.new" "$own"
        else
          # Another file system: a prefix of its own, made by wineboot.
          rm -rf "$own.new"
        fi
      fi
    ) 9>"$own.lock"
    make_prefix "$own"
  fi
  export WINEPREFIX=$own
fi

case $1 in
  --wine-prefix) echo "$WINEPREFIX"; exit 0 ;;
  --keep-server=*) exec "$WINESERVER" -p"${1#--keep-server=}" ;;
  --end-server) exec "$WINESERVER" -k ;;
esac

# What is undone when the program has ended.
cleanup=()
on_exit() { local c; for c in "${cleanup[@]}"; do eval "$c"; done; }
trap on_exit EXIT

# A full drive for the tests of saving onto a full disk
# (src/document/test_fulldisk_windows.h): with KLADOMER_TEST_FULL_DRIVE_SIZE
# set, in a Wine prefix of the test's own and as root, a tmpfs of that size
# is drive F: while the program runs, named to it in KLADOMER_TEST_FULL_DRIVE.
if [ -n "${KLADOMER_TEST_FULL_DRIVE_SIZE:-}" ] && [ "$WINEPREFIX" != "$shared" ] && [ "$(id -u)" = 0 ]; then
  full_drive=$(mktemp -d "${TMPDIR:-/tmp}/kladomer-full-drive.XXXXXX")
  if mount -t tmpfs -o size="$KLADOMER_TEST_FULL_DRIVE_SIZE" tmpfs "$full_drive" 2>/dev/null; then
    ln -sfn "$full_drive" "$WINEPREFIX/dosdevices/f:"
    export KLADOMER_TEST_FULL_DRIVE='F:\'
    cleanup+=('rm -f "$WINEPREFIX/dosdevices/f:"; umount -l "$full_drive"; rmdir "$full_drive"')
  else
    rmdir "$full_drive"
  fi
fi

winpath() { printf 'Z:%s' "${1//\//\\}"; }
runtime=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
dirs=()
[ -n "$prefix" ] && dirs+=("$(winpath "$prefix/bin")")
for d in "${runtime[@]}"; do [ -d "$d" ] && dirs+=("$(winpath "$d")"); done
WINEPATH=$(IFS=';'; echo "${dirs[*]}")${WINEPATH:+;$WINEPATH}
export WINEPATH
if [ -n "$prefix" ]; then
  export PROJ_DATA=${PROJ_DATA:-$(winpath "$prefix/share/proj")}
  export GDAL_DATA=${GDAL_DATA:-$(winpath "$prefix/share/gdal")}
fi
# Linux paths among the data folders (build-tree folders of the tests) as
# Windows sees them.
for v in PROJ_DATA PROJ_LIB GDAL_DATA; do
  val=${!v:-}
  if [ -n "$val" ] && [ "${val#/}" != "$val" ]; then export "$v=$(winpath "$val")"; fi
done
# Wine reads the arguments in the charset of the Unix locale: under C or
# POSIX a Czech letter or a degree sign would not reach the program whole.
for v in LC_ALL LANG; do
  case ${!v:-} in C|POSIX) export "$v=C.UTF-8" ;; esac
done
# Wine passes no variable named QT_... to the program: those set here (the
# platform, scale and screen of the window tests) are set again inside,
# by the command interpreter that starts the program from a script (whose
# lines it reads in the console's code page: arguments beyond ASCII are
# best kept from this path).  Qt's offscreen
# platform on Windows needs a folder of fonts.
qt_vars=$(compgen -e | grep '^QT_' || true)
if [ -n "$qt_vars" ]; then
  case ${QT_QPA_PLATFORM:-} in
    offscreen*) [ -n "${QT_QPA_FONTDIR:-}" ] || { QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu; qt_vars+=$'\nQT_QPA_FONTDIR'; } ;;
  esac
  script=$(mktemp --suffix=.cmd)
  cleanup+=('rm -f "$script"')
  {
    echo "@echo off"
    echo "chcp 65001 >nul"
    while read -r v; do
      val=${!v}
      [ "$v" = QT_QPA_FONTDIR ] && [ "${val#/}" != "$val" ] && val=$(winpath "$val")
      echo "set \"$v=$val\""
    done <<<"$qt_vars"
    program=$(realpath -m "$1"); shift
    line="\"$(winpath "$program")\""
    for a in "$@"; do line+=" \"$a\""; done
    echo "$line"
    echo "exit /b %errorlevel%"
  } | sed 's/$/\r/' >"$script"
  # The first window program of a Wine session makes Wine start its desktop
  # process (explorer.exe /desktop), which keeps that program's standard
  # output and error open for as long as it runs: whoever reads them (ctest)
  # would wait for the end of a test that has ended.  The program writes
  # into files, shown once it has ended.
  out=$(mktemp) err=$(mktemp)
  cleanup+=('rm -f "$out" "$err"')
  status=0
  "$WINE" cmd /c "$(winpath "$script")" >"$out" 2>"$err" || status=$?
  cat "$out"
  cat "$err" >&2
  exit $status
fi
[ ${#cleanup[@]} -eq 0 ] && exec "$WINE" "$@"
status=0
"$WINE" "$@" || status=$?
exit $status
