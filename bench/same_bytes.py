#!/usr/bin/env python3
"""Two builds of kladomer-cli over the same large batches, byte for byte.

Where bench/cli_compare.py draws a few hundred varied command lines, this
runs the two builds over one large batch of points (by default 100 000:
half S-JTSK points of the territory, half geographic points of the whole
globe, and half of each exactly on sheet lines of some scale) in every
standard-output format and into a GIS file, then over `sheet` lines made
of the designations the older build wrote and over `area` rectangles.  For
each run it compares the SHA-256 of standard output and of standard error,
the exit status, and the SHA-256 of every file the run wrote (the CSV GIS
file set; GeoPackage files hold a creation time and are left to
cli_compare.py, which compares them by their features).  A restructure
must leave every one of them as it was.

    bench/same_bytes.py OLD_CLI NEW_CLI [--points N] [--seed S] [--jobs J] [--keep DIR]

Prints one line per run (lines, bytes, same or differ) and exits 1 when any
run differs.
"""

import argparse
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Sheet heights of the graticule series in seconds of latitude, from the
# 1:1 000 000 sheet down; their widths are 1.5 times as much.
LAT_STEPS = [14400, 7200, 2400, 1200, 600, 300, 150, 75, 37.5, 25, 12.5]
# Sheet lines of the S-JTSK series in metres.
PLANE_STEPS = [50000, 25000, 12500, 10000, 6250, 5000, 2500, 2000, 1250, 1000, 500, 250, 125, 100]


def dms(value):
    """Whole degrees, minutes and seconds of a non-negative angle in seconds."""
    degrees, rest = divmod(value, 3600)
    minutes, seconds = divmod(rest, 60)
    return f"{int(degrees)} {int(minutes)} {seconds:.4f}".rstrip("0").rstrip(".")


def sjtsk_line(rng, on_line):
    if on_line:
        step = rng.choice(PLANE_STEPS)
        y = int(rng.uniform(430000, 900000) // step * step)
        x = int(rng.uniform(935000, 1220000) // step * step)
        return f"sjtsk {y} {x}"
    return f"sjtsk {rng.uniform(430000, 900000):.3f} {rng.uniform(935000, 1220000):.3f}"


def geo_line(rng, on_line):
    lat = rng.uniform(0, 84 * 3600)
    lon = rng.uniform(0, 180 * 3600)
    if on_line:
        step = rng.choice(LAT_STEPS)
        lat = lat // step * step
        lon = lon // (1.5 * step) * (1.5 * step)
    ns = rng.choice(["S", "J"])
    ew = rng.choice(["V", "Z"])
    return f"geo {dms(lat)} {ns} {dms(lon)} {ew}"


def points(rng, count):
    lines = []
    for i in range(count):
        on_line = (i // 2) % 2 == 0
        lines.append(sjtsk_line(rng, on_line) if i % 2 == 0 else geo_line(rng, on_line))
    return lines


def area_lines(rng, count):
    lines = []
    for _ in range(count):
        y, x = rng.uniform(450000, 880000), rng.uniform(950000, 1200000)
        w, h = rng.choice([300, 2000, 6000]), rng.choice([300, 2000, 6000])
        series = rng.choice(["--zmvm", "--orbeta", "--nomenklatura", "--gauss", "--all"])
        lines.append(f"area {series} sjtsk {y:.0f} {x:.0f} {y + w:.0f} {x + h:.0f}")
    return lines


def run(cli, args, stdin_path, workdir):
    """Runs one build; returns exit status, stdout/stderr digests and sizes, file digests."""
    os.makedirs(workdir, exist_ok=True)
    out, err = hashlib.sha256(), hashlib.sha256()
    with open(stdin_path, "rb") as stdin, tempfile.TemporaryFile() as errfile:
        proc = subprocess.Popen([cli] + args, stdin=stdin, stdout=subprocess.PIPE, stderr=errfile,
                                cwd=workdir, env=dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8"))
        size = 0
        for block in iter(lambda: proc.stdout.read(1 << 20), b""):
            out.update(block)
            size += len(block)
        status = proc.wait()
        errfile.seek(0)
        err_bytes = errfile.read()
        err.update(err_bytes)
    files = {}
    for name in sorted(os.listdir(workdir)):
        with open(os.path.join(workdir, name), "rb") as f:
            digest = hashlib.sha256()
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
            files[name] = digest.hexdigest()
    shutil.rmtree(workdir)
    return status, out.hexdigest(), size, err.hexdigest(), len(err_bytes), files


def first_names(tsv_cli, points_path, limit, workdir):
    """Sheet designations of the first points, as the older build's TSV names them."""
    with open(points_path, "rb") as stdin:
        text = subprocess.run([tsv_cli, "--batch", "--all", "--format=tsv"], stdin=stdin,
                              capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"),
                              cwd=workdir).stdout.decode("utf-8")
    rows = [line.split("\t") for line in text.splitlines()]
    header = rows[0] if rows else []
    column = header.index("sheet") if "sheet" in header else None
    names, seen = [], set()
    for row in rows[1:]:
        if column is None or column >= len(row):
            continue
        name = row[column]
        if name and name not in seen:
            seen.add(name)
            names.append(name)
        if len(names) >= limit:
            break
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--points", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=29)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--keep", help="folder for the input files, kept afterwards")
    args = parser.parse_args()
    args.old, args.new = os.path.abspath(args.old), os.path.abspath(args.new)

    base = args.keep or tempfile.mkdtemp(prefix="same-bytes-")
    os.makedirs(base, exist_ok=True)
    rng = random.Random(args.seed)
    points_path = os.path.join(base, "points.txt")
    with open(points_path, "w") as f:
        f.write("\n".join(points(rng, args.points)) + "\n")
    names = first_names(args.old, points_path, 5000, base)
    sheets_path = os.path.join(base, "sheets.txt")
    with open(sheets_path, "w") as f:
        f.write("\n".join("sheet " + name for name in names) + "\n")
    areas_path = os.path.join(base, "areas.txt")
    with open(areas_path, "w") as f:
        f.write("\n".join(area_lines(rng, 600)) + "\n")

    batch = ["--batch", f"--jobs={args.jobs}"]
    runs = []
    for fmt in ["report", "tsv", "json", "geojson"]:
        runs.append((f"points --all {fmt}", batch + ["--all", f"--format={fmt}"], points_path))
    runs.append(("points --all --wgs84 --s42 --ferro report",
                 batch + ["--all", "--wgs84", "--s42", "--ferro"], points_path))
    runs.append(("points --all -o sheets.csv", batch + ["--all", "-o", "sheets.csv"], points_path))
    for fmt in ["report", "tsv", "json", "geojson"]:
        runs.append((f"sheet {fmt}", batch + [f"--format={fmt}"], sheets_path))
        runs.append((f"area {fmt}", batch + [f"--format={fmt}"], areas_path))

    differ = 0
    for title, words, stdin_path in runs:
        old = run(args.old, words, stdin_path, os.path.join(base, "old"))
        new = run(args.new, words, stdin_path, os.path.join(base, "new"))
        same = old == new
        differ += not same
        lines = sum(1 for _ in open(stdin_path))
        print(f"{'same  ' if same else 'DIFFER'} {title}: {lines} lines, exit {old[0]}/{new[0]}, "
              f"stdout {old[2]}/{new[2]} bytes, stderr {old[4]}/{new[4]} bytes, files {len(old[5])}/{len(new[5])}",
              flush=True)
    print(f"{len(runs) - differ} of {len(runs)} runs the same, {len(names)} sheet names, seed {args.seed}")
    if not args.keep:
        shutil.rmtree(base)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
