#!/usr/bin/python3
"""The polygon files of `kladomer-cli area --polygon` against PROJ and Shapely.

- A polygon in S-JTSK latitude and longitude (EPSG:4156) gives the sheets of
  the same polygon taken to WGS 84 by PROJ (through EPSG:5239, the
  transformation the program pins) and of the same polygon taken to
  EPSG:5514 by PROJ's own conversion; read as WGS 84 it would not.  The
  same polygons written by GDAL as GeoPackage, Shapefile, KML and FlatGeobuf
  give the same sheets.
- Files in other systems are refused, naming the system.
- Polygons Shapely calls invalid (a hole outside its shell, a bow-tie, a
  figure of eight, a hole across its shell, a NaN vertex) are refused with
  the reason, never answered with fewer sheets; those it calls valid are
  taken.
- For random valid polygons with holes in EPSG:5514, the sheets are those
  whose frames share an area with the polygon by Shapely's intersection.

Usage: polygon_test.py KLADOMER_CLI WORKDIR
"""
import json
import math
import os
import random
import subprocess
import sys

from osgeo import gdal
from pyproj import Transformer
from pyproj.transformer import TransformerGroup
from shapely.geometry import Polygon, box, shape

CLI, WORK = sys.argv[1], sys.argv[2]
os.makedirs(WORK, exist_ok=True)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args):
    return subprocess.run([CLI, *args], capture_output=True, text=True)


def write(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def geojson(rings, crs=None):
    g = {"type": "Polygon", "coordinates": [[list(p) for p in ring] for ring in rings]}
    if crs:
        g["crs"] = {"type": "name", "properties": {"name": crs}}
    return json.dumps(g)


def sheets(path, *series):
    r = run(*series, "--format=tsv", "area", "--polygon=" + path)
    check(r.returncode == 0, f"{path} {series}: exit {r.returncode}: {r.stderr}")
    return {tuple(line.split("\t")[2:5]) for line in r.stdout.splitlines()[1:]}


# --- EPSG:4156 -------------------------------------------------------------
bessel = [(14.4012, 50.0731), (14.4333, 50.0702), (14.4521, 50.0853), (14.4417, 50.1012),
          (14.4195, 50.0987), (14.4088, 50.0866)]
bessel.append(bessel[0])
pinned = [t for t in TransformerGroup("EPSG:4156", "EPSG:4326", always_xy=True).transformers
          if "S-JTSK to WGS 84 (5)" in t.description]
check(len(pinned) == 1, "PROJ offers EPSG:5239 between EPSG:4156 and EPSG:4326")
to_wgs84 = pinned[0]
to_plane = Transformer.from_crs("EPSG:4156", "EPSG:5514", always_xy=True)
wgs84 = [to_wgs84.transform(lon, lat) for lon, lat in bessel]
plane = [to_plane.transform(lon, lat) for lon, lat in bessel]
f4156 = write("bessel.geojson", geojson([bessel], "urn:ogc:def:crs:EPSG::4156"))
f4326 = write("bessel_as_wgs84_by_proj.geojson", geojson([wgs84]))
f5514 = write("bessel_as_epsg5514_by_proj.geojson", geojson([plane], "EPSG:5514"))
fwrong = write("bessel_read_as_wgs84.geojson", geojson([bessel]))
for series in (["--zmvm", "--scale=500,1000,2000"], ["--orbeta"], ["--gauss", "--scale=5000,2000,1000"]):
    got = sheets(f4156, *series)
    check(len(got) > 10, f"EPSG:4156 {series}: {len(got)} sheets")
    check(got == sheets(f4326, *series),
          f"EPSG:4156 {series}: differs from the polygon taken to WGS 84 by PROJ")
    check(got == sheets(f5514, *series),
          f"EPSG:4156 {series}: differs from the polygon taken to EPSG:5514 by PROJ")
    check(got != sheets(fwrong, *series), f"EPSG:4156 {series}: the same numbers read as WGS 84 give the same sheets")
print("EPSG:4156:", len(sheets(f4156, "--zmvm", "--scale=500")), "sheets 1:500 as through PROJ")

# The same polygons in the GIS formats GDAL writes: read through GDAL, with
# the system their layers carry.
gdal.UseExceptions()
for source, driver, ext in [(f4156, "GPKG", "gpkg"), (f4156, "ESRI Shapefile", "shp"), (f4326, "KML", "kml"),
                            (f5514, "FlatGeobuf", "fgb")]:
    target = os.path.join(WORK, os.path.basename(source).replace(".geojson", "." + ext))
    gdal.VectorTranslate(target, source, format=driver)
    for series in (["--zmvm", "--scale=500,1000"], ["--gauss", "--scale=5000"]):
        check(sheets(target, *series) == sheets(f4156, *series), f"{target} {series}: differs from the GeoJSON")
mercator_gpkg = os.path.join(WORK, "mercator.gpkg")
gdal.VectorTranslate(mercator_gpkg, f4326, format="GPKG", dstSRS="EPSG:3857")
r = run("--zmvm", "area", "--polygon=" + mercator_gpkg)
check(r.returncode == 1 and "je v systému EPSG:3857" in r.stderr, f"GeoPackage in EPSG:3857: {r.stderr!r}")

# --- systems refused by name -----------------------------------------------
square_degrees = [(14.40, 50.07), (14.45, 50.07), (14.45, 50.10), (14.40, 50.10), (14.40, 50.07)]
mercator = [Transformer.from_crs("EPSG:4326", "EPSG:3857", always_xy=True).transform(*p) for p in square_degrees]
utm = [Transformer.from_crs("EPSG:4326", "EPSG:32633", always_xy=True).transform(*p) for p in square_degrees]
for name, crs, ring in [("3857", "EPSG:3857", mercator), ("3857-degrees", "EPSG:3857", square_degrees),
                        ("4818", "urn:ogc:def:crs:EPSG::4818", square_degrees), ("5513", "EPSG:5513", plane),
                        ("32633", "EPSG:32633", utm)]:
    r = run("--zmvm", "area", "--polygon=" + write(f"crs{name}.geojson", geojson([ring], crs)))
    code = crs.split(":")[-1]
    check(r.returncode == 1 and f"je v systému EPSG:{code}, který --polygon nepřevádí" in r.stderr and not r.stdout,
          f"{crs}: exit {r.returncode}, {r.stderr!r}")
r = run("--zmvm", "area", "--polygon=" + write("srid3857.wkt", "SRID=3857;POLYGON ((%s))" % ", ".join(
    "%r %r" % p for p in mercator)))
check(r.returncode == 1 and "EPSG:3857" in r.stderr, f"WKT SRID=3857: {r.stderr!r}")

# --- polygons not drawn as valid -------------------------------------------
# In EPSG:5514 E, N.  Praha 7-1/24 is Y 742 500 to 743 125, X 1 042 500 to
# 1 043 000.
shell = [(-742600, -1042600), (-743000, -1042600), (-743000, -1042900), (-742600, -1042900), (-742600, -1042600)]
crs5514 = "EPSG:5514"
shell_alone = sheets(write("shell.geojson", geojson([shell], crs5514)), "--zmvm", "--scale=1000")
check(shell_alone == {("largescale", "1000", "Praha 7-1/24")}, f"the shell alone: {shell_alone}")
invalid = {
    "hole outside its shell": ([shell, [(-744000, -1042600), (-744100, -1042600), (-744100, -1042700),
                                        (-744000, -1042600)]], "Díra 1 neleží uvnitř vnější hranice"),
    # The crossing inside Praha 7-1/24; the two lobes reach 7-1/42 and 7-1/44.
    "bow-tie": ([[(-741900, -1041600), (-743700, -1043900), (-741900, -1043900), (-743700, -1041600),
                  (-741900, -1041600)]], "protíná sama sebe"),
    "figure of eight": ([[(-742600, -1042600), (-742800, -1042750), (-743000, -1042600), (-743000, -1042900),
                          (-742800, -1042750), (-742600, -1042900), (-742600, -1042600)]], "se sama sebe dotýká"),
    "hole across its shell": ([shell, [(-742900, -1042700), (-743100, -1042700), (-743100, -1042800),
                                       (-742900, -1042700)]], "Díra 1 protíná vnější hranici"),
}
for what, (rings, says) in invalid.items():
    polygon = Polygon(rings[0], rings[1:])
    check(not polygon.is_valid, f"{what}: Shapely takes it as valid")
    r = run("--zmvm", "--scale=1000", "--format=tsv", "area",
            "--polygon=" + write(what.replace(" ", "_") + ".geojson", geojson(rings, crs5514)))
    check(r.returncode == 1 and says in r.stderr and len(r.stdout.splitlines()) <= 1, f"{what}: exit {r.returncode}, {r.stderr!r}")
    print(f"{what}: refused ({r.stderr.strip()})")
nan_wkt = "SRID=5514;POLYGON ((-742600 -1042600, -743000 -1042600, NaN NaN, -742600 -1042900, -742600 -1042600))"
for name, text in [("nan.wkt", nan_wkt), ("allnan.wkt", "SRID=5514;POLYGON ((nan nan, nan nan, nan nan, nan nan))"),
                   ("nan.geojson", geojson([shell], crs5514).replace("-743000, -1042600", "-743000, NaN")),
                   ("minusnan.geojson", geojson([shell], crs5514).replace("-743000, -1042600", "-nan, -1042600")),
                   ("minusinf.geojson", geojson([shell], crs5514).replace("-743000, -1042600", "-inf, -1042600"))]:
    r = run("--zmvm", "--format=tsv", "area", "--polygon=" + write(name, text))
    check(r.returncode == 1 and "NaN a nekonečno" in r.stderr and len(r.stdout.splitlines()) <= 1, f"{name}: {r.returncode} {r.stderr!r}")
valid = {
    "hole touching its shell at a point": [shell, [(-742600, -1042700), (-742700, -1042650), (-742700, -1042750),
                                                   (-742600, -1042700)]],
    "repeated vertex": [[shell[0], shell[1], shell[1], shell[2], shell[3], shell[4]]],
}
for what, rings in valid.items():
    check(Polygon(rings[0], rings[1:]).is_valid, f"{what}: Shapely calls it invalid")
    got = sheets(write(what.replace(" ", "_") + ".geojson", geojson(rings, crs5514)), "--zmvm", "--scale=1000")
    check(got == shell_alone, f"{what}: {got}")

# --- random valid polygons against Shapely ---------------------------------
def frames(series, scale, y0, x0, y1, x1):
    r = run(series, f"--scale={scale}", "--format=tsv", "area", "sjtsk", repr(y0), repr(x0), repr(y1), repr(x1))
    check(r.returncode == 0, f"bounds {series} {scale}: {r.stderr}")
    lines = r.stdout.splitlines()
    head = lines[0].split("\t")
    at = [head.index(k) for k in ("sheet", "sjtskYMin", "sjtskYMax", "sjtskXMin", "sjtskXMax")]
    out = {}
    for line in lines[1:]:
        f = line.split("\t")
        out[f[at[0]]] = box(float(f[at[1]]), float(f[at[3]]), float(f[at[2]]), float(f[at[4]]))
    return out


rng = random.Random(2027)
tried = 0
while tried < 30:
    cy, cx = rng.uniform(600000, 800000), rng.uniform(1000000, 1150000)
    radius = rng.uniform(300, 3000)
    k = rng.randint(5, 60)
    angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(k))
    outer = [(cy + radius * rng.uniform(0.4, 1) * math.cos(a), cx + radius * rng.uniform(0.4, 1) * math.sin(a))
             for a in angles]
    holes = []
    for _ in range(rng.randint(0, 3)):
        hy, hx = cy + rng.uniform(-0.3, 0.3) * radius, cx + rng.uniform(-0.3, 0.3) * radius
        hr = radius * rng.uniform(0.02, 0.15)
        holes.append([(hy + hr * math.cos(a), hx + hr * math.sin(a)) for a in
                      sorted(rng.uniform(0, 2 * math.pi) for _ in range(rng.randint(3, 9)))])
    polygon = Polygon(outer, holes)
    if not polygon.is_valid or len(polygon.interiors) != len(holes):
        continue
    tried += 1
    rings = [[(-y, -x) for y, x in ring + ring[:1]] for ring in [outer] + holes]
    path = write(f"random{tried}.geojson", geojson(rings, crs5514))
    series, scale = rng.choice([("--orbeta", 1000), ("--orbeta", 500), ("--zmvm", 1000), ("--zmvm", 500),
                                ("--zmvm", 2000), ("--orbeta", 2000)])
    y0, x0, y1, x1 = polygon.bounds
    expected = {name for name, frame in frames(series, scale, y0, x0, y1, x1).items()
                if frame.intersection(polygon).area > frame.area * 1e-6}
    doubtful = {name for name, frame in frames(series, scale, y0, x0, y1, x1).items()
                if 0 < frame.intersection(polygon).area <= frame.area * 1e-6}
    got = {s[2] for s in sheets(path, series, f"--scale={scale}")}
    check(expected <= got and got <= expected | doubtful,
          f"random polygon {tried} {series} {scale}: missing {sorted(expected - got)[:5]}, "
          f"extra {sorted(got - expected - doubtful)[:5]}")
print("random polygons checked against Shapely:", tried)

if failures:
    print(len(failures), "failures")
    sys.exit(1)
print("all passed")
