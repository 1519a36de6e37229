#!/usr/bin/env python3
"""Two builds of kladomer-cli side by side over the same command lines.

Runs an older and a newer kladomer-cli over a few hundred varied command
lines (points in every mode and every --format, sheet, area over rectangles
and small polygons, batches on one thread and on several, GIS files written
with --output, points read with --points, bad options) and compares what
each run leaves: standard output and standard error byte for byte, the exit
status, and the files it wrote (the text formats byte for byte, GeoPackage
and Shapefile by their features as ogrinfo lists them).  A restructure of
the command line must leave every one of them as it was.  After the drawn
cases come fixed ones: batches with an area line larger than one piece of
output, failing lines among good ones, and polygon files (a GeoPackage too)
wherever --polygon may stand or not.

    bench/cli_compare.py OLD_CLI NEW_CLI [--cases N] [--seed S] [--keep DIR]

Prints one line per differing case and a closing count; exits 1 when any
case differs.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

SERIES = ["--gauss", "--zmvm", "--orbeta", "--nomenklatura", "--all"]
FORMATS = [[], ["--format=report"], ["--format=tsv"], ["--format", "json"], ["--format=geojson"]]
FLAGS = ["--ferro", "--wgs84", "--s42"]


def series_options(rng):
    chosen = rng.sample(SERIES, rng.randint(0, 3))
    return chosen + rng.sample(FLAGS, rng.randint(0, 2))


def number(rng, lo, hi, comma):
    text = f"{rng.uniform(lo, hi):.{rng.choice([0, 1, 2, 3])}f}"
    return text.replace(".", ",") if comma else text


def on_line(rng, lo, hi, step):
    """A coordinate on a sheet line of a grid of `step`."""
    return str(int(rng.uniform(lo, hi) // step * step))


def point_words(rng, comma):
    mode = rng.choice(["sjtsk", "sjtsk", "geo", "geo", "wgs84", "epsg5514"])
    if mode == "sjtsk":
        if rng.random() < 0.3:
            return ["sjtsk", on_line(rng, 430000, 900000, 250), on_line(rng, 935000, 1220000, 250)]
        return ["sjtsk", number(rng, 420000, 910000, comma), number(rng, 925000, 1230000, comma)]
    if mode == "geo":
        inside = rng.random() < 0.7
        lat = rng.randint(48, 51) if inside else rng.randint(0, 89)
        lon = rng.randint(12, 18) if inside else rng.randint(0, 179)
        ns = "S" if inside or rng.random() < 0.5 else rng.choice(["J", "j", "N"])
        ew = "V" if inside or rng.random() < 0.5 else rng.choice(["Z", "z"])
        return ["geo", str(lat), str(rng.randint(0, 59)), number(rng, 0, 59.9, comma), ns,
                str(lon), str(rng.randint(0, 59)), number(rng, 0, 59.9, comma), ew]
    if mode == "wgs84":
        lat, lon = rng.uniform(48.5, 51.1), rng.uniform(12.0, 18.9)
        shape = rng.randint(0, 3)
        if shape == 0:
            return ["wgs84", f"{lat:.5f}N", f"{lon:.5f}E"]
        if shape == 1:
            return ["wgs84", f"{lat:.4f},", f"{lon:.4f}"]
        if shape == 2:
            return ["wgs84", f"{rng.uniform(-80, 80):.3f}", f"{rng.uniform(-179, 179):.3f}"]
        return ["wgs84", "50°5'15\"N", "14°25'17\"E"]
    e, n = -rng.uniform(430000, 900000), -rng.uniform(935000, 1220000)
    return ["epsg5514", f"{e:.2f}", f"{n:.2f}".replace(".", "," if comma and rng.random() < 0.5 else ".")]


SHEET_NAMES = [
    "Praha 7-1/41", "M-33-65-D-b-3", "743,75-1044,00", "DCCL-ML", "1425", "M-33", "M-33-XIX",
    "M-33-65", "M-33-65-D", "M-33-65-D-b", "N-33-144", "L-34-1-A", "Praha 7-1", "Praha 7",
    "Brno 4-9/10", "743-1044", "744,00-1046,00", "CMXXV-XC", "2411", "12-34-56", "M-34-1-A-a-1",
    "X-99", "", "nic", "M-33-200", "A-1", "J-33", "J-33-1", "Praha 9-9/99", "1,25-2,50",
]


def sheet_case(rng):
    name = rng.choice(SHEET_NAMES)
    words = ["sheet"] + name.split()
    return rng.choice(FORMATS) + words + (["--scale=1000"] if rng.random() < 0.05 else [])


def area_rectangle(rng):
    system = rng.choice(["sjtsk", "epsg5514", "wgs84"])
    if system == "sjtsk":
        y, x = rng.uniform(450000, 880000), rng.uniform(950000, 1200000)
        w, h = rng.choice([300, 2000, 12000, 40000]), rng.choice([300, 2000, 12000, 40000])
        return [system, f"{y:.0f}", f"{x:.0f}", f"{y + w:.0f}", f"{x + h:.0f}"]
    if system == "epsg5514":
        e, n = -rng.uniform(450000, 880000), -rng.uniform(950000, 1200000)
        return [system, f"{e - 3000:.1f}", f"{n - 2500:.1f}", f"{e:.1f}", f"{n:.1f}"]
    lat, lon = rng.uniform(48.6, 50.9), rng.uniform(12.2, 18.5)
    d = rng.choice([0.01, 0.05, 0.2])
    return [system, f"{lat:.4f}", f"{lon:.4f}", f"{lat + d:.4f}", f"{lon + d:.4f}"]


def area_case(rng, files):
    opts = [rng.choice(["--gauss", "--zmvm", "--orbeta", "--nomenklatura", "--all"])]
    if rng.random() < 0.15:
        opts = []
    if rng.random() < 0.4:
        opts.append("--scale=" + ",".join(rng.sample(["1000", "2000", "5000", "10000", "1:25 000", "50000",
                                                       "200000", "1:1 000 000", "500"], rng.randint(1, 3))))
    if rng.random() < 0.15:
        opts.append(f"--max-sheets={rng.choice([1, 5, 100, 10000])}")
    if rng.random() < 0.25:
        polygon = rng.choice(files["polygons"])
        words = ["area"] + (["sjtsk"] if rng.random() < 0.1 else [])
        extra = ["--polygon=" + polygon]
        if rng.random() < 0.3:
            extra.append("--polygon-crs=" + rng.choice(["wgs84", "epsg5514", "bad"]))
        return rng.choice(FORMATS) + opts + words + extra
    words = ["area"] + area_rectangle(rng)
    if rng.random() < 0.05:
        words = words[:4]  # one corner only
    # the corners' first numbers traded; a rectangle cut to one corner above
    # has none to trade (the draw stays, so that a seed draws the same cases
    # as before)
    if rng.random() < 0.05 and len(words) > 4:
        words[2], words[4] = words[4], words[2]
    # options before, after and among the words, as the parser permutes them
    place = rng.randint(0, 2)
    if place == 0:
        return rng.choice(FORMATS) + opts + words
    if place == 1:
        return rng.choice(FORMATS) + words + opts
    return rng.choice(FORMATS) + words[:2] + opts + words[2:]


BAD = [
    ["--format=xml", "sjtsk", "743000", "1043000"], ["--jobs=0", "--batch"], ["--jobs=x", "--batch"],
    ["--jobs=99999999999999999999", "--batch"], ["--color=sometimes", "sjtsk", "1", "2"],
    ["--color"], ["--bogus"], ["bogus"], ["sjtsk", "1"], ["geo", "50", "0", "0", "X", "14", "0", "0", "V"],
    ["geo", "50", "0", "0", "S", "14", "0", "0", "Q"], ["wgs84"], ["epsg5514", "1"], ["sheet"], ["area"],
    ["--scale=1000", "sjtsk", "743000", "1043000"], ["--polygon=x.json", "geo", "50", "0", "0", "S", "14", "0", "0", "V"],
    ["--max-sheets=0", "area", "sjtsk", "1", "2", "3", "4"], ["--scale=abc", "area"],
    ["--scale=123456789", "area"], ["--polygon=", "area"], ["--polygon-crs=wgs", "area"],
    ["--unique", "sjtsk", "743000", "1043000"], ["--driver=GPKG", "sjtsk", "1", "2"],
    ["--crs=EPSG:4326", "sjtsk", "1", "2"], ["--crs=wgs84", "-o", "x.gpkg", "sjtsk", "1", "2"],
    ["--crs=EPSG:3857", "-o", "x.gpkg", "sjtsk", "1", "2"], ["-o", "x.gpkg", "--format=tsv", "sjtsk", "1", "2"],
    ["--output="], ["--driver="], ["--points="], ["--help=1"], ["-hx"], ["--", "--all"],
    ["--all", "--", "sjtsk", "-743000", "-1043000"], ["sjtsk", "-743000", "-1043000"],
    ["--batch", "sjtsk", "743000", "1043000"], ["--points=pts.csv", "--batch"], ["--points=missing.csv"],
    ["-j"], ["--format"], ["-o"], ["--all"], [], ["--version"], ["--help"], ["-h"],
    ["--zmvm", "-o", "out.xyz", "sjtsk", "743000", "1043000"],
    ["area", "sjtsk", "743000", "1043000", "744000", "1044000"],
    ["--all", "area", "sjtsk", "1", "2", "3", "nan"], ["--all", "area", "moon", "1", "2", "3", "4"],
    ["--all", "area", "wgs84", "-95", "14", "50", "15"], ["--all", "area", "wgs84", "10", "100", "11", "101"],
    ["--all", "area", "sjtsk", "400000", "900000", "950000", "1250000"],
    ["--all", "--max-sheets=1000000000000", "area", "sjtsk", "400000", "900000", "950000", "1250000"],
    ["--all", "--max-sheets=1000000000001", "area", "sjtsk", "1", "2", "3", "4"],
    ["--zmvm", "-743000", "sjtsk", "743000", "1043000"],
    ["--scale=1000", "sheet", "Praha", "7-1/41"], ["--polygon=a.json", "--all", "area", "sjtsk", "1", "2", "3", "4"],
]

BATCH_LINES = [
    "sjtsk 743000 1043000", "--zmvm sjtsk 743210,5 1043210,75", "geo 50 4 10 S 14 26 20 V",
    "--gauss geo 50 4 10 S 14 26 20 V", "wgs84 50.0875N 14.4214E", "epsg5514 -743000.5 -1043000.25",
    "", "   ", "bogus", "--format=tsv sjtsk 1 2", "sjtsk 1", "sheet Praha 7-1/41", "sheet M-33-65-D-b-3",
    "--all area sjtsk 743000 1043000 744000 1044000", "--scale=1000 sjtsk 743000 1043000",
    "--orbeta --scale=5000 area sjtsk 743000 1043000 750000 1050000", "sheet nic", "--jobs=2 sjtsk 1 2",
    "area", "--ferro geo 50 0 0 S 32 0 0 V", "--s42 --gauss sjtsk 743000 1043000", "--all --wgs84 sjtsk 600000 1100000",
    "sjtsk 100 100", "geo 10 0 0 J 100 0 0 Z",
]

# Batches and polygon files with a fixed answer to compare: an area line of
# more sheets than one piece between point lines (written in pieces in its
# turn) on one thread and on four, to every format and to GIS files; an area
# line that is refused or fails among good ones; --polygon before, among and
# after the words, on the command line of a batch, on a batch line, beside a
# command it does not belong to, and read from a GeoPackage.
BIG_AREA = "--zmvm --scale=500 area sjtsk 743000 1043000 768000 1068000"
BIG_BATCH = "\n".join(["sjtsk 743000 1043000", BIG_AREA, "sheet Praha 7-1/41", "sjtsk 1 2",
                       "--orbeta area sjtsk 743000 1043000 750000 1050000", "wgs84 50.0875N 14.4214E"]) + "\n"
FAILING_BATCH = "\n".join(["sjtsk 743000 1043000", "--max-sheets=10 " + BIG_AREA, "area sjtsk 1 2",
                           "--polygon=missing.json area", BIG_AREA, "sjtsk 743100 1043100"]) + "\n"
POLYGON_BATCH = "\n".join(["--polygon=square.geojson --zmvm area",
                           "--zmvm area --polygon=plane.wkt --polygon-crs=epsg5514", "area --polygon=plane.wkt",
                           "--gauss area --polygon=square.gpkg", "--polygon=holed.wkt sjtsk 743000 1043000",
                           "--polygon=square.geojson sheet Praha 7-1/41"]) + "\n"
FIXED = [(f + j + ["--batch"], BIG_BATCH) for f in FORMATS for j in ([], ["-j1"], ["-j4"])]
FIXED += [(["-o", target] + j + ["--batch"], BIG_BATCH) for target in ["out.gpkg", "out.geojson", "out.dxf", "out.csv"]
          for j in (["-j1"], ["-j4"])]
FIXED += [(["-o", "out.gpkg", "--unique", "-j4", "--batch"], BIG_BATCH)]
FIXED += [(f + j + ["--batch"], FAILING_BATCH) for f in (FORMATS[0], FORMATS[3]) for j in (["-j1"], ["-j4"])]
FIXED += [(["-o", "out.gpkg", "-j4", "--batch"], FAILING_BATCH)]
FIXED += [(f + j + ["--batch"], POLYGON_BATCH) for f in (FORMATS[0], FORMATS[2]) for j in (["-j1"], ["-j4"])]
FIXED += [(["--polygon=square.geojson", "--zmvm", "--batch"], "area\nsheet Praha 7-1/41\nsjtsk 743000 1043000\n")]
FIXED += [(args, None) for args in [
    ["--polygon=square.geojson", "--zmvm", "area"], ["--zmvm", "area", "--polygon=square.geojson"],
    ["--zmvm", "area", "--polygon", "plane.wkt", "--scale=1000"], ["--polygon=holed.wkt", "area", "--gauss"],
    ["--all", "area", "--polygon=square.gpkg"], ["--polygon=square.gpkg", "--format=json", "--orbeta", "area"],
    ["-o", "out.gpkg", "--zmvm", "area", "--polygon=square.gpkg"], ["--polygon=square.gpkg", "sjtsk", "1", "2"],
    ["--polygon=square.gpkg", "sheet", "Praha", "7-1/41"], ["--polygon=pts.csv", "area"],
    ["--polygon=square.geojson", "--polygon-crs=epsg5514", "area"], ["--format=tsv", *BIG_AREA.split()],
    ["-o", "out.fgb", *BIG_AREA.split()], ["-o", "out.kml", *BIG_AREA.split()],
]]

OUTPUTS = ["out.geojson", "out.csv", "out.kml", "out.gpkg", "out.shp", "out.dxf", "out.fgb"]


def batch_case(rng):
    lines = [rng.choice(BATCH_LINES) for _ in range(rng.randint(1, 12))]
    args = rng.choice(FORMATS) + series_options(rng) + ["--batch"]
    if rng.random() < 0.5:
        args.append(f"-j{rng.choice([1, 2, 4])}")
    return args, "\n".join(lines) + ("\n" if rng.random() < 0.8 else "")


def output_case(rng, files):
    target = rng.choice(OUTPUTS)
    args = ["-o", target] + (["--unique"] if rng.random() < 0.3 else [])
    if rng.random() < 0.2:
        args.append("--crs=" + rng.choice(["EPSG:4326", "epsg:5514"]))
    kind = rng.randint(0, 3)
    if kind == 0:
        return args + series_options(rng) + point_words(rng, False), None
    if kind == 1:
        return args + ["--all"] + ["area"] + area_rectangle(rng)[:1] + area_rectangle(rng)[1:], None
    if kind == 2:
        return args + ["--zmvm", "--points=pts.csv"], None
    batch_args, stdin = batch_case(rng)
    return args + [a for a in batch_args if not a.startswith("--format")], stdin


def make_files(folder):
    with open(os.path.join(folder, "square.geojson"), "w") as f:
        f.write('{"type":"Polygon","coordinates":[[[14.40,50.07],[14.43,50.07],[14.43,50.09],[14.40,50.09],[14.40,50.07]]]}\n')
    with open(os.path.join(folder, "plane.wkt"), "w") as f:
        f.write("POLYGON((-743000 -1043000,-741000 -1043000,-741500 -1041000,-743000 -1041500,-743000 -1043000))\n")
    with open(os.path.join(folder, "holed.wkt"), "w") as f:
        f.write("POLYGON((743000 1043000,748000 1043000,748000 1048000,743000 1048000,743000 1043000),"
                "(744000 1044000,745000 1044000,745000 1045000,744000 1045000,744000 1044000))\n")
    with open(os.path.join(folder, "broken.geojson"), "w") as f:
        f.write('{"type":"Polygon","coordinates":[[[14.4,50.0],[14.5\n')
    with open(os.path.join(folder, "pts.csv"), "w") as f:
        f.write("id,lat,lon\nA,50.0875,14.4214\nB,49.19,16.61\nC,10,10\nD,51.05,13.74\n")
    # A polygon from a GIS file, read through GDAL.
    subprocess.run(["ogr2ogr", "-f", "GPKG", "-a_srs", "EPSG:4326", os.path.join(folder, "square.gpkg"),
                    os.path.join(folder, "square.geojson")], check=True, capture_output=True)
    return {"polygons": ["square.geojson", "plane.wkt", "holed.wkt", "broken.geojson", "missing.json"]}


def cases(count, seed):
    rng = random.Random(seed)
    folder_files = {"polygons": ["square.geojson", "plane.wkt", "holed.wkt", "broken.geojson", "missing.json"]}
    listed = [(args, None, "C.UTF-8") for args in BAD]
    listed += [(args, None, "cs_CZ.UTF-8") for args in BAD[:12]]
    while len(listed) < count:
        r = rng.random()
        locale = rng.choice(["C.UTF-8", "cs_CZ.UTF-8"])
        comma = locale.startswith("cs")
        if r < 0.4:
            listed.append((rng.choice(FORMATS) + series_options(rng) + point_words(rng, comma), None, locale))
        elif r < 0.5:
            listed.append((sheet_case(rng), None, locale))
        elif r < 0.7:
            listed.append((area_case(rng, folder_files), None, locale))
        elif r < 0.85:
            args, stdin = batch_case(rng)
            listed.append((args, stdin, locale))
        else:
            args, stdin = output_case(rng, folder_files)
            listed.append((args, stdin, locale))
    # after the drawn ones, so that a seed draws the same cases as before
    return listed + [(args, stdin, "C.UTF-8") for args, stdin in FIXED]


def file_digest(path):
    """What a written file holds: its bytes, or for the binary formats its features."""
    if path.endswith((".gpkg", ".shp", ".fgb", ".dbf", ".shx", ".prj", ".cpg")):
        if not path.endswith((".gpkg", ".shp", ".fgb")):
            return None  # the Shapefile's side files: compared through the .shp's features
        listing = subprocess.run(["ogrinfo", "-ro", "-al", "-nomd", path], capture_output=True)
        return listing.stdout.replace(path.encode(), b"FILE") + listing.stderr
    with open(path, "rb") as f:
        return f.read()


def run(cli, args, stdin, locale, folder):
    env = dict(os.environ, LANG=locale, LC_ALL=locale)
    env.pop("LANGUAGE", None)
    result = subprocess.run([cli] + args, input=(stdin or "").encode(), capture_output=True, cwd=folder,
                            env=env, timeout=120)
    written = {}
    for name in sorted(os.listdir(folder)):
        if name.startswith("out."):
            digest = file_digest(os.path.join(folder, name))
            if digest is not None:
                written[name] = digest
            os.remove(os.path.join(folder, name))
    return result.returncode, result.stdout, result.stderr, written


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--cases", type=int, default=600)
    parser.add_argument("--seed", type=int, default=29)
    parser.add_argument("--keep")
    options = parser.parse_args()
    old, new = os.path.abspath(options.old), os.path.abspath(options.new)
    folder = options.keep or tempfile.mkdtemp(prefix="cli-compare-")
    os.makedirs(folder, exist_ok=True)
    make_files(folder)
    differing = 0
    listed = cases(options.cases, options.seed)
    kinds = {"ok": 0, "failed": 0}
    for number, (args, stdin, locale) in enumerate(listed, 1):
        before = run(old, args, stdin, locale, folder)
        after = run(new, args, stdin, locale, folder)
        kinds["ok" if before[0] == 0 else "failed"] += 1
        if before != after:
            differing += 1
            parts = [name for name, a, b in zip(("status", "stdout", "stderr", "files"), before, after) if a != b]
            print(f"case {number} differs in {', '.join(parts)}: LANG={locale} {' '.join(args)!r}"
                  + (f" stdin={stdin!r}" if stdin else ""))
    if not options.keep:
        shutil.rmtree(folder)
    print(f"{len(listed)} cases ({kinds['ok']} exit 0, {kinds['failed']} other), {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
