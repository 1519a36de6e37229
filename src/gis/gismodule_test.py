#!/usr/bin/env python3
"""kladomer-cli and the modules it opens at run time.

    gismodule_test.py KLADOMER_CLI SCRATCH_DIR

- a run that touches no GIS file and no WGS 84 point loads neither module,
  nor GDAL, nor PROJ; one that writes a GIS file loads the GIS module and
  GDAL, one of a WGS 84 point the datum module and PROJ;
- with the GIS module missing, unloadable, not a module at all, or not
  beside a program copied elsewhere, every GIS command (--output, --points)
  fails with the Czech reason and writes nothing, while every other command
  gives the same output as with the module;
- with the datum module missing, a WGS 84 point fails with the reason, and
  the plane point's report stays as it is.
"""

import os
import re
import shutil
import subprocess
import sys

cli, scratch = sys.argv[1:3]
shutil.rmtree(scratch, ignore_errors=True)
os.makedirs(scratch)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(args, text="", env=None, program=None):
    environment = dict(os.environ)
    environment.pop("KLADOMER_GIS_MODULE", None)
    environment.update(env or {})
    result = subprocess.run([program or cli] + args, input=text.encode(), capture_output=True, env=environment)
    return result.stdout.decode(), result.stderr.decode(), result.returncode


def loaded_libraries(args):
    """The shared objects the dynamic loader opened for the run."""
    _, err, status = run(args, env={"LD_DEBUG": "files"})
    return status, set(re.findall(r"calling init: (\S+)", err))


point = ["sjtsk", "743000", "1043000"]
gpkg = os.path.join(scratch, "loaded.gpkg")
status, libraries = loaded_libraries(point)
check(status == 0, "a plain point runs")
check(not any(name in lib for lib in libraries for name in ("gdal", "kladomer-gis", "libproj", "kladomer-datum")),
      "a plain point loads neither module, nor GDAL, nor PROJ: %s" % sorted(libraries))
status, libraries = loaded_libraries(["wgs84", "50.0875N,", "14.4214E"])
check(status == 0 and any("libproj" in lib for lib in libraries) and any("kladomer-datum" in lib for lib in libraries)
      and not any("gdal" in lib for lib in libraries),
      "a WGS 84 point loads the datum module and PROJ, not GDAL: %s" % sorted(libraries))
status, libraries = loaded_libraries(["-o", gpkg] + point)
check(status == 0 and os.path.exists(gpkg), "a GeoPackage is written with the module beside the program")
check(any("libgdal" in lib for lib in libraries) and any("kladomer-gis" in lib for lib in libraries),
      "writing a GIS file loads the module and GDAL: %s" % sorted(libraries))

points_csv = os.path.join(scratch, "points.csv")
with open(points_csv, "w") as f:
    f.write("lat,lon,name\n50.1,14.4,A\n")

# The commands that need no GIS file, with their output from a run with the
# module.
plain = [
    (["--version"], ""),
    (point, ""),
    (["--format=tsv", "--batch"], "743000 1043000\n"),
    (["--format=geojson", "--zmvm", "--batch"], "743000 1043000\n"),
    (["--format=json", "--batch"], "wgs84 50.1 14.4\n"),
]
expected = {i: run(args, text) for i, (args, text) in enumerate(plain)}

# A foreign shared library: one the program itself needs.
foreign = None
for line in subprocess.run(["ldd", cli], capture_output=True, text=True).stdout.splitlines():
    match = re.search(r"=> (/\S+libm\.so\S*)", line)
    if match:
        foreign = match.group(1)
broken = os.path.join(scratch, "broken-gis.so")
with open(broken, "w") as f:
    f.write("not a shared library\n")
elsewhere = os.path.join(scratch, "elsewhere")
os.makedirs(elsewhere)
copied = os.path.join(elsewhere, os.path.basename(cli))
shutil.copy2(cli, copied)
# The datum module goes with it: only the GIS module is missing there.
for name in os.listdir(os.path.dirname(os.path.abspath(cli))):
    if name.startswith("kladomer-datum."):
        shutil.copy2(os.path.join(os.path.dirname(os.path.abspath(cli)), name), elsewhere)

# (name, environment, program, reason in the message)
modules = [
    ("missing", {"KLADOMER_GIS_MODULE": os.path.join(scratch, "no-such-module.so")}, None,
     r"chybí modul kladomer-gis\.\w+ \(hledán jako „[^“]*no-such-module\.so“\)"),
    ("broken", {"KLADOMER_GIS_MODULE": broken}, None, r"modul „[^“]*broken-gis\.so“ nelze načíst: .+"),
    ("not beside the program", {}, copied,
     r"chybí modul kladomer-gis\.\w+ \(hledán jako „%s/kladomer-gis\.\w+“ a „[^“]+“\)" % re.escape(elsewhere)),
]
if foreign:
    modules.append(("foreign library", {"KLADOMER_GIS_MODULE": foreign}, None,
                    r"„%s“ není modul souborů GIS tohoto programu" % re.escape(foreign)))
else:
    check(False, "no libm among the program's libraries to stand for a foreign library")

for name, env, program, reason in modules:
    target = os.path.join(scratch, "sheets-%s.gpkg" % name.replace(" ", "-"))
    gis_commands = [
        ("--output", ["-o", target] + point, ""),
        ("--output of a batch", ["-o", target, "--batch"], "743000 1043000\n"),
        ("--points", ["--points", points_csv], ""),
    ]
    for label, args, text in gis_commands:
        out, err, status = run(args, text, env, program)
        check(status == 1, "%s, %s: exit status 1, not %d" % (name, label, status))
        check(re.fullmatch(r"kladomer-cli: soubory GIS nejsou k dispozici: " + reason + "\n", err),
              "%s, %s: the message names the module: %r" % (name, label, err))
        check(out == "", "%s, %s: nothing on standard output: %r" % (name, label, out))
        check(not os.path.exists(target), "%s, %s: no file written" % (name, label))
    for i, (args, text) in enumerate(plain):
        check(run(args, text, env, program) == expected[i],
              "%s: %s gives the same as with the module" % (name, " ".join(args)))

# Without the datum module: the WGS 84 point is refused with the reason, the
# plane point's report is the same.
no_datum = {"KLADOMER_DATUM_MODULE": os.path.join(scratch, "no-datum.so")}
out, err, status = run(["wgs84", "50.0875N,", "14.4214E"], env=no_datum)
check(status == 1 and re.search(r"Souřadnice WGS 84 nelze převést: chybí modul kladomer-datum\.\w+ "
                                r"\(hledán jako „[^“]*no-datum\.so“\)\.", err),
      "without the datum module a WGS 84 point gives the reason: %r, %d" % (err, status))
check(run(point, env=no_datum) == expected[1], "without the datum module the plane point's report is the same")

if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("ok")
