#!/usr/bin/env python3
"""The sheet exports of kladomer-cli read by real readers.

    formats_test.py KLADOMER_CLI JSONWRITER_PROBE SCRATCH_DIR

- JSON Lines and the JSON writer read back by Python's own JSON parser;
- the GeoJSON and the tab-separated text read by GDAL (ogrinfo), with the
  expected feature counts;
- every sheet polygon contains its input point by Shapely's predicate, and
  every ring is valid and counter-clockwise;
- for 1 000 random points the designations of tsv, json and geojson equal
  those of the report lines;
- a batch gives the same stdout, stderr and exit status on one thread and
  on several, in every format.
Run under LC_ALL=C (a full stop is the decimal mark of the input).
"""

import json
import math
import os
import random
import re
import subprocess
import sys

from shapely.geometry import Point, shape

cli, probe, scratch = sys.argv[1:4]
os.makedirs(scratch, exist_ok=True)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, text):
    result = subprocess.run([cli] + args, input=text.encode(), capture_output=True)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def random_points(count, seed):
    rng = random.Random(seed)
    lines = []
    for i in range(count):
        kind = rng.random()
        if kind < 0.55:
            lines.append("sjtsk %.3f %.3f" % (rng.uniform(430000, 900000), rng.uniform(935000, 1220000)))
        elif kind < 0.9:
            lat = rng.uniform(48.6, 51.0)
            lon = rng.uniform(12.2, 18.8)
            lines.append("geo %d %d %.3f S %d %d %.3f V" % (dms(lat) + dms(lon)))
        else:
            # anywhere on the globe: IMW sheets only, outside the territory
            lat, lon = rng.uniform(0.5, 80), rng.uniform(0.5, 179)
            lines.append("--gauss geo %d %d %.3f %s %d %d %.3f %s"
                         % (dms(lat) + (rng.choice("SJ"),) + dms(lon) + (rng.choice("VZ"),)))
    return lines


def dms(value):
    d = int(value)
    m = int((value - d) * 60)
    s = ((value - d) * 60 - m) * 60
    return d, m, s


SCALE_FIELD = re.compile(r"^((ZTL|TL|ML) )?1:[0-9 ]+$|^Nomenklatura$")


def report_designations(report):
    """The designation field of every scale line of the report, in order."""
    out = []
    for line in report.split("\n"):
        fields = [f for f in line.split("\t") if f]
        if len(fields) >= 2 and line.startswith("\t") and SCALE_FIELD.match(fields[0]):
            out.append(fields[1])
    return out


# --- the JSON writer through a real parser ------------------------------
strings = ['plain', 'quote " and backslash \\', 'tab\there', 'control \x01\x1f\x7f',
           'Praha 7-1/4/5—2', 'šířka 50° 04′ 03,750″', '\U0001F5FA map']
numbers = [743210.5, 1043210.75, 0.1, 1 / 3, 50.666666666666664, 1e-8, -0.0, 2.5e15, 123456789.0123]
result = subprocess.run([probe] + [repr(n) for n in numbers] + ["nan", "inf"],
                        input="\n".join(strings).encode() + b"\nbad \xff\xc3 bytes\n", capture_output=True)
try:
    doc = json.loads(result.stdout.decode("utf-8"), parse_constant=lambda c: failures.append(c))
    check(doc["strings"][:len(strings)] == strings, "JSON strings round trip: %r" % doc["strings"])
    check(doc["strings"][-1] == "bad \ufffd\ufffd bytes", "invalid UTF-8 as U+FFFD: %r" % doc["strings"][-1])
    check(doc["numbers"][:len(numbers)] == numbers, "JSON numbers round trip: %r" % doc["numbers"])
    numbers_text = re.search(r'"numbers":\[([^]]*)\]', result.stdout.decode()).group(1)
    check(re.fullmatch(r"[-0-9.,nul]+", numbers_text) is not None, "numbers without exponent: " + numbers_text)
    check(doc["numbers"][len(numbers):] == [None, None], "NaN and infinity as null")
    check(doc["flags"] == [True, False, None, -1234567890123], "flags")
except ValueError as error:
    check(False, "JSON writer output does not parse: %s" % error)

# --- a batch with all four series ----------------------------------------
points = random_points(1000, 12)
batch = "\n".join(points) + "\n"
report, report_err, status = run(["--all", "--batch"], batch)
check(status == 0 and report_err == "", "report run: status %d, %r" % (status, report_err[:200]))
expected = report_designations(report)

tsv, _, status = run(["--all", "--batch", "--format=tsv"], batch)
check(status == 0, "tsv status")
tsv_rows = [r.split("\t") for r in tsv.rstrip("\n").split("\n")]
header, rows = tsv_rows[0], tsv_rows[1:]
check(header == ["line", "input", "series", "scale", "sheet", "besselLatS", "besselLatN", "besselLonW",
                  "besselLonE", "sjtskYMin", "sjtskYMax", "sjtskXMin", "sjtskXMax", "s42LatS", "s42LatN",
                  "s42LonW", "s42LonE", "role", "direction"], "tsv header %r" % header)
check(all(len(r) == len(header) for r in rows), "every tsv row has every field")
check(set(r[2] for r in rows) == {"imw", "largescale", "sjtsk", "nomenclature"}, "all four series in tsv")
check(all(r[1] == points[int(r[0]) - 1].replace("--gauss ", "") for r in rows), "tsv input as typed")
check(all(re.fullmatch(r"-?[0-9]+(\.[0-9]+)?|", f) for r in rows for f in r[5:]), "tsv frame numbers plain")
report_named = len(expected)
check(len(rows) == report_named, "one tsv row per scale line: %d, %d" % (len(rows), report_named))

def compare(name, designations):
    # Placeholders are empty in the records and stand-in text in the report.
    pairs = list(zip(designations, expected))
    check(len(designations) == len(expected), "%s: %d sheets, report %d" % (name, len(designations), len(expected)))
    wrong = [(d, e) for d, e in pairs if d and d != e]
    check(not wrong, "%s designations differ from the report: %r" % (name, wrong[:5]))
    check(sum(1 for d in designations if d) > 0.9 * len(designations), "%s: most records named" % name)

compare("tsv", [r[4] for r in rows])

jsonl, _, status = run(["--all", "--batch", "--format=json"], batch)
check(status == 0, "json status")
objects = [json.loads(line) for line in jsonl.rstrip("\n").split("\n")]
check(len(objects) == len(points), "one JSON object per point: %d" % len(objects))
check([o["line"] for o in objects] == list(range(1, len(points) + 1)), "JSON line numbers")
compare("json", [s["sheet"] or "" for o in objects for s in o["sheets"]])
inside = [o for o in objects if o["sjtskY"] is not None]
# The datum shift is about 100 m, well under 0.005°.
check(all(o["wgs84Lat"] is not None and abs(o["wgs84Lat"] - o["besselLat"]) < 0.005
          and abs(o["wgs84Lon"] - o["besselLon"]) < 0.005 for o in inside),
      "WGS 84 echo of inland points near their Bessel echo")

geojson, _, status = run(["--all", "--batch", "--format=geojson"], batch)
check(status == 0, "geojson status")
collection = json.loads(geojson)
features = collection["features"]
sheets = [f for f in features if f["properties"]["kind"] == "sheet"]
point_features = {f["properties"]["line"]: f for f in features if f["properties"]["kind"] == "point"}
check(len(point_features) == len(points), "one Point feature per input point")
json_named = [s["sheet"] for o in objects for s in o["sheets"] if s["sheet"]]
check([f["properties"]["sheet"] for f in sheets] == json_named,
      "geojson: one feature per named sheet, designations as in the report")

not_contained, invalid, polygons = [], [], 0
for f in sheets:
    if f["geometry"] is None:
        continue
    polygons += 1
    polygon = shape(f["geometry"])
    if not polygon.is_valid or not polygon.exterior.is_ccw:
        invalid.append(f["properties"]["sheet"])
    point = point_features[f["properties"]["line"]]["geometry"]
    if point is None or not polygon.contains(shape(point)):
        not_contained.append((f["properties"]["line"], f["properties"]["sheet"]))
check(polygons > 0.85 * len(sheets), "most sheets have a polygon: %d of %d" % (polygons, len(sheets)))
check(not invalid, "invalid or clockwise rings: %r" % invalid[:5])
check(not not_contained, "sheet polygons that do not contain their point: %r" % not_contained[:5])
print("%d points, %d sheet records, %d polygons, each holding its point" % (len(points), len(rows), polygons))

# --- GDAL reads both files ------------------------------------------------
geojson_path = os.path.join(scratch, "sheets.geojson")
tsv_path = os.path.join(scratch, "sheets.tsv")
with open(geojson_path, "w") as f:
    f.write(geojson)
with open(tsv_path, "w") as f:
    f.write(tsv)


def feature_count(args):
    result = subprocess.run(["ogrinfo", "-ro", "-al", "-so"] + args, capture_output=True, text=True)
    check(result.returncode == 0, "ogrinfo %r: %s" % (args, result.stderr))
    counts = re.findall(r"Feature Count: (\d+)", result.stdout)
    return [int(c) for c in counts], result.stdout


counts, info = feature_count([geojson_path])
check(counts == [len(sheets) + len(points)], "ogrinfo GeoJSON feature count %r, expected %d"
      % (counts, len(sheets) + len(points)))
check("sheet: String" in info, "GeoJSON has the sheet field")
# As the README says to read it: by its .tsv name, with no warning.
counts, info = feature_count([tsv_path])
check(counts == [len(rows)], "ogrinfo TSV feature count %r, expected %d" % (counts, len(rows)))
check(all(("%s: String" % name) in info for name in ("sheet", "series", "input")), "TSV fields")

# Inputs holding a quote, a tab or a line end are quoted, and GDAL reads
# them back whole.
awkward = ["wgs84 50°5'15\"N 14°25'17\"E", "wgs84 50.0875N,\t14.4214E", "wgs84 50.0875N\n14.4214E"]
for number, text in enumerate(awkward):
    words = text.split(" ", 1)
    out, err, status = run(["--orbeta", "--format=tsv", words[0], words[1]], "")
    check(status == 0, "tsv of %r: status %d %s" % (text, status, err))
    path = os.path.join(scratch, "awkward%d.tsv" % number)
    with open(path, "w") as f:
        f.write(out)
    result = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, text=True)
    check(result.returncode == 0 and result.stderr == "", "ogrinfo %r: %s" % (text, result.stderr))
    inputs = re.findall(r"^  input \(String\) = (.*(?:\n(?!  [a-zA-Z]+ \().*)*)$", result.stdout, re.M)
    check(len(inputs) == 5 and all(i == text for i in inputs), "input of %r read back as %r" % (text, inputs[:1]))

# --- frames on Pulkovo 1942(83) ---------------------------------------------
# --s42 on some lines of a batch: one header, the IMW frames of those lines
# under the s42 fields with the Bessel ones empty, the others the other way
# round, alike in the three formats.
BESSEL = ["besselLatS", "besselLatN", "besselLonW", "besselLonE"]
S42 = ["s42LatS", "s42LatN", "s42LonW", "s42LonE"]
datum_lines = ["sjtsk 743000 1043000", "--s42 sjtsk 743000 1043000", "--s42 geo 49 30 0 S 17 10 0 V",
               "geo 49 30 0 S 17 10 0 V"]
datum_batch = "\n".join(datum_lines) + "\n"
on_pulkovo = {2, 3}


def datum_records(name, records):
    # records: (line, field -> value or None) of the IMW sheets
    check(len({line for line, _ in records}) == len(datum_lines), "%s: IMW sheets of every line" % name)
    for line, r in records:
        filled, empty = (S42, BESSEL) if line in on_pulkovo else (BESSEL, S42)
        check(all(isinstance(r[f], float) for f in filled) and all(r[f] is None for f in empty),
              "%s line %d: frame %r" % (name, line, {f: r[f] for f in BESSEL + S42}))
    return [(line, tuple(r[f] for f in BESSEL + S42)) for line, r in records]


out, err, status = run(["--gauss", "--orbeta", "--batch", "--format=tsv"], datum_batch)
check(status == 0 and err == "", "tsv with --s42: %d %s" % (status, err))
tsv_lines = out.rstrip("\n").split("\n")
check(tsv_lines[0].split("\t") == header, "tsv with --s42: the same header %r" % tsv_lines[0])
check(sum(1 for l in tsv_lines if l.startswith("line\t")) == 1, "tsv with --s42: one header")
tsv_records = []
for l in tsv_lines[1:]:
    r = dict(zip(header, l.split("\t")))
    check(all(r[f] == "" for f in BESSEL + S42) or r["series"] == "imw", "tsv: S-JTSK sheet without a degree frame")
    if r["series"] == "imw":
        tsv_records.append((int(r["line"]), {f: float(r[f]) if r[f] else None for f in BESSEL + S42}))
tsv_frames = datum_records("tsv", tsv_records)

out, _, status = run(["--gauss", "--orbeta", "--batch", "--format=json"], datum_batch)
json_records = [(o["line"], {f: None if s[f] is None else float(s[f]) for f in BESSEL + S42})
                for o in map(json.loads, out.rstrip("\n").split("\n")) for s in o["sheets"] if s["series"] == "imw"]
json_frames = datum_records("json", json_records)
check(json_frames == tsv_frames, "json frames as in tsv")

out, _, status = run(["--gauss", "--orbeta", "--batch", "--format=geojson"], datum_batch)
geo_records = [(p["line"], {f: None if p[f] is None else float(p[f]) for f in BESSEL + S42})
               for p in (f["properties"] for f in json.loads(out)["features"])
               if p["kind"] == "sheet" and p["series"] == "imw"]
check(datum_records("geojson", geo_records) == tsv_frames, "geojson frames as in tsv")
check(all(f in p for p in (f["properties"] for f in json.loads(out)["features"]) if p["kind"] == "sheet"
          for f in BESSEL + S42), "geojson: every sheet has both frames' fields")

# --- one thread or many: the same bytes -----------------------------------
varied = random_points(300, 7)
varied[5:5] = ["", "sjtsk 12x 1043000", "geo 95 0 0 S 14 0 0 V", "sjtsk 1 2", "   ", "--zmvm", "bogus 1",
               "geo 49 0 0 S 190 0 0 Z", "sjtsk 743000 1043000 7"]
varied += ["sjtsk 743210.5 1043210.75"] * 3 + ["sjtsk 1,5 2"]
varied_text = "\n".join(varied) + "\n"
for fmt in ["report", "tsv", "json", "geojson"]:
    one = run(["--all", "--batch", "--jobs=1", "--format=" + fmt], varied_text)
    many = run(["--all", "--batch", "--jobs=7", "--format=" + fmt], varied_text)
    check(one == many, "%s: --jobs=1 and --jobs=7 differ" % fmt)
    check(one[2] == 1 and "řádek 7: " in one[1] and "řádek 8: Zeměpisná šířka" in one[1],
          "%s: failing lines named on stderr, status 1" % fmt)

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all checks passed")
