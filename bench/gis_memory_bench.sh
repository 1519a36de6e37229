#!/bin/sh
# Peak memory of writing large GIS files: the memory of kladomer-cli -o is
# to stay bounded by the work in flight, not grow with the file.  For DXF,
# KML, GPKG and GeoJSON each:
#   batch   a 20 000-line --all batch of points across the territory;
#   area    every 1:500 sheet of the territory (about 1.3 million sheets),
#           as one command;
#   line    the same area as a line of --batch;
# and --unique over 100 000 points (GPKG).  Each case is run twice: once to
# measure its peak resident memory (GNU time's maximum RSS) and its time,
# once under an address-space limit of 1 GiB (ulimit -v 1048576), which it
# must pass.
#   bench/gis_memory_bench.sh build-test/src/cli/kladomer-cli [SCRATCH_DIR]
# The scratch folder takes some 2 GB of files at a time.
set -eu

cli=$(realpath "$1")
scratch=${2:-$(mktemp -d)}
mkdir -p "$scratch"
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT
cd "$scratch"

awk -v n=20000 'BEGIN {
    srand(26)
    for (i = 0; i < n; i++)
        printf "sjtsk %.2f %.2f\n", 430000 + rand() * 470000, 935000 + rand() * 290000
}' > points20k.txt
awk -v n=100000 'BEGIN {
    srand(27)
    for (i = 0; i < n; i++)
        printf "sjtsk %.2f %.2f\n", 430000 + rand() * 470000, 935000 + rand() * 290000
}' > points100k.txt
area="--zmvm --scale=500 area sjtsk 400000 900000 950000 1250000"
echo "$area" > arealine.txt

printf '%-8s %-8s %9s %10s %10s %s\n' case driver seconds "peak MB" "file MB" "under ulimit -v 1 GiB"
measure() { # name driver extension command-args (stdin from $input)
    name=$1 driver=$2 extension=$3
    shift 3
    out=out.$extension
    rm -f out*
    status=0
    /usr/bin/time -f '%e %M' -o time.txt "$cli" -o "$out" "$@" < "$input" > /dev/null 2> err.txt || status=$?
    # GNU time puts "Command exited with non-zero status N" first.
    read -r seconds peak <<EOF
$(tail -1 time.txt)
EOF
    size=$(du -cm out* 2>/dev/null | tail -1 | cut -f1)
    rm -f out*
    limited=0
    (ulimit -v 1048576 && exec "$cli" -o "$out" "$@" < "$input" > /dev/null 2> err-limited.txt) || limited=$?
    rm -f out*
    verdict="passes"
    [ "$limited" -eq 0 ] || verdict="FAILS ($limited: $(head -c 200 err-limited.txt))"
    [ "$status" -eq 0 ] || verdict="$verdict; unlimited run FAILS ($status: $(head -c 200 err.txt))"
    printf '%-8s %-8s %9s %10d %10s %s\n' "$name" "$driver" "$seconds" "$((peak / 1024))" "$size" "$verdict"
}

for pair in DXF:dxf KML:kml GPKG:gpkg GeoJSON:geojson; do
    driver=${pair%%:*} extension=${pair#*:}
    input=points20k.txt
    measure batch "$driver" "$extension" --all --batch
    input=/dev/null
    # shellcheck disable=SC2086
    measure area "$driver" "$extension" $area
    input=arealine.txt
    measure line "$driver" "$extension" --batch
done
input=points100k.txt
measure unique GPKG gpkg --all --batch --unique
