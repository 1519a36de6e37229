#!/bin/bash
# Ctrl+C while the Windows build writes a GeoPackage, under Wine (which
# hands a SIGINT of the Linux side to the program as the console's Ctrl+C
# event): the program ends with 130, as on Linux, and the parts it was
# writing go, though GDAL and SQLite hold them open (on Windows a file the C
# library opened cannot be removed while it is open).
#   windows_interrupt_test.sh WORK WINE-COMMAND... -- PROGRAM.exe
set -u
work=$1; shift
wine=()
while [ "$1" != -- ]; do wine+=("$1"); shift; done
shift
cli=$1
# The program is started itself, not through a command interpreter (which
# windows-wine.sh uses when QT_ variables are set), so that it gets the signal.
unset $(compgen -e | grep "^QT_") 2>/dev/null

rm -rf "$work"
mkdir -p "$work/out"
trap 'rm -rf "$work"' EXIT
# Enough points that the file is still being written when Ctrl+C comes.
awk 'BEGIN { for (i = 0; i < 1500000; i++) printf "sjtsk %d %d\n", 700000 + i % 50000, 1000000 + (i * 7) % 100000 }' \
  >"$work/points.txt"

failures=0
for round in 1 2 3; do
  rm -rf "$work/out"/* "$work/out"/.[!.]* 2>/dev/null
  (cd "$work/out" && exec "${wine[@]}" "$cli" --batch --jobs=2 -o x.gpkg <"$work/points.txt" >/dev/null 2>"$work/err") &
  program=$!
  for _ in $(seq 1 300); do
    compgen -G "$work/out/.x.gpkg.part*" >/dev/null && break
    sleep 0.1
  done
  if ! compgen -G "$work/out/.x.gpkg.part*" >/dev/null; then
    echo "round $round: no part appeared"; kill "$program" 2>/dev/null; wait "$program"; failures=$((failures + 1)); continue
  fi
  kill -INT "$program"
  wait "$program"
  status=$?
  left=$(ls -A "$work/out" | tr '\n' ' ')
  echo "round $round: status $status, left: '${left}'"
  [ "$status" = 130 ] || { echo "  expected status 130"; failures=$((failures + 1)); }
  [ -z "$left" ] || { echo "  expected nothing left"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
