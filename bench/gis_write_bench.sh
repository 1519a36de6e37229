#!/bin/sh
# Writing GIS files, side by side in one run, on one thread, for `--batch`
# of the three series with frames (`--gauss --zmvm --orbeta`: FlatGeobuf,
# the copy's source, refuses the nomenclature's sheets, which have no frame)
# over POINTS neighbouring points (default 2 000, in a district of 15 km by
# 15 km): kladomer-cli writing a GeoPackage, and GDAL's own
# ogr2ogr copying the same features from a FlatGeobuf file into a
# GeoPackage (GDAL's writing, the limit of what a writer can reach).  The
# records alone (--format=tsv, no geometry) are timed too, so that the
# cost of the geometry and the writing shows apart from the computation.
#   bench/gis_write_bench.sh build-test/src/cli/kladomer-cli [POINTS]
set -eu

cli=$1
points=${2:-2000}
series="--gauss --zmvm --orbeta"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

awk -v n="$points" 'BEGIN {
    srand(21)
    for (i = 0; i < n; i++)
        printf "sjtsk %.3f %.3f\n", 735000 + rand() * 15000, 1035000 + rand() * 15000
}' > "$scratch/points.txt"

seconds() { # command...: wall seconds of the best of three runs
    best=""
    for run in 1 2 3; do
        start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s.%N)
        t=$(awk -v a="$end" -v b="$start" 'BEGIN { printf "%.3f", a - b }')
        if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
    done
    echo "$best"
}

records=$(seconds sh -c "'$cli' $series --batch --jobs=1 --format=tsv < '$scratch/points.txt'")
gpkg=$(seconds sh -c "rm -f '$scratch/out.gpkg'; '$cli' $series --batch --jobs=1 -o '$scratch/out.gpkg' < '$scratch/points.txt'")
# shellcheck disable=SC2086
"$cli" $series --batch --jobs=1 -o "$scratch/copy.fgb" < "$scratch/points.txt"
copy=$(seconds sh -c "rm -f '$scratch/copy.gpkg'; ogr2ogr -f GPKG '$scratch/copy.gpkg' '$scratch/copy.fgb'")
features=$(ogrinfo -ro -so "$scratch/copy.fgb" sheets | sed -n 's/^Feature Count: //p')

echo "points: $points, sheet features with a frame: $features"
echo "records only (tsv):           $records s"
echo "kladomer-cli -o out.gpkg:     $gpkg s"
echo "ogr2ogr -f GPKG from .fgb:    $copy s"
# Arithmetic of the timings in awk (the shell has integers only).
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
echo "geometry and writing:         $(calc %.3f "$gpkg - $records") s, $(calc %d "($gpkg - $records) * 1000000 / $points") µs a point"
echo "writing against ogr2ogr:      $(calc %.2f "($gpkg - $records) / $copy") (the geometry included)"
