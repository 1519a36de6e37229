#!/bin/sh
# The batch of kladomer-cli on one thread and on every processor, side by
# side in one run: wall time, peak memory (GNU time's maximum resident set)
# and the speed-up, for `--batch --all` over POINTS random points (default
# 1 000 000: S-JTSK points and geographic ones, inside and outside the
# territory).  The timed runs write to /dev/null; the outputs of the first
# 100 000 points on one thread and on all are compared by checksum.
#   bench/cli_batch_jobs.sh build-test/src/cli/kladomer-cli [POINTS]
set -eu

cli=$1
points=${2:-1000000}
jobs=$(nproc)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Deterministic input: awk's generator with a fixed seed.
awk -v n="$points" 'BEGIN {
    srand(12)
    for (i = 0; i < n; i++) {
        r = rand()
        if (r < 0.6)
            printf "sjtsk %.3f %.3f\n", 430000 + rand() * 470000, 935000 + rand() * 285000
        else if (r < 0.95)
            printf "geo %d %d %.3f S %d %d %.3f V\n", 48 + int(rand() * 3), int(rand() * 60), rand() * 60,
                   12 + int(rand() * 6), int(rand() * 60), rand() * 60
        else
            printf "geo %d %d %.3f J %d %d %.3f Z\n", int(rand() * 80), int(rand() * 60), rand() * 60,
                   int(rand() * 179), int(rand() * 60), rand() * 60
    }
}' > "$scratch/points.txt"

run() {
    LC_ALL=C /usr/bin/time -f "%e %M" -o "$scratch/time.$1" \
        "$cli" --batch --all --jobs="$1" < "$scratch/points.txt" > /dev/null
    sum=$(head -n 100000 "$scratch/points.txt" | LC_ALL=C "$cli" --batch --all --jobs="$1" | sha256sum | cut -c1-16)
    read -r wall rss < "$scratch/time.$1"
    echo "$1 $wall $rss $sum"
}

echo "kladomer-cli --batch --all, $points points, $jobs processors"
one=$(run 1)
many=$(run "$jobs")
echo "$one" "$many" | awk '{
    printf "  --jobs=%-3s wall %7.2f s  peak memory %6.1f MB  output %s\n", $1, $2, $3 / 1024, $4
    printf "  --jobs=%-3s wall %7.2f s  peak memory %6.1f MB  output %s\n", $5, $6, $7 / 1024, $8
    printf "  speed-up %.2f (%.2f x processors); outputs %s\n", $2 / $6, $2 / $6 / $5, ($4 == $8 ? "identical" : "DIFFER")
}'
