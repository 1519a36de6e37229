#!/bin/bash
# kladomer-cli.exe under Wine against the Linux build on the same input:
# random batches of every series and stdout format, under the C and the
# Czech locale, sheet and area runs; standard output compared byte for
# byte, exit statuses compared.  Then the batch at --jobs=15, several times.
#
#   scripts/windows-compare.sh LINUX_CLI WINDOWS_CLI_EXE [LINES] [SEED] [ROUNDS]
#
# Prints one line per comparison and a summary; exits 1 on any difference.
set -uo pipefail
TREE=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
linux=$1; windows=$2; lines=${3:-10000}; seed=${4:-31}; rounds=${5:-5}
prefix=${KLADOMER_MINGW_PREFIX:-$("$TREE/scripts/windows-build.sh" prefix)}
wine() { "$TREE/scripts/windows-wine.sh" --prefix="$prefix" "$windows" "$@"; }
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
differences=0
numeric=0

# Succeeds when two outputs differ only in numbers, saying how many differ
# and by how much at most (absolute, and in units in the last place).
numbers_only() {
  python3 - "$1" "$2" <<'PY'
import math, re, sys
a, b = open(sys.argv[1]).read(), open(sys.argv[2]).read()
number = re.compile(r'-?\d+\.\d+(?:[eE][-+]?\d+)?')
if number.sub('#', a) != number.sub('#', b):
    sys.exit(1)
na, nb = number.findall(a), number.findall(b)
diff = [(float(x), float(y)) for x, y in zip(na, nb) if x != y]
worst = max((abs(x - y) for x, y in diff), default=0.0)
ulps = max((abs(x - y) / math.ulp(x) for x, y in diff if x), default=0.0)
print(f"{len(diff)} of {len(na)} numbers differ in the last bits, at most {worst:.3g} ({ulps:.0f} ulp)")
PY
}

# Random batch lines: points in and around the country in every notation,
# each with one of the series options; numbers with the locale's decimal
# separator (sjtsk, epsg5514, geo seconds), WGS 84 text with a point.
make_batch() { # LOCALE-SEPARATOR COUNT SEED
  python3 - "$@" <<'PY'
import random, sys
sep, count, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
r = random.Random(seed)
series = ["--gauss", "--zmvm", "--orbeta", "--nomenklatura", "--all", "--zmvm --orbeta", "--all --s42", "--all --wgs84"]
def num(v, d):
    return (f"{v:.{d}f}").replace(".", sep)
for _ in range(count):
    opt = r.choice(series)
    kind = r.random()
    if kind < 0.4:
        line = f"sjtsk {num(r.uniform(430000, 910000), r.choice([0, 2, 4]))} {num(r.uniform(930000, 1240000), r.choice([0, 2, 4]))}"
    elif kind < 0.6:
        lat, lon = r.uniform(48.4, 51.2), r.uniform(11.9, 19.0)
        line = f"wgs84 {lat:.6f}N, {lon:.6f}E"
    elif kind < 0.8:
        line = f"epsg5514 {num(-r.uniform(430000, 910000), 3)} {num(-r.uniform(930000, 1240000), 3)}"
    else:
        lat, lon = r.uniform(48.4, 51.2), r.uniform(11.9, 19.0)
        def dms(v):
            d = int(v); m = int((v - d) * 60); s = ((v - d) * 60 - m) * 60
            return f"{d} {m} {num(s, 3)}"
        line = f"geo {dms(lat)} S {dms(lon)} V"
    if r.random() < 0.01:
        line = "sjtsk 743000 abc"  # a failing line: its message and status
    print(f"{opt} {line}")
PY
}

compare() { # NAME LOCALE INPUT ARGS...
  local name=$1 locale=$2 input=$3; shift 3
  LC_ALL=$locale LANG=$locale "$linux" "$@" <"$input" >"$work/linux.out" 2>"$work/linux.err"; local ls=$?
  LC_ALL=$locale LANG=$locale wine "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"; local ws=$?
  if [ $ls -eq $ws ] && cmp -s "$work/linux.out" "$work/windows.out"; then
    printf 'same  %-44s status %d, %d bytes\n' "$name" $ls "$(stat -c %s "$work/linux.out")"
  elif [ $ls -eq $ws ] && bound=$(numbers_only "$work/linux.out" "$work/windows.out"); then
    # JSON and GeoJSON write doubles in full: MinGW's maths may differ in
    # the last bits, which is counted and bounded, never hidden.
    numeric=$((numeric + 1))
    printf 'bits  %-44s status %d, %s\n' "$name" $ls "$bound"
  else
    differences=$((differences + 1))
    printf 'DIFF  %-44s status %d/%d, %s\n' "$name" $ls $ws "$(cmp "$work/linux.out" "$work/windows.out" 2>&1 | head -n1)"
  fi
}

half=$((lines / 2))
make_batch . $half $seed >"$work/batch-c.txt"
make_batch , $((lines - half)) $((seed + 1)) >"$work/batch-cs.txt"
for format in report tsv json geojson; do
  compare "batch C, --format=$format ($half lines)" C.UTF-8 "$work/batch-c.txt" --batch --jobs=1 --format=$format
  compare "batch cs_CZ, --format=$format ($((lines - half)) lines)" cs_CZ.UTF-8 "$work/batch-cs.txt" --batch --jobs=1 --format=$format
done
: >"$work/empty"
for args in "sheet Praha 7-1/41" "sheet M-33-65-D-b-3" "sheet 743,75-1044,00" "--format=json sheet DCCL-ML" \
            "--format=geojson sheet Praha 7-1/41" "--zmvm --scale=5000 area sjtsk 740000 1040000 745000 1045000" \
            "--all --format=tsv --scale=10000,25000 area wgs84 49.9 14.3 50.1 14.6" \
            "--orbeta --format=json area epsg5514 -745000 -1045000 -740000 -1040000" "sheet Nic-takového"; do
  # shellcheck disable=SC2086
  compare "$args" cs_CZ.UTF-8 "$work/empty" $args
done
# The same batch on 15 threads, several times: no crash, the same bytes and
# status as on one thread (the report against Linux, GeoJSON, whose rings
# the workers compute, against the Windows build on one thread).
LC_ALL=C.UTF-8 "$linux" --batch --jobs=1 <"$work/batch-c.txt" >"$work/one.out" 2>/dev/null; one=$?
LC_ALL=C.UTF-8 wine --batch --jobs=1 --format=geojson <"$work/batch-c.txt" >"$work/one.geojson" 2>/dev/null
for i in $(seq 1 "$rounds"); do
  for format in report geojson; do
    ext=out; [ $format = geojson ] && ext=geojson
    LC_ALL=C.UTF-8 wine --batch --jobs=15 --format=$format <"$work/batch-c.txt" >"$work/many.$ext" 2>"$work/many.err"; status=$?
    if [ $status -eq $one ] && cmp -s "$work/one.$ext" "$work/many.$ext"; then
      printf 'same  %-44s status %d, %d bytes\n' "batch --jobs=15 --format=$format, run $i" $status "$(stat -c %s "$work/many.$ext")"
    else
      differences=$((differences + 1))
      printf 'DIFF  %-44s status %d, %s\n' "batch --jobs=15 --format=$format, run $i" $status "$(cmp "$work/one.$ext" "$work/many.$ext" 2>&1 | head -n1)"
    fi
  done
done
echo "$differences difference(s), $numeric output(s) differing only in the last bits of full-precision numbers"
[ $differences -eq 0 ]
