#!/usr/bin/env python3
"""GIS files of kladomer-cli read by GDAL's own tools and by Shapely.

    gis_test.py KLADOMER_CLI SCRATCH_DIR

- each written file (gpkg, shp, dxf, kml, fgb, geojson, csv) for a batch
  with all four series: its layers, geometry types, CRS, feature counts and
  fields with whole designations, as ogrinfo sees them;
- in EPSG:5514 every sheet of the S-JTSK axes is exactly the four corners of
  its frame in the tab-separated text; every polygon in either CRS is valid
  and holds its point (Shapely);
- ogr2ogr makes a Shapefile of our GeoJSON;
- points read from a GeoPackage, a CSV, a Shapefile and a GPX file made
  here with GDAL give the sheets of the same points typed; sources that are
  not points, have no usable CRS or cannot be read are refused with a
  message;
- a failed write keeps the previous file.
Run under LC_ALL=C (a full stop is the decimal mark of the input).
"""

import json
import os
import random
import re
import shutil
import subprocess
import sys

from shapely.geometry import shape

cli, scratch = sys.argv[1:3]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, text=""):
    result = subprocess.run([cli] + args, input=text.encode(), capture_output=True)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def tool(args):
    result = subprocess.run(args, capture_output=True, text=True)
    return result.stdout, result.stderr, result.returncode


def features(path, layer=None):
    """The features of a layer as GeoJSON, in the file's own CRS."""
    args = ["ogr2ogr", "-f", "GeoJSON", "-lco", "RFC7946=NO", "-lco", "COORDINATE_PRECISION=15",
            "/vsistdout/", path]
    if layer:
        args.append(layer)
    out, err, status = tool(args)
    check(status == 0, "ogr2ogr reading %s %s: %s" % (path, layer, err))
    return json.loads(out)["features"] if status == 0 else []


# Points across the territory in every form, and one far abroad whose
# frames and point have no position in either CRS.
points = [
    "sjtsk 743210.5 1043210.75",
    "geo 50 4 10 S 14 26 20 V",
    "wgs84 49.1951N 16.6068E",
    "epsg5514 -470000.25 -1130000.5",
    "sjtsk 600010.3 1150020.7",
    "geo 48 58 30 S 14 28 0 V",
    "--gauss geo 10 0 0 S 100 0 0 V",
]
batch = "\n".join(points) + "\n"
# FlatGeobuf holds no feature without geometry: its batch leaves out the
# nomenclature (no frames) and the point abroad (no position).
FRAMED = ["--gauss", "--zmvm", "--orbeta"]
framed_batch = "\n".join(points[:-1]) + "\n"
# The point abroad says so on standard error, as the report's red line does.
abroad = "řádek 7: Bod leží mimo území ČSR\n"

tsv, err, status = run(["--all", "--batch", "--format=tsv"], batch)
check(status == 0 and err == abroad, "tsv: %d %s" % (status, err))
header, *rows = [r.split("\t") for r in tsv.rstrip("\n").split("\n")]
column = {name: i for i, name in enumerate(header)}
named = [r for r in rows if r[column["sheet"]]]
frames = {(int(r[0]), r[column["series"]], r[column["scale"]], r[column["sheet"]]): r for r in named}

# --- what ogrinfo sees of each file ---------------------------------------
# extension, CRS code asked (None: the default), the CRS expected, layers
# and their files, the layers' geometry types as ogrinfo names them.
cases = [
    (".gpkg", None, 5514),
    (".gpkg", "EPSG:4326", 4326),
    (".shp", None, 5514),
    (".fgb", None, 5514),
    (".geojson", None, 4326),
    (".geojson", "EPSG:5514", 5514),
    (".kml", None, 4326),
    (".csv", None, 4326),
    (".dxf", None, 5514),
]
sheets_of = {}  # (extension, crs) -> sheet features
points_of = {}
for extension, asked, expected_crs in cases:
    name = "all%s%s" % ("" if asked is None else "_" + asked.replace(":", ""), extension)
    path = os.path.join(scratch, name)
    series, records = (FRAMED, framed_batch) if extension == ".fgb" else (["--all"], batch)
    args = series + ["--batch", "-o", path] + ([] if asked is None else ["--crs", asked])
    out, err, status = run(args, records)
    said = "" if extension == ".fgb" else abroad
    check(status == 0 and out == "" and err == said, "%s: status %d, out %r, err %r" % (name, status, out[:80], err))
    one_layer_a_file = extension in (".shp", ".fgb", ".geojson", ".csv")
    stem = path[: -len(extension)]
    sheets_path = path
    points_path = stem + "_points" + extension if one_layer_a_file else path
    info, err, status = tool(["ogrinfo", "-ro", "-so", "-al", path])
    check(status == 0 and "Warning" not in err, "ogrinfo %s: %s" % (name, err))
    print("== ogrinfo -so %s\n%s" % (name, "\n".join(l for l in info.split("\n") if not l.startswith(" ")
                                                      and not l.startswith("PROJCRS")
                                                      and not l.startswith("GEOGCRS"))))
    layers = re.findall(r"^Layer name: (.*)$", info, re.M)
    geometry = re.findall(r"^Geometry: (.*)$", info, re.M)
    counts = [int(c) for c in re.findall(r"^Feature Count: (\d+)$", info, re.M)]
    if extension == ".dxf":
        # One drawing: a polyline and a text per framed sheet, a point per
        # point with a position, each on the layer of its series.
        entities = features(path)
        polylines = [f for f in entities if f["geometry"] and f["geometry"]["type"] == "LineString"]
        texts = [f for f in entities if f["properties"].get("Text")]
        framed = [k for k, r in frames.items() if r[column["series"]] != "nomenclature"]
        check(len(polylines) == len(texts), "dxf: a text per frame")
        check(sorted(f["properties"]["Text"] for f in texts) == sorted(k[3] for k in framed
                                                                      if k[0] != len(points)),
              "dxf: the designations whole, one per framed sheet")
        check(all(f["properties"]["Layer"] in ("imw", "largescale", "sjtsk") for f in polylines + texts),
              "dxf: a layer per series")
        check(sum(1 for f in entities if f["properties"]["Layer"] == "points") == len(points) - 1,
              "dxf: the points with a position on the layer points")
        raw = open(path, encoding="utf-8", errors="replace").read()
        check(raw.count("LWPOLYLINE") == len(polylines) and "HATCH" not in raw, "dxf: polylines, not hatches")
        check(re.search(r"AcDbPolyline\n 70\n0\n", raw) is None, "dxf: every polyline closed (flag 70 = 1)")
        continue
    if one_layer_a_file:
        # The layer is named after the file, or "sheets" and "points" where
        # the driver keeps the name it is given (FlatGeobuf).
        points_info, _, _ = tool(["ogrinfo", "-ro", "-so", "-al", points_path])
        layers += re.findall(r"^Layer name: (.*)$", points_info, re.M)
        check(layers in ([os.path.basename(stem), os.path.basename(stem) + "_points"], ["sheets", "points"]),
              "%s: layers %r" % (name, layers))
        geometry += re.findall(r"^Geometry: (.*)$", points_info, re.M)
        counts += [int(c) for c in re.findall(r"^Feature Count: (\d+)$", points_info, re.M)]
        info += points_info
        sheet_features, point_features = features(sheets_path), features(points_path)
    else:
        check(layers == ["sheets", "points"], "%s: layers %r" % (name, layers))
        sheet_features, point_features = features(path, "sheets"), features(path, "points")
    expected_counts = [len(named), len(points)]
    fgb_frames = sorted(k[3] for k in frames if k[1] != "nomenclature" and k[0] != len(points))
    if extension == ".fgb":
        expected_counts = [len(fgb_frames), len(points) - 1]
    check(counts == expected_counts, "%s: feature counts %r, expected %r" % (name, counts, expected_counts))
    if extension in (".kml", ".csv"):
        # KML and CSV keep no geometry type of a layer; the features tell it.
        check({f["geometry"]["type"] for f in sheet_features if f["geometry"]} == {"Polygon"}, name + ": polygons")
        check({f["geometry"]["type"] for f in point_features if f["geometry"]} == {"Point"}, name + ": points")
    else:
        check(geometry == ["Polygon", "Point"], "%s: geometry types %r" % (name, geometry))
    check('ID["EPSG",%d]]' % expected_crs in info, "%s: CRS EPSG:%d" % (name, expected_crs))
    if extension == ".csv":
        # The .prj and .csvt beside it: the CRS above, and the fields typed.
        check(all(os.path.exists(stem + p + e) for p in ("", "_points") for e in (".prj", ".csvt")),
              "%s: .prj and .csvt" % name)
        check(re.search(r"^line: Integer ", info, re.M) and re.search(r"^sjtskYMin: Real ", info, re.M)
              and re.search(r"^outside: Integer\(Boolean\) ", info, re.M), "%s: the fields typed" % name)
    designation = "Name" if extension == ".kml" else "sheet"
    written = sorted(f["properties"][designation] for f in sheet_features)
    check(written == (fgb_frames if extension == ".fgb" else sorted(k[3] for k in frames)),
          "%s: designations whole" % name)
    check("Praha 7-1/4/5—2" in written and "M-33-65-(190)-341" in written, "%s: long designations" % name)
    sheets_of[(extension, expected_crs)] = sheet_features
    points_of[(extension, expected_crs)] = point_features

# FlatGeobuf would lose the records without geometry: the nomenclature is
# refused before anything is computed, a frame or point without a position
# (the point abroad in EPSG:5514) when it comes; neither makes a file.  In
# EPSG:4326 the point abroad and its sheets have a place, and all is written.
for args, records, reason in ((["--all", "--batch"], framed_batch, "nomenklatur"),
                              (["--all", "--batch", "--driver=flatgeobuf"], framed_batch, "nomenklatur"),
                              (["--gauss", "--batch"], batch, "nemá v souřadnicovém systému souboru polohu"),
                              (["--gauss", "--crs=EPSG:4326", "--batch"], batch, None)):
    path = os.path.join(scratch, "refused.fgb")
    out, err, status = run(args + ["-o", path], records)
    err = err.replace(abroad, "")  # said of the point abroad, as in every format
    if reason is None:
        tsv_gauss, _, _ = run(["--gauss", "--batch", "--format=tsv"], records)
        check(status == 0 and err == "" and len(features(path)) == len(tsv_gauss.strip().split("\n")) - 1
              and len(features(os.path.join(scratch, "refused_points.fgb"))) == len(points),
              "FlatGeobuf %r: every record, %d %r" % (args, status, err))
        continue
    check(status == 1 and "FlatGeobuf neukládá záznamy bez geometrie" in err and reason in err
          and len(err.strip().split("\n")) == 1 and not os.path.exists(path)
          and not os.path.exists(os.path.join(scratch, "refused_points.fgb")),
          "FlatGeobuf %r: %d %r" % (args, status, err))

# Shapefile: the .cpg says UTF-8, and the field names are those of the TSV.
check(open(os.path.join(scratch, "all.cpg")).read().strip() == "UTF-8", "shapefile .cpg")

# --- exact corners, validity and containment --------------------------------
for (extension, crs), sheet_features in sheets_of.items():
    by_line = {int(f["properties"]["line"]): f for f in points_of[(extension, crs)] if f["geometry"]}
    if extension == ".kml":
        continue  # KML keeps no line numbers of its own; its geometry is that of the others
    invalid, outside, inexact, polygons = [], [], [], 0
    for f in sheet_features:
        p = f["properties"]
        if not f["geometry"]:
            continue
        polygons += 1
        polygon = shape(f["geometry"])
        line = int(p["line"])
        if not polygon.is_valid:
            invalid.append(p["sheet"])
        # The point abroad lies on the edge of its smaller sheets.
        near = 0.1 if crs == 5514 else 1e-6
        if line not in by_line or not (polygon.contains(shape(by_line[line]["geometry"]))
                                       or polygon.exterior.distance(shape(by_line[line]["geometry"])) < near):
            outside.append((line, p["sheet"]))
        if crs == 5514 and p["series"] in ("largescale", "sjtsk"):
            r = frames[(line, p["series"], str(p["scale"]), p["sheet"])]
            ymin, ymax, xmin, xmax = (float(r[column[c]]) for c in ("sjtskYMin", "sjtskYMax", "sjtskXMin", "sjtskXMax"))
            corners = [[-ymax, -xmax], [-ymin, -xmax], [-ymin, -xmin], [-ymax, -xmin], [-ymax, -xmax]]
            ring = f["geometry"]["coordinates"][0]
            # The same four corners in either direction of the ring.
            if sorted(map(tuple, ring[:-1])) != sorted(map(tuple, corners[:-1])) or len(ring) != 5:
                inexact.append((p["sheet"], ring))
    check(polygons > 0, "%s %d: polygons" % (extension, crs))
    check(not invalid, "%s %d: invalid polygons %r" % (extension, crs, invalid[:3]))
    check(not outside, "%s %d: polygons not holding their point %r" % (extension, crs, outside[:3]))
    check(not inexact, "%s %d: S-JTSK sheets not their four corners %r" % (extension, crs, inexact[:2]))

# --- ogr2ogr makes a Shapefile of our GeoJSON -------------------------------
for source in ("all.geojson", "all_points.geojson"):
    target = os.path.join(scratch, "converted_" + source.replace(".geojson", ".shp"))
    _, err, status = tool(["ogr2ogr", "-f", "ESRI Shapefile", target, os.path.join(scratch, source)])
    check(status == 0 and "ERROR" not in err, "ogr2ogr -f 'ESRI Shapefile' %s: %s" % (source, err))
# As the manual page says it: with the encoding option the designations
# come through whole.
utf8_shp = os.path.join(scratch, "converted_utf8.shp")
_, err, status = tool(["ogr2ogr", "-f", "ESRI Shapefile", "-lco", "ENCODING=UTF-8", utf8_shp,
                       os.path.join(scratch, "all.geojson")])
check(status == 0 and not err.strip(), "ogr2ogr -lco ENCODING=UTF-8: %s" % err)
converted = sorted(f["properties"]["sheet"] for f in features(utf8_shp))
original = sorted(f["properties"]["sheet"] for f in features(os.path.join(scratch, "all.geojson")))
check(converted == original and any("—" in d for d in converted),
      "designations through the Shapefile: %r" % [d for d in converted if d not in original][:3])

# --- points read from GIS files ---------------------------------------------
wgs = [("Vyšehrad", 50.0643, 14.4185), ("Brno \"střed\"", 49.1951, 16.6068), ("Sněžka", 50.7360, 15.7399),
       ("Hodonín", 48.8489, 17.1324)]
csv_path = os.path.join(scratch, "wgs.csv")
with open(csv_path, "w") as f:
    f.write("name,lat,lon\n")
    for name, lat, lon in wgs:
        f.write('"%s",%r,%r\n' % (name.replace('"', '""'), lat, lon))
typed = "".join("wgs84 %r %r\n" % (lat, lon) for _, lat, lon in wgs)
reference, _, _ = run(["--all", "--batch", "--format=tsv"], typed)


def sources_made_with_gdal():
    made = {"csv": csv_path}
    vrt_open = ["-oo", "X_POSSIBLE_NAMES=lon", "-oo", "Y_POSSIBLE_NAMES=lat", "-a_srs", "EPSG:4326"]
    for kind, driver, extra in (("gpkg", "GPKG", []), ("shp", "ESRI Shapefile", ["-lco", "ENCODING=UTF-8"]),
                                ("gpx", "GPX", ["-nln", "waypoints"])):
        target = os.path.join(scratch, "wgs." + kind)
        _, err, status = tool(["ogr2ogr", "-f", driver, target, csv_path] + vrt_open + extra)
        check(status == 0, "ogr2ogr %s: %s" % (kind, err))
        made[kind] = target
    return made


for kind, path in sources_made_with_gdal().items():
    out, err, status = run(["--all", "--format=tsv", "--points", path])
    check(status == 0 and err == "", "--points %s: %d %s" % (kind, status, err))
    lines = out.rstrip("\n").split("\n")
    check(lines[0] == reference.split("\n")[0] + "\tpointId", "--points %s: header %r" % (kind, lines[0]))
    check([l.rsplit("\t", 1)[0] for l in lines[1:]] == reference.rstrip("\n").split("\n")[1:],
          "--points %s: the sheets of the points typed" % kind)
    ids = []
    for l in lines[1:]:
        value = l.rsplit("\t", 1)[1]
        if value.startswith('"'):
            value = value[1:-1].replace('""', '"')
        ids.append(value)
    check(sorted(set(ids)) == sorted(n for n, _, _ in wgs), "--points %s: names kept %r" % (kind, sorted(set(ids))))

# EPSG:5514 points and S-JTSK Y/X columns, against the same numbers typed.
plane = [(-742798.75, -1043010.48), (-598000.5, -1160000.25)]
plane_csv = os.path.join(scratch, "plane.csv")
with open(plane_csv, "w") as f:
    f.write("id,E,N\n" + "".join("p%d,%r,%r\n" % (i, e, n) for i, (e, n) in enumerate(plane)))
plane_gpkg = os.path.join(scratch, "plane.gpkg")
tool(["ogr2ogr", "-f", "GPKG", plane_gpkg, plane_csv, "-oo", "X_POSSIBLE_NAMES=E", "-oo", "Y_POSSIBLE_NAMES=N",
      "-a_srs", "EPSG:5514"])
yx_csv = os.path.join(scratch, "yx.csv")
with open(yx_csv, "w") as f:
    f.write("bod;Y;X\n" + "".join("b%d;%r;%r\n" % (i, -e, -n) for i, (e, n) in enumerate(plane)))
yx_bare_csv = os.path.join(scratch, "yx_bare.csv")
with open(yx_bare_csv, "w") as f:
    f.write("Y,X\n" + "".join("%r,%r\n" % (-e, -n) for e, n in plane))
# X and Y as GDAL writes EPSG:5514 (X the easting, Y the northing, both
# negative), and the same columns holding S-JTSK X and Y (positive).
xy_csv = os.path.join(scratch, "xy.csv")
tool(["ogr2ogr", "-f", "CSV", xy_csv, plane_gpkg, "-lco", "GEOMETRY=AS_XY"])
xy_sjtsk_csv = os.path.join(scratch, "xy_sjtsk.csv")
with open(xy_sjtsk_csv, "w") as f:
    f.write("X,Y\n" + "".join("%r,%r\n" % (-n, -e) for e, n in plane))
for path, typed_lines, ids in ((plane_gpkg, ["epsg5514 %r %r" % p for p in plane], ["p0", "p1"]),
                               (plane_csv, ["epsg5514 %r %r" % p for p in plane], ["p0", "p1"]),
                               (xy_csv, ["epsg5514 %r %r" % p for p in plane], ["p0", "p1"]),
                               (xy_sjtsk_csv, ["sjtsk %r %r" % (-e, -n) for e, n in plane], ["1", "2"]),
                               (yx_csv, ["sjtsk %r %r" % (-e, -n) for e, n in plane], ["b0", "b1"]),
                               (yx_bare_csv, ["sjtsk %r %r" % (-e, -n) for e, n in plane], ["1", "2"])):
    out, err, status = run(["--zmvm", "--orbeta", "--format=tsv", "--points", path])
    # Without a name or id column, the feature's number names the point.
    check(sorted({l.rsplit("\t", 1)[1] for l in out.rstrip("\n").split("\n")[1:]}) == ids,
          "--points %s: ids %r" % (os.path.basename(path), out[-40:]))
    expected, _, _ = run(["--zmvm", "--orbeta", "--batch", "--format=tsv"], "\n".join(typed_lines) + "\n")
    check(status == 0 and err == "", "--points %s: %d %s" % (path, status, err))
    check([l.rsplit("\t", 1)[0] for l in out.rstrip("\n").split("\n")[1:]] == expected.rstrip("\n").split("\n")[1:],
          "--points %s: the sheets of the points typed" % os.path.basename(path))

# Sources that cannot be used, each refused with its reason.
utm = os.path.join(scratch, "utm.gpkg")
tool(["ogr2ogr", "-f", "GPKG", utm, csv_path, "-oo", "X_POSSIBLE_NAMES=lon", "-oo", "Y_POSSIBLE_NAMES=lat",
      "-s_srs", "EPSG:4326", "-t_srs", "EPSG:32633"])
no_crs = os.path.join(scratch, "nocrs.shp")
tool(["ogr2ogr", "-f", "ESRI Shapefile", no_crs, csv_path, "-oo", "X_POSSIBLE_NAMES=lon",
      "-oo", "Y_POSSIBLE_NAMES=lat"])
os.remove(os.path.join(scratch, "nocrs.prj"))  # a Shapefile without its .prj
junk = os.path.join(scratch, "junk.gpkg")
with open(junk, "w") as f:
    f.write("not a GeoPackage\n")
# Numbers outside the system the columns name, a point beyond the range of
# WGS 84, and what is no file of points: refused at once, never read until
# it ends (a named pipe nobody writes into would never end).
def text_file(name, text):
    path = os.path.join(scratch, name)
    with open(path, "w") as f:
        f.write(text)
    return path


# Named pipes and /dev/null are POSIX files: a Windows build (the program
# runs under Wine) has neither, and those two cases are left out there.
windows = os.environ.get("KLADOMER_TEST_TARGET") == "windows"
special = []
if windows:
    print("skipped on Windows: --points from a named pipe and from /dev/null (no such files there)")
else:
    fifo = os.path.join(scratch, "points.fifo")
    if os.path.exists(fifo):
        os.remove(fifo)
    os.mkfifo(fifo)
    special = [(fifo, "není obyčejný soubor"), ("/dev/null", "není obyčejný soubor")]
for path, message in [(os.path.join(scratch, "all.gpkg"), "není bod, ale Polygon"),
                      (utm, "není WGS 84, ETRS89 ani EPSG:5514"),
                      (no_crs, "nemá souřadnicový systém"),
                      (junk, "nelze otevřít jako zdroj GIS"),
                      (os.path.join(scratch, "missing.gpkg"), "soubor neexistuje"),
                      *special,
                      (scratch, "je to složka"),
                      (text_file("en_positive.csv", "E,N\n742798.75,1043010.48\n"),
                       "čísla E a N (EPSG:5514) mají být záporná"),
                      (text_file("sjtsk_negative.csv", "SJTSKY,SJTSKX\n-742798.75,-1043010.48\n"),
                       "čísla Y a X (S-JTSK) mají být kladná"),
                      (text_file("xy_mixed.csv", "X,Y\n-742798.75,1043010.48\n"), "nejsou obě záporná"),
                      (text_file("xy_changing.csv", "X,Y\n-742798.75,-1043010.48\n742798.75,1043010.48\n"),
                       "prvek 2 vrstvy xy_changing: čísla X a Y nejsou záporná"),
                      (text_file("xy_far.csv", "X,Y\n-1e300,-1043010.48\n"), "mimo rozsah soustavy"),
                      (text_file("lat_far.csv", "lat,lon\n95,14\n"), "souřadnice WGS 84 leží mimo rozsah"),
                      (text_file("far.gpx", '<?xml version="1.0"?>\n<gpx version="1.1" creator="t" '
                                            'xmlns="http://www.topografix.com/GPX/1/1"><wpt lat="1e308" lon="14.4">'
                                            '<name>A</name></wpt></gpx>\n'), "souřadnice WGS 84 leží mimo rozsah")]:
    try:
        result = subprocess.run([cli, "--all", "--points", path], capture_output=True, timeout=60)
        out, err, status = result.stdout.decode(), result.stderr.decode(), result.returncode
    except subprocess.TimeoutExpired:
        out, err, status = "", "timed out", -1
    check(status == 1 and out == "" and message in err and err.startswith("kladomer-cli: body ze souboru "),
          "--points %s: %d %r" % (os.path.basename(path), status, err))

# A point's name in a message is shown visibly, a line end in it too.
named = text_file("named.csv", 'name,lat,lon\n"a\nb",40,10\n')
out, err, status = run(["--orbeta", "--format=tsv", "--points", named])
check(status == 0 and err == "bod a\\x0Ab: Bod leží mimo území ČSR\n", "--points named.csv: %d %r" % (status, err))

# --- unique sheets -----------------------------------------------------------
neighbours = "".join("sjtsk %d %d\n" % (743000 + 40 * i, 1043000 + 30 * i) for i in range(1, 21))
path = os.path.join(scratch, "unique.gpkg")
out, err, status = run(["--all", "--batch", "--unique", "-o", path], neighbours)
check(status == 0 and err == "", "--unique: %d %s" % (status, err))
unique = features(path, "sheets")
keys = [(f["properties"]["series"], f["properties"]["scale"], f["properties"]["sheet"]) for f in unique]
check(len(keys) == len(set(keys)), "--unique: each sheet once")
m33 = [f for f in unique if f["properties"]["sheet"] == "M-33"]
check(len(m33) == 1 and m33[0]["properties"]["lines"] == "1-20" and m33[0]["properties"]["count"] == 20,
      "--unique: the lines of M-33 %r" % [f["properties"] for f in m33])
per_point, _, _ = run(["--all", "--batch", "--format=tsv"], neighbours)
check(sum(f["properties"]["count"] for f in unique)
      == sum(1 for r in per_point.split("\n")[1:] if r and r.split("\t")[4]), "--unique: every record counted")

# A Shapefile's table holds at most 254 bytes a text: each lines value of
# --unique there whole, as the GeoPackage has it, or the file refused with
# the length, never a value cut.  520 points scattered over the territory
# and 520 in a row.
scatter = random.Random(520)
for name, records in (("scattered", "".join("sjtsk %.1f %.1f\n" % (scatter.uniform(600000, 800000),
                                                                 scatter.uniform(1000000, 1100000))
                                            for _ in range(520))),
                      ("row", "".join("sjtsk %d %d\n" % (743000 + i, 1043000 + i) for i in range(520)))):
    gpkg, shp = os.path.join(scratch, name + ".gpkg"), os.path.join(scratch, name + ".shp")
    run(["--all", "--batch", "--unique", "-o", gpkg], records)
    whole = {(f["properties"]["series"], f["properties"]["sheet"]): f["properties"]["lines"]
             for f in features(gpkg, "sheets")}
    longest = max(len(v.encode()) for v in whole.values())
    out, err, status = run(["--all", "--batch", "--unique", "-o", shp], records)
    if longest > 254:
        check(status == 1 and "pole lines" in err and "nejvýš 254" in err and len(err.strip().split("\n")) == 1
              and not os.path.exists(shp), "--unique %s .shp: refused %d %r" % (name, status, err))
    else:
        cut = {(f["properties"]["series"], f["properties"]["sheet"]): f["properties"]["lines"] for f in features(shp)}
        check(status == 0 and cut == whole, "--unique %s .shp: the lines of the GeoPackage %d %r" % (name, status, err))
    print("--unique %s: lines at most %d bytes, .shp exit %d" % (name, longest, status))

# An overwritten Shapefile is a new file set: the spatial index GIS programs
# made of the old one (.qix, of its sheets and of its points) goes with it,
# so a spatial query finds the new sheets.
overwritten = os.path.join(scratch, "over.shp")
run(["--orbeta", "-o", overwritten, "sjtsk", "600000", "1150000"])
for layer in ("over", "over_points"):
    _, err, status = tool(["ogrinfo", os.path.join(scratch, layer + ".shp"), "-sql",
                           "CREATE SPATIAL INDEX ON " + layer])
    check(status == 0 and os.path.exists(os.path.join(scratch, layer + ".qix")), "made %s.qix: %s" % (layer, err))
open(os.path.join(scratch, "over.sbn"), "w").write("old index\n")
out, err, status = run(["--orbeta", "-o", overwritten, "sjtsk", "743000", "1043000"])
check(status == 0 and err == "", "overwrite: %d %r" % (status, err))
left = sorted(n for n in os.listdir(scratch) if n.startswith("over"))
check(left == sorted("over%s.%s" % (p, e) for p in ("", "_points") for e in ("cpg", "dbf", "prj", "shp", "shx")),
      "overwrite: the new file set alone %r" % left)
found, err, status = tool(["ogrinfo", "-ro", "-al", "-q", "-spat", "-743500", "-1043500", "-742500", "-1042500",
                           overwritten])
check(status == 0 and found.count("OGRFeature(over)") == 5, "overwrite: a spatial query finds the new sheets %r"
      % found[:200])

# --- frames on Pulkovo 1942(83) -----------------------------------------------
# A line with --s42 and one without: the IMW frames of the first in the s42
# fields with the Bessel ones null, of the second the other way round, with
# the values of the tab-separated text, in a GeoPackage and a Shapefile (the
# Shapefile's table keeps the names, at most 10 characters, and its numbers
# with 15 decimals, so its values are compared to within 1e-12).
BESSEL = ["besselLatS", "besselLatN", "besselLonW", "besselLonE"]
S42 = ["s42LatS", "s42LatN", "s42LonW", "s42LonE"]
datum_batch = "--s42 sjtsk 743000 1043000\nsjtsk 743000 1043000\n"
datum_tsv, _, _ = run(["--gauss", "--batch", "--format=tsv"], datum_batch)
datum_header, *datum_rows = [r.split("\t") for r in datum_tsv.rstrip("\n").split("\n")]
expected = sorted((int(r[0]), r[4]) + tuple(None if v == "" else float(v) for v in r[5:])
                  for r in datum_rows)
for name in ("datum.gpkg", "datum.shp"):
    path = os.path.join(scratch, name)
    out, err, status = run(["--gauss", "--batch", "-o", path], datum_batch)
    check(status == 0 and err == "", "%s: %d %r" % (name, status, err))
    written = features(path, "sheets" if name.endswith(".gpkg") else None)
    got = sorted((p["line"], p["sheet"]) + tuple(p.get(f) for f in datum_header[5:])
                 for p in (f["properties"] for f in written))
    if name.endswith(".gpkg"):
        check(len(got) == 22 and got == expected, "%s: frames as in the text %r" % (name, got[:2]))
    else:
        check(len(got) == 22 and [g[:2] for g in got] == [e[:2] for e in expected], "%s: the sheets" % name)
        check(all((a is None) == (b is None) and (a is None or abs(a - b) < 1e-12)
                  for g, e in zip(got, expected) for a, b in zip(g[2:], e[2:])),
              "%s: frames as in the text, decimals kept %r" % (name, got[:2]))
    check(all((p["line"] == 1) == all(p[f] is None for f in BESSEL) and
              (p["line"] == 1) == all(p[f] is not None for f in S42) for p in (f["properties"] for f in written)),
          "%s: the frame of line 1 under s42, of line 2 under bessel" % name)

# --- the sheets of a designation and of an area ------------------------------
# The same sheets as the tab-separated text, in EPSG:5514 exactly their
# corners, and no points; a designation that names no sheet makes no file.
for args, name in ((["sheet", "Praha", "7-1/41"], "named.gpkg"),
                   (["--zmvm", "--orbeta", "--scale=1000,2000", "area", "sjtsk", "742500", "1043000", "745000",
                     "1045000"], "area.gpkg")):
    path = os.path.join(scratch, name)
    out, err, status = run(["-o", path] + args)
    check(status == 0 and out == "" and err == "", "%s: %d %r" % (name, status, err))
    tsv, _, _ = run(["--format=tsv"] + args)
    expected = sorted((r.split("\t")[3], r.split("\t")[4]) + tuple(float(v) for v in r.split("\t")[9:13])
                      for r in tsv.rstrip("\n").split("\n")[1:])
    written = features(path, "sheets")
    got = []
    for f in written:
        p = f["properties"]
        xs = [c[0] for c in f["geometry"]["coordinates"][0]]
        ys = [c[1] for c in f["geometry"]["coordinates"][0]]
        check(len(xs) == 5 and (p["sjtskYMin"], p["sjtskYMax"], p["sjtskXMin"], p["sjtskXMax"])
              == (-max(xs), -min(xs), -max(ys), -min(ys)), "%s: corners of %s" % (name, p["sheet"]))
        got.append((str(p["scale"]), p["sheet"], p["sjtskYMin"], p["sjtskYMax"], p["sjtskXMin"], p["sjtskXMax"]))
    check(len(expected) > 1 and sorted(got) == expected, "%s: the sheets of the text %r" % (name, sorted(got)[:3]))
    check(features(path, "points") == [], "%s: no points" % name)
# Every format takes the sheets of a designation and of an area, its points
# layer (or file) there and empty, and GDAL reads back every record of the
# tab-separated text; a DXF drawing holds the framed ones.  FlatGeobuf,
# which holds no record without geometry, refuses the nomenclature at once.
commands = (["sheet", "DCCL-ML"], ["sheet", "Praha", "7-1/41"], ["sheet", "M-33-65-D-b-3"],
            ["--orbeta", "area", "sjtsk", "742000", "1042000", "744000", "1044000"],
            ["--all", "--scale=5000,2000", "area", "wgs84", "50.05", "14.40", "50.08", "14.45"],
            ["--all", "area", "epsg5514", "-744000", "-1044000", "-743000", "-1043000"])
for args in commands:
    tsv, _, _ = run(["--format=tsv"] + args)
    rows = [r.split("\t") for r in tsv.rstrip("\n").split("\n")[1:]]
    records = sorted((r[2], r[3], r[4]) for r in rows)
    with_nomenclature = any(r[2] == "nomenclature" for r in rows)
    check(len(records) > 1, "%r: the text's records %r" % (args, records[:3]))
    drawn = {}  # CRS -> the records with a geometry in the GeoPackage
    for extension, crs in ((".gpkg", 5514), (".gpkg", 4326), (".shp", 5514), (".shp", 4326), (".dxf", 5514),
                           (".dxf", 4326), (".kml", 4326), (".fgb", 5514), (".fgb", 4326), (".geojson", 4326),
                           (".geojson", 5514), (".csv", 4326), (".csv", 5514)):
        folder = os.path.join(scratch, "modes")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        path = os.path.join(folder, "x" + extension)
        out, err, status = run(["-o", path, "--crs=EPSG:%d" % crs] + args)
        what = "%s %d %s" % (extension, crs, " ".join(args))
        if extension == ".fgb" and (with_nomenclature or len(drawn[crs]) < len(records)):
            reason = "nomenklatur" if with_nomenclature else "nemá v souřadnicovém systému souboru polohu"
            check(status == 1 and reason in err and "FlatGeobuf" in err and os.listdir(folder) == [],
                  "%s: %d %r" % (what, status, err))
            continue
        check(status == 0 and out == "" and err == "", "%s: %d %r" % (what, status, err))
        if extension == ".dxf":
            texts = [f["properties"] for f in features(path) if f["properties"].get("Text")]
            check(sorted((t["Layer"], t["Text"]) for t in texts) == sorted((r[0], r[2]) for r in drawn[crs]),
                  "%s: the drawn sheets" % what)
            continue
        one_layer_a_file = extension in (".shp", ".fgb", ".geojson", ".csv")
        sheets = features(path) if one_layer_a_file else features(path, "sheets")
        name = "Name" if extension == ".kml" else "sheet"
        got = [(f["properties"]["series"], "" if f["properties"].get("scale") is None else str(f["properties"]["scale"]),
                f["properties"][name]) for f in sheets]
        check(sorted(got) == records, "%s: the records of the text %r" % (what, [g for g in got if g not in records][:3]))
        if extension == ".gpkg":
            drawn[crs] = [g for g, f in zip(got, sheets) if f["geometry"]]
        points_path = os.path.join(folder, "x_points" + extension) if one_layer_a_file else path
        check(os.path.exists(points_path) and features(points_path, None if one_layer_a_file else "points") == [],
              "%s: an empty points layer" % what)
missing = os.path.join(scratch, "unnamed.gpkg")
out, err, status = run(["-o", missing, "sheet", "Prha", "7-1/41"])
check(status == 1 and "Prha" in err and not os.path.exists(missing), "no sheet, no file: %d %r" % (status, err))

# --- a failed write keeps the previous file ----------------------------------
keep = os.path.join(scratch, "keep.gpkg")
shutil.copy(os.path.join(scratch, "all.gpkg"), keep)
before = open(keep, "rb").read()
out, err, status = run(["--all", "--batch", "-o", keep, "--driver", "NoSuchDriver"], batch)
check(status == 2 and "NoSuchDriver" in err and open(keep, "rb").read() == before, "unknown driver: %r" % err)
# MapInfo's tables hold no empty value: refused before anything is written.
for name in ("keep.tab", "keep.mif"):
    out, err, status = run(["--all", "-o", os.path.join(scratch, name), "--driver=MapInfo File", "sjtsk", "743000",
                            "1043000"])
    check(status == 1 and "MapInfo" in err and not [n for n in os.listdir(scratch) if n.startswith(name[:-4] + ".")
                                                    and n != "keep.gpkg"], "MapInfo %s: %d %r" % (name, status, err))
folder_as_file = os.path.join(scratch, "folder.gpkg")
os.mkdir(folder_as_file)
out, err, status = run(["--all", "-o", folder_as_file, "sjtsk", "743000", "1043000"])
check(status == 1 and err.startswith("kladomer-cli: ") and os.path.isdir(folder_as_file),
      "a folder in the way: %d %r" % (status, err))
check(not [n for n in os.listdir(scratch) if ".part" in n], "no temporary files left: %r"
      % [n for n in os.listdir(scratch) if ".part" in n])

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all checks passed")
