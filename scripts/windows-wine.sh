#!/bin/bash
# Runs a program of the Windows build under Wine: the test programs (CMake's
# CMAKE_CROSSCOMPILING_EMULATOR, see cmake/mingw-w64-x86_64.cmake) and the
# checks of scripts/windows-build.sh.
#
#   scripts/windows-wine.sh [--prefix=DIR] PROGRAM.exe [ARGS...]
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

# One Wine prefix per language of the locale: Wine keeps the regional
# settings in the prefix, and programs under the C and the Czech locale run
# side by side in the suite.
lang=${LC_ALL:-${LANG:-C}}; lang=${lang%%.*}; lang=${lang%%_*}
case $lang in C|POSIX|en|"") lang=c ;; esac
export WINEPREFIX=${KLADOMER_WINEPREFIX:-$HOME/.cache/kladomer/wine-$lang}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialogs, no desktop integration.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
if [ ! -d "$WINEPREFIX" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$WINE" wineboot --init >/dev/null 2>&1 || true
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
  trap 'rm -f "$script"' EXIT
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
  "$WINE" cmd /c "$(winpath "$script")"
  exit $?
fi
exec "$WINE" "$@"
