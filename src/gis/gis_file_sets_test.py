#!/usr/bin/env python3
"""The files kladomer-cli -o leaves in the folder, whole or none.

    gis_file_sets_test.py KLADOMER_CLI SCRATCH_DIR [--sanitized]

- every driver, with its extension and without any (--driver): the run
  writes exactly the named file set, each readable by GDAL, or exits 1 with
  a reason and writes nothing; hidden names, names in a subfolder, a
  device, a folder and a missing folder as the name;
- a GeoPackage of 100 000 points is whole;
- a large area write stopped by SIGTERM or SIGINT leaves nothing of ours
  but the earlier file, byte for byte, and exits 143 or 130;
- a write that fails (a file-size limit) ends the run with the reason and
  leaves the earlier file alone, and so does memory that runs out.
"""

import hashlib
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

from osgeo import gdal

gdal.UseExceptions()

cli, scratch = sys.argv[1:3]
# A sanitizer's shadow memory does not fit an address-space limit.
sanitized = "--sanitized" in sys.argv[3:]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
failures = []
started = time.monotonic()


def section(name):
    print("%6.1f s  %s" % (time.monotonic() - started, name), flush=True)


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, cwd, **kwargs):
    result = subprocess.run([cli] + args, cwd=cwd, capture_output=True, **kwargs)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def listing(folder):
    return sorted(os.listdir(folder))


def fresh(name):
    folder = os.path.join(scratch, name)
    os.makedirs(folder)
    return folder


def digest(folder):
    """Every file of the folder with the hash of its bytes."""
    return {name: hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
            for name in listing(folder) if os.path.isfile(os.path.join(folder, name))}


def feature_count(path, driver):
    """Whether GDAL's `driver` opens the file, and its features."""
    if driver == "CSV":
        path = "CSV:" + path  # GDAL takes a CSV file of another name when told
    try:
        dataset = gdal.OpenEx(path, gdal.OF_VECTOR | gdal.OF_READONLY, allowed_drivers=[driver])
    except RuntimeError:
        return 1, 0
    return 0, sum(dataset.GetLayer(i).GetFeatureCount() for i in range(dataset.GetLayerCount()))


POINT = ["--zmvm", "sjtsk", "743000", "1043000"]
SHAPEFILE_PARTS = [".cpg", ".dbf", ".prj", ".shp", ".shx"]

# driver, extension, the files of "out" + extension (None: refused)
drivers = [
    ("GPKG", ".gpkg", lambda n: [n]),
    ("ESRI Shapefile", ".shp", lambda n: sorted(n[:-4] + p for p in SHAPEFILE_PARTS)
     + sorted(n[:-4] + "_points" + p for p in SHAPEFILE_PARTS)),
    ("DXF", ".dxf", lambda n: [n]),
    ("KML", ".kml", lambda n: [n]),
    ("FlatGeobuf", ".fgb", None),
    ("GeoJSON", ".geojson", None),
    ("CSV", ".csv", None),
]


def one_layer_files(name, extension, beside=()):
    """NAME.ext and NAME_points.ext; NAME and NAME_points without one; each
    with the files `beside` it (a CSV file's .csvt and .prj)."""
    stem = name[: -len(extension)] if extension else name
    files = [name, stem + "_points" + extension]
    return sorted(files + [(f[: -len(extension)] if extension else f) + b for f in files for b in beside])


# --- the named file set, with the extension and without -------------------
section("the named file sets")
for driver, extension, files_of in drivers:
    for name, by_driver in (("out" + extension, False), ("mysheets", True)):
        folder = fresh("%s-%s" % (extension[1:], name))
        args = ["-o", name] + (["--driver=" + driver] if by_driver else []) + POINT
        out, err, status = run(args, folder)
        case = "%s -o %s" % (driver, name)
        if driver == "ESRI Shapefile" and by_driver:
            # A Shapefile set is named by its stem and extensions.
            check(status == 1 and ".shp" in err and out == "", "%s: refused, got %d %r" % (case, status, err))
            check(listing(folder) == [], "%s: nothing written: %s" % (case, listing(folder)))
            continue
        check(status == 0 and err == "" and out == "", "%s: status %d, %r" % (case, status, err))
        if files_of:
            expected = files_of(name) if not by_driver else [name]
        else:
            expected = one_layer_files(name, "" if by_driver else extension,
                                       (".csvt", ".prj") if driver == "CSV" else ())
        check(listing(folder) == expected, "%s: files %s, not %s" % (case, listing(folder), expected))
        read, count = feature_count(os.path.join(folder, name), driver)
        check(read == 0 and count > 0, "%s: GDAL reads %d features (status %d)" % (case, count, read))

# --- a GeoPackage of many points (its spatial index made at the end) -------
section("a GeoPackage of many points")
folder = fresh("many")
points = "".join("sjtsk %d %d\n" % (500000 + i % 300 * 1000, 1000000 + i // 300 * 500) for i in range(100000))
out, err, status = run(["--batch", "-o", "many.gpkg"], folder, input=points.encode())
check(status == 0 and err == "", "100 000 points to GPKG: status %d %r" % (status, err[:300]))
check(feature_count(os.path.join(folder, "many.gpkg"), "GPKG") == (0, 100000),
      "100 000 points to GPKG: %s features" % (feature_count(os.path.join(folder, "many.gpkg"), "GPKG"),))
check(listing(folder) == ["many.gpkg"], "100 000 points to GPKG: files %s" % listing(folder))


def spatial_index_problems(path):
    """What is wrong with the spatial indexes of a GeoPackage: SQLite's own
    check of each, an entry per feature whose box holds the feature's
    bounds to a float's rounding, and window queries through the index
    finding what a search of every feature's bounds finds."""
    import random
    import sqlite3
    problems = []
    source = gdal.OpenEx(path, gdal.OF_VECTOR)
    db = sqlite3.connect(path)
    for table, column in db.execute("SELECT table_name, column_name FROM gpkg_extensions"
                                    " WHERE extension_name = 'gpkg_rtree_index'").fetchall():
        rtree = "rtree_%s_%s" % (table, column)
        verdict = db.execute("SELECT rtreecheck(?)", (rtree,)).fetchone()[0]
        if verdict != "ok":
            problems.append("%s: %s" % (rtree, verdict[:200]))
        boxes = {r[0]: r[1:] for r in db.execute("SELECT id, minx, maxx, miny, maxy FROM \"%s\"" % rtree)}
        bounds = {}
        for feature in source.GetLayerByName(table):
            geometry = feature.GetGeometryRef()
            if geometry is not None and not geometry.IsEmpty():
                bounds[feature.GetFID()] = geometry.GetEnvelope()
        if set(boxes) != set(bounds):
            problems.append("%s: %d entries for %d features" % (rtree, len(boxes), len(bounds)))
            continue
        for fid, (x0, x1, y0, y1) in bounds.items():
            b = boxes[fid]
            tolerance = 1e-6 * max(1.0, abs(x0), abs(x1), abs(y0), abs(y1))
            if not (b[0] <= x0 and b[1] >= x1 and b[2] <= y0 and b[3] >= y1) or \
                    max(x0 - b[0], b[1] - x1, y0 - b[2], b[3] - y1) > tolerance:
                problems.append("%s: feature %d: box %s for bounds %s" % (rtree, fid, b, (x0, x1, y0, y1)))
                break
        rnd = random.Random(5)
        xs = [v for x0, x1, _, _ in bounds.values() for v in (x0, x1)] or [0]
        ys = [v for _, _, y0, y1 in bounds.values() for v in (y0, y1)] or [0]
        for _ in range(50):
            x, y = rnd.uniform(min(xs), max(xs)), rnd.uniform(min(ys), max(ys))
            w = rnd.uniform(0, (max(xs) - min(xs)) / 20)
            found = {r[0] for r in db.execute("SELECT id FROM \"%s\" WHERE maxx >= ? AND minx <= ? AND maxy >= ?"
                                              " AND miny <= ?" % rtree, (x, x + w, y, y + w))}
            boxed = {fid for fid, b in boxes.items() if b[1] >= x and b[0] <= x + w and b[3] >= y and b[2] <= y + w}
            if found != boxed:
                problems.append("%s: a window query finds %d of %d" % (rtree, len(found), len(boxed)))
                break
    db.close()
    return problems


problems = spatial_index_problems(os.path.join(folder, "many.gpkg"))
check(problems == [], "100 000 points to GPKG: %s" % problems)
# Sheets of every series over scattered points: layers of frames whose
# boxes overlap, an index of several levels.
scattered = "".join("sjtsk %.2f %.2f\n" % (430000 + (i * 7919) % 470000, 935000 + (i * 104729) % 285000)
                    for i in range(3000))
out, err, status = run(["--all", "--batch", "-o", "sheets.gpkg"], folder, input=scattered.encode())
check(status == 0, "3 000 points with every series to GPKG: status %d %r" % (status, err[:300]))
problems = spatial_index_problems(os.path.join(folder, "sheets.gpkg"))
check(problems == [], "3 000 points with every series to GPKG: %s" % problems)

# --- names that are hidden, in a subfolder, a device or a folder ----------
section("hidden, device and folder names")
folder = fresh("names")
os.makedirs(os.path.join(folder, "sub.d"))
for name, driver in ((".hidden", "GPKG"), ("sub.d/out", "KML"), ("sub.d/.x.y", "GeoJSON")):
    out, err, status = run(["-o", name, "--driver=" + driver] + POINT, folder)
    check(status == 0 and err == "", "-o %s: status %d %r" % (name, status, err))
    read, count = feature_count(os.path.join(folder, name), driver)
    check(read == 0 and count > 0, "-o %s: GDAL reads %d features" % (name, count))
check(listing(folder) == [".hidden", "sub.d"], "names: %s" % listing(folder))
check(listing(os.path.join(folder, "sub.d")) == [".x.y", ".x.y_points", "out"],
      "names in sub.d: %s" % listing(os.path.join(folder, "sub.d")))

devices = listing("/dev")
for name, driver in (("/dev/full", "GPKG"), ("/dev/null", "DXF"), ("sub.d", "GPKG"), ("nosuch/out.gpkg", None),
                     (".hidden/out.kml", None)):
    before = digest(folder) if os.path.isfile(os.path.join(folder, ".hidden")) else None
    out, err, status = run(["-o", name] + (["--driver=" + driver] if driver else []) + POINT, folder)
    check(status == 1 and err.startswith("kladomer-cli: soubor " + name) and out == "",
          "-o %s: status %d, %r" % (name, status, err))
    check(listing("/dev") == devices, "-o %s: /dev changed" % name)
    check(before is None or digest(folder) == before, "-o %s: the folder changed" % name)

# --- stopped by a signal ---------------------------------------------------
# A large area (some 600 000 sheets): the signal comes while it is written.
section("stopped by a signal")
AREA = ["--zmvm", "--scale=500", "area", "sjtsk", "600000", "1000000", "800000", "1150000"]
for (driver, extension, _), delay, sent in zip(drivers, (0.8, 2.0, 1.2, 2.0, 0.8, 2.0, 1.2),
                                               (signal.SIGTERM, signal.SIGTERM, signal.SIGINT, signal.SIGTERM,
                                                signal.SIGINT, signal.SIGTERM, signal.SIGTERM)):
    folder = fresh("signal" + extension)
    name = "old" + extension
    out, err, status = run(["-o", name] + POINT, folder)
    earlier = digest(folder)
    check(status == 0 and earlier, "%s: the earlier file: %d %r" % (name, status, err))
    process = subprocess.Popen([cli, "-o", name] + AREA, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    # The signal once the parts under way hold a megabyte (the file is
    # hundreds), or after `delay` at the latest: a writer fast enough to
    # be done within the delay still meets it while it writes.
    def written():
        total = 0
        for f in os.listdir(folder):
            try:
                total += os.path.getsize(os.path.join(folder, f)) if f.startswith(".") else 0
            except OSError:
                pass  # a part the driver has just removed
        return total

    waited = time.monotonic() + delay
    while time.monotonic() < waited and process.poll() is None and written() < 1 << 20:
        time.sleep(0.01)
    process.send_signal(sent)
    _, err = process.communicate(timeout=60)
    check(process.returncode == 128 + sent, "%s: %s after %.1f s: status %d %r"
          % (name, sent.name, delay, process.returncode, err))
    check(digest(folder) == earlier, "%s: %s after %.1f s left %s" % (name, sent.name, delay, listing(folder)))


# --- a write that fails ----------------------------------------------------
section("a write that fails")
def small_files():
    # Files of at most 2 MB; the write past it fails (EFBIG) rather than
    # ending the program.
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (2 * 1024 * 1024, 2 * 1024 * 1024))


too_large = os.strerror(27)  # EFBIG
for driver, extension, _ in drivers:
    folder = fresh("limit" + extension)
    name = "old" + extension
    run(["-o", name] + POINT, folder)
    earlier = digest(folder)
    out, err, status = run(["-o", name] + AREA, folder, preexec_fn=small_files, timeout=120)
    check(status == 1 and err.startswith("kladomer-cli: ") and out == "",
          "%s over the size limit: status %d %r" % (name, status, err))
    check(too_large in err,
          "%s over the size limit: the reason: %r" % (name, err))
    check(digest(folder) == earlier, "%s over the size limit left %s" % (name, listing(folder)))

# A GeoPackage whose last writes do not fit, those of its spatial index and
# of the commit: the reason is still the system's, and the earlier file stays.
folder = fresh("limit-end")
run(["-o", "whole.gpkg", "--all", "--batch"], folder, input=scattered[: scattered.index("\n", 20000) + 1].encode())
whole = os.path.getsize(os.path.join(folder, "whole.gpkg"))
os.remove(os.path.join(folder, "whole.gpkg"))
run(["-o", "old.gpkg"] + POINT, folder)
earlier = digest(folder)
for short in (4096, 65536, 262144):
    def end_cut(limit=whole - short):
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    out, err, status = run(["-o", "old.gpkg", "--all", "--batch"], folder, preexec_fn=end_cut,
                           input=scattered[: scattered.index("\n", 20000) + 1].encode())
    check(status == 1 and too_large in err and digest(folder) == earlier,
          "GPKG %d bytes short of its size: status %d %r, files %s" % (short, status, err[-300:], listing(folder)))

# --- memory that runs out ----------------------------------------------------
# The smallest address-space limit the program starts in and then runs out
# of memory writing a large DXF file (whose writer keeps a note of every
# entity): the earlier file stays, nothing else is left.
section("memory that runs out")
folder = fresh("memory")
run(["-o", "old.dxf"] + POINT, folder)
earlier = digest(folder)
ran_out = sanitized
for megabytes in range(180, 400, 15) if not sanitized else []:
    def limited(megabytes=megabytes):
        limit = megabytes * 1024 * 1024
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    out, err, status = run(["-o", "old.dxf"] + AREA, folder, preexec_fn=limited, timeout=120)
    if status == 127:
        continue  # the libraries did not fit: the program did not start
    check(digest(folder) == earlier or status == 0, "out of memory at %d MB left %s" % (megabytes, listing(folder)))
    if status == 1 and "nedostatek paměti" in err:
        ran_out = True
        break
    check(status == 0, "DXF at %d MB: status %d %r" % (megabytes, status, err))
    break
check(ran_out, "no limit ran out of memory")

section("done")
if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("all passed")
