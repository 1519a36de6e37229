#!/bin/bash
# The Windows build writing GIS files onto a full drive, under Wine: a small
# tmpfs, filled, is the drive F: of a Wine prefix of the test's own.  Each
# write must fail with the program's Czech message and the C library's
# words for a full disk, exit 1, keep the file that was there byte for
# byte, and leave nothing else on the drive.  Mounting needs root; without
# it the test says so and is skipped (status 77).
#   windows_full_drive_test.sh WORK WINE-COMMAND... -- PROGRAM.exe PROBE.exe
set -u
work=$1; shift
wine=()
while [ "$1" != -- ]; do wine+=("$1"); shift; done
shift
cli=$1 probe=$2

if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting the small file system of the full drive needs root"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/home" "$work/drive"
export HOME=$work/home
if ! mount -t tmpfs -o size=256k tmpfs "$work/drive"; then
  echo "skipped: a tmpfs cannot be mounted here"
  exit 77
fi
trap 'umount -l "$work/drive"; rm -rf "$work"' EXIT
prefix=$("${wine[@]}" --wine-prefix) || exit 1
ln -sfn "$work/drive" "$prefix/dosdevices/f:"
full=$("${wine[@]}" "$probe" ENOSPC) || { echo "the C library's words for a full disk not found"; exit 1; }

# 200 points of Bohemia, as --points reads them.
points=$work/points.geojson
{
  printf '{"type":"FeatureCollection","features":['
  for i in $(seq 100 299); do
    [ "$i" -gt 100 ] && printf ','
    printf '{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[14.%s,50.%s]}}' "$i" "$i"
  done
  echo ']}'
} >"$points"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Room left on the drive, in KiB: none, and some, so that the disk fills
# part way through a file.
for room in 0 48; do
  rm -f "$work/drive/filler"
  printf 'the file that was there\n' >"$work/drive/previous.gpkg"
  free=$(df -Pk "$work/drive" | awk 'NR == 2 { print $4 }')
  if [ $((free - room)) -gt 0 ]; then
    dd if=/dev/zero of="$work/drive/filler" bs=1k count=$((free - room)) 2>/dev/null
  fi
  # name on the drive | what the program is given
  while IFS='|' read -r target args; do
    [ -n "$target" ] || continue
    before=$(ls -A "$work/drive" | sort)
    # shellcheck disable=SC2086
    "${wine[@]}" "$cli" $args -o "F:\\$target" >"$work/out" 2>"$work/err"
    status=$?
    what="-o F:\\$target $args, $room KiB free"
    [ "$status" = 1 ] || fail "$what: exit status $status, expected 1"
    message=$(head -n 1 "$work/err" | tr -d '\r')
    # The file or layer that met the full disk, named, and why.
    case $message in
      "kladomer-cli: "*" F:\\${target%.*}"*" nelze "*": $full") ;;
      *) fail "$what: said '$message', expected the file, 'nelze' and ': $full'" ;;
    esac
    [ "$(ls -A "$work/drive" | sort)" = "$before" ] || fail "$what: left $(ls -A "$work/drive" | tr '\n' ' ')"
    [ "$(cat "$work/drive/previous.gpkg")" = "the file that was there" ] || fail "$what: the previous file changed"
    echo "$what: status $status, '$message'"
  done <<LIST
previous.gpkg|sjtsk 743000 1043000
previous.gpkg|--points=$(printf 'Z:%s' "${points//\//\\}")
p.geojson|--points=$(printf 'Z:%s' "${points//\//\\}")
k.kml|--points=$(printf 'Z:%s' "${points//\//\\}")
f.fgb|--points=$(printf 'Z:%s' "${points//\//\\}")
s.shp|--points=$(printf 'Z:%s' "${points//\//\\}")
LIST
done
rm -f "$prefix/dosdevices/f:"
[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"
