#!/usr/bin/env python3
"""IMW frames of kladomer-cli's GIS files against PROJ, read back by GDAL.

    imw_frames_test.py KLADOMER_CLI SCRATCH_DIR

For random points of the territory and every scale of the IMW series, on
Pulkovo 1942(83) (--s42) and on the Bessel ellipsoid, in EPSG:5514 and in
EPSG:4326: every polygon lies within 0.1 m of its frame's graticule taken
through pyproj (Pulkovo: EPSG:15998, then EPSG:5239 and the Krovak
conversion of EPSG:5514; Bessel: EPSG:5239), both ways: the graticule
sampled between the vertices lies near the polygon's outline, and every
vertex lies on the graticule.  Every polygon holds its point.  The largest
distance found is printed for each case.  IMW sheets far from the territory
(New York, the southern twins of a designation) have their place in
EPSG:4326 through EPSG:5239 alone, marked approx, in the GIS file and in
the GeoJSON of standard output; those of the territory are not marked.
Run under LC_ALL=C.
"""

import json
import math
import os
import random
import shutil
import subprocess
import sys

import numpy
import pyproj
from osgeo import ogr
from pyproj.crs import CoordinateOperation
from shapely.geometry import LineString, Point, Polygon

cli, scratch = sys.argv[1:3]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
failures = []
TOLERANCE = 0.1  # metres


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, text=""):
    result = subprocess.run([cli] + args, input=text.encode(), capture_output=True)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def pipeline(code):
    return pyproj.Transformer.from_pipeline(CoordinateOperation.from_epsg(code).to_proj4())


# Latitude, longitude in degrees through each operation (the pipelines of
# EPSG take and give latitude first).
pulkovo_to_wgs = pipeline(15998)
bessel_to_wgs = pipeline(5239)
krovak = pyproj.Transformer.from_crs("EPSG:4156", "EPSG:5514")  # a conversion, no datum shift
INVERSE = pyproj.enums.TransformDirection.INVERSE
# The Bessel longitudes of the sheet fields count from Ferro at
# 17°39′59.7354″ W of Greenwich, EPSG:4156's from 17°40′: a field's
# longitude is EPSG:4156's plus 0.2646″.
FERRO_TO_EPSG = (17 + 39 / 60 + 59.7354 / 3600) - (17 + 40 / 60)


def graticule(datum, crs, lat, lon):
    """Frame points (arrays of latitude, longitude) in the file's CRS, x and y."""
    if datum == "s42":
        lat, lon = pulkovo_to_wgs.transform(lat, lon)
    else:
        lat, lon = bessel_to_wgs.transform(lat, lon + FERRO_TO_EPSG)
    if crs == 4326:
        return numpy.asarray(lon), numpy.asarray(lat)
    lat, lon = bessel_to_wgs.transform(lat, lon, direction=INVERSE)
    e, n = krovak.transform(lat, lon)
    return numpy.asarray(e), numpy.asarray(n)


def back_to_frame(datum, crs, x, y):
    """Vertices of the file's CRS back to the frame's own latitude, longitude."""
    if crs == 5514:
        lat, lon = krovak.transform(x, y, direction=INVERSE)
        lat, lon = bessel_to_wgs.transform(lat, lon)
    else:
        lat, lon = y, x
    if datum == "s42":
        return pulkovo_to_wgs.transform(lat, lon, direction=INVERSE)
    lat, lon = bessel_to_wgs.transform(lat, lon, direction=INVERSE)
    return lat, numpy.asarray(lon) - FERRO_TO_EPSG


def metres(crs, latitude):
    """Metres per unit of x and y near a latitude."""
    if crs == 5514:
        return 1.0, 1.0
    return 111320.0 * math.cos(math.radians(latitude)), 110574.0


# Points of the territory: random S-JTSK points, those the program does not
# call outside kept.
generator = random.Random(25)
candidates = ["sjtsk %.2f %.2f" % (generator.uniform(440000, 890000), generator.uniform(940000, 1220000))
              for _ in range(900)]
probe = os.path.join(scratch, "probe.gpkg")
_, err, status = run(["--gauss", "--batch", "-o", probe], "\n".join(candidates) + "\n")
check(status == 0, "probe: %d %s" % (status, err))
inside = []
source = ogr.Open(probe)
for f in source.GetLayerByName("points"):
    if not f["outside"]:
        inside.append(candidates[f["line"] - 1])
source = None
check(len(inside) >= 500, "points of the territory: %d" % len(inside))
points = inside[:500]


def check_territory():
    """The frames of the random points, in both datums and systems."""
    for datum in ("s42", "bessel"):
        prefix = "--s42 " if datum == "s42" else ""
        batch = "".join(prefix + p + "\n" for p in points)
        lat_fields = ("s42LatS", "s42LatN", "s42LonW", "s42LonE") if datum == "s42" else \
            ("besselLatS", "besselLatN", "besselLonW", "besselLonE")
        for crs in (5514, 4326):
            path = os.path.join(scratch, "%s_%d.gpkg" % (datum, crs))
            _, err, status = run(["--gauss", "--batch", "--crs", "EPSG:%d" % crs, "-o", path], batch)
            check(status == 0 and err == "", "%s %d: %d %r" % (datum, crs, status, err))
            dataset = ogr.Open(path)
            point_of = {}
            for f in dataset.GetLayerByName("points"):
                g = f.GetGeometryRef()
                point_of[f["line"]] = Point(g.GetX(), g.GetY())
            scales, worst, worst_vertex, undrawn, outside, rings, marked = set(), 0.0, 0.0, [], [], {}, []
            for f in dataset.GetLayerByName("sheets"):
                if f["series"] != "imw":
                    continue
                scales.add(f["scale"])
                g = f.GetGeometryRef()
                if g is None:
                    undrawn.append(f["sheet"])
                    continue
                ring = g.GetGeometryRef(0).GetPoints()
                polygon = Polygon(ring)
                if f["approx"]:
                    marked.append(f["sheet"])
                if not polygon.contains(point_of[f["line"]]):
                    outside.append((f["line"], f["sheet"]))
                rings[tuple(f[n] for n in lat_fields)] = (f["sheet"], ring, polygon)
            check(not undrawn, "%s %d: sheets without geometry %r" % (datum, crs, undrawn[:3]))
            check(not marked, "%s %d: sheets of the territory marked approximate %r" % (datum, crs, marked[:3]))
            check(not outside, "%s %d: polygons not holding their point %r" % (datum, crs, outside[:3]))
            check(len(scales) == 11, "%s %d: scales %r" % (datum, crs, sorted(scales)))
            for (south, north, west, east), (sheet, ring, polygon) in rings.items():
                far, vertex = distances(datum, crs, south, north, west, east, ring)
                check(far <= TOLERANCE, "%s %d: %s lies %.3f m from its graticule" % (datum, crs, sheet, far))
                check(vertex <= TOLERANCE, "%s %d: a vertex of %s %.3f m off its graticule" % (datum, crs, sheet, vertex))
                worst, worst_vertex = max(worst, far), max(worst_vertex, vertex)
            print("%s EPSG:%d: %d frames, graticule at most %.4f m from the polygon, vertices at most %.4f m off"
                  % (datum, crs, len(rings), worst, worst_vertex))


def distances(datum, crs, south, north, west, east, ring):
    """How far the frame's graticule lies from the polygon's outline, and the
    vertices from the graticule, metres."""
    # The graticule between the vertices: four samples a piece.
    samples = max(64, 4 * len(ring))
    s = numpy.linspace(0, 1, samples)
    lat = numpy.concatenate([numpy.full(samples, south), south + (north - south) * s,
                             numpy.full(samples, north), north + (south - north) * s])
    lon = numpy.concatenate([west + (east - west) * s, numpy.full(samples, east),
                             east + (west - east) * s, numpy.full(samples, west)])
    x, y = graticule(datum, crs, lat, lon)
    kx, ky = metres(crs, (south + north) / 2)
    outline = LineString([(px * kx, py * ky) for px, py in ring])
    far = max(outline.distance(Point(px * kx, py * ky)) for px, py in zip(x, y))
    # Every vertex on the graticule: one of its coordinates on an edge.
    vx, vy = numpy.array([p[0] for p in ring]), numpy.array([p[1] for p in ring])
    vlat, vlon = back_to_frame(datum, crs, vx, vy)
    off = numpy.minimum(numpy.minimum(abs(numpy.asarray(vlat) - south), abs(numpy.asarray(vlat) - north)),
                        numpy.minimum(abs(numpy.asarray(vlon) - west), abs(numpy.asarray(vlon) - east)))
    vertex = float(off.max()) * 111320.0
    return far, vertex


check_territory()

# Sheets far from the territory, in EPSG:4326.
path = os.path.join(scratch, "distant.gpkg")
# The point abroad typed in WGS 84 lies where it was typed; one typed on
# the Bessel ellipsoid is placed as its sheets are, marked approx too;
# the southern twin of a sheet of the territory lies far from it.
for args, abroad, point_approx in ((["--gauss", "wgs84", "40.7128N", "74.0060W"], "K-18", False),
                                   (["--gauss", "geo", "10", "0", "0", "S", "100", "0", "0", "V"], "C-47", True),
                                   (["sheet", "M-33-65-D-b-3 J"], "-", None),
                                   # Pulkovo frames there go through EPSG:15998, a shift of the
                                   # territory as well: as approximate.
                                   (["--gauss", "--s42", "wgs84", "40.7128N", "74.0060W"], "K-18", False)):
    datum = "s42" if "--s42" in args else "bessel"
    frame = ("s42LatS", "s42LatN", "s42LonW", "s42LonE") if datum == "s42" else \
        ("besselLatS", "besselLatN", "besselLonW", "besselLonE")
    _, err, status = run(["--crs=EPSG:4326", "-o", path] + args)
    # A point abroad is said to lie outside the territory, as in every format.
    said = "" if args[0] == "sheet" else "Bod leží mimo území ČSR\n"
    check(status == 0 and err == said, "%r: %d %r" % (args, status, err))
    dataset = ogr.Open(path)
    worst, count = 0.0, 0
    for f in dataset.GetLayerByName("sheets"):
        if f["series"] != "imw":
            continue
        south, north, west, east = (f[n] for n in frame)
        distant = f["sheet"].startswith(abroad) or (abroad == "-" and south < 0)
        g = f.GetGeometryRef()
        check(g is not None and bool(f["approx"]) == distant, "%r: %s approx %r" % (args, f["sheet"], f["approx"]))
        if g is None or not distant:
            continue
        far, vertex = distances(datum, 4326, south, north, west, east, g.GetGeometryRef(0).GetPoints())
        check(far <= TOLERANCE and vertex <= TOLERANCE, "%r: %s %.3f m, %.3f m" % (args, f["sheet"], far, vertex))
        worst, count = max(worst, far, vertex), count + 1
    check(count > 0, "%r: distant sheets" % args)
    placed = [(f["approx"], f.GetGeometryRef()) for f in dataset.GetLayerByName("points")]
    check(point_approx is None and placed == [] or len(placed) == 1 and placed[0][1] is not None
          and bool(placed[0][0]) == point_approx, "%r: the point %r" % (args, placed))
    print("%s: %d distant frames, at most %.4f m from the graticule" % (" ".join(args), count, worst))
    dataset = None

    # Standard output's GeoJSON places and marks them as the file does: a
    # member approx, true, on the features placed so and on no other.
    text, err, status = run(["--format=geojson"] + args)
    check(status == 0 and err == said, "geojson %r: %d %r" % (args, status, err))
    features = json.loads(text)["features"] if status == 0 else []
    worst, count = 0.0, 0
    for f in features:
        properties, g = f["properties"], f["geometry"]
        if properties["kind"] == "point":
            check(g is not None if point_approx is not None else True, "geojson %r: the point %r" % (args, g))
            check(properties.get("approx", False) == bool(point_approx),
                  "geojson %r: the point approx %r" % (args, properties.get("approx")))
            continue
        if properties["series"] != "imw":
            continue
        south, north, west, east = (properties[n] for n in frame)
        distant = properties["sheet"].startswith(abroad) or (abroad == "-" and south < 0)
        check(g is not None and properties.get("approx", False) == distant,
              "geojson %r: %s geometry %s, approx %r" % (args, properties["sheet"], g and g["type"],
                                                          properties.get("approx")))
        if g is None or not distant:
            continue
        far, vertex = distances(datum, 4326, south, north, west, east, g["coordinates"][0])
        check(far <= TOLERANCE and vertex <= TOLERANCE,
              "geojson %r: %s %.3f m, %.3f m" % (args, properties["sheet"], far, vertex))
        worst, count = max(worst, far, vertex), count + 1
    check(count > 0, "geojson %r: distant sheets" % args)
    print("geojson %s: %d distant frames, at most %.4f m from the graticule" % (" ".join(args), count, worst))

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all checks passed")
