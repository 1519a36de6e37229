#!/usr/bin/env python3
"""kladomer-cli and the window against their yardsticks, in one run.

    bench/yardsticks.py BUILD [--baseline CLI] [--only SECTION,...] [--runs N]
                              [--echo-points N] [--geojson-points N] [--jobs-points N] [--jobs N]

BUILD is a build tree (BUILD/src/cli/kladomer-cli, BUILD/bench/startup_bench).
Each figure is the median of N runs (default 7) after one run not counted,
the two commands of a pair in turn, the ratio taken pair by pair; CPU time
and peak memory are the operating system's own for each finished process.
The single-thread sections run pinned to one processor.

Sections:
  startup  `--version` and `sjtsk 743000 1043000` against the same commands
           of --baseline (a build without GDAL) or, without it, of a run
           with no GIS module to find; their peak memory; the shared
           libraries of kladomer-cli and kladomer that belong to GDAL or
           to Qt's print support.
  window   the window to its first frame against a bare Qt main window
           (BUILD/bench/startup_bench, on the offscreen platform when there
           is no display).
  echo     --batch of S-JTSK points with no series (the echo of each point)
           against `cs2cs EPSG:5514 EPSG:4156` of the same points.
  geojson  --batch --all --jobs=1 in each format: CPU per point, the ratio
           to the report's (the formats run in turn, the ratio the median of
           the rounds' ratios), bytes per point, and the cost per part as the
           differences between formats; then, where valgrind is installed,
           GeoJSON's own cost split by part (rings, properties, polygon
           text, ...) from the instructions of a run of --parts-points
           points under callgrind, in shares of its CPU per point.
  jobs     --batch --all on --jobs=N against --jobs=1 for each format
           (report, TSV, JSON, GeoJSON, GeoPackage), outputs compared; then
           the run under a 1 GiB address-space limit with the default
           --jobs, in the four text formats with --wgs84, against --jobs=1.
"""

import argparse
import hashlib
import os
import random
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
parser.add_argument("build")
parser.add_argument("--baseline", help="kladomer-cli of a build without GDAL")
parser.add_argument("--only", default="startup,window,echo,geojson,jobs")
parser.add_argument("--runs", type=int, default=7)
parser.add_argument("--echo-points", type=int, default=200000)
parser.add_argument("--geojson-points", type=int, default=20000)
parser.add_argument("--parts-points", type=int, default=3000, help="0: GeoJSON's parts not split")
parser.add_argument("--jobs-points", type=int, default=100000)
parser.add_argument("--jobs", type=int, default=8)
args = parser.parse_args()

cli = os.path.join(args.build, "src", "cli", "kladomer-cli")
window = os.path.join(args.build, "src", "app", "kladomer")
startup_bench = os.path.join(args.build, "bench", "startup_bench")
sections = args.only.split(",")
scratch = tempfile.mkdtemp(prefix="kladomer-yardsticks-")
cpu = sorted(os.sched_getaffinity(0))[-1]


class Measured:
    def __init__(self, wall, cpu, peak):
        self.wall, self.cpu, self.peak = wall, cpu, peak


def run(command, stdin=None, stdout=None, env=None, pin=False, limit=None):
    """Runs a command to its end; its wall and CPU seconds and peak memory (MiB)."""
    environment = dict(os.environ)
    environment.update(env or {})

    def prepare():
        if pin:
            os.sched_setaffinity(0, {cpu})
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    fin = open(stdin, "rb") if stdin else subprocess.DEVNULL
    fout = open(stdout, "wb") if stdout else subprocess.DEVNULL
    start = time.perf_counter()
    process = subprocess.Popen(command, stdin=fin, stdout=fout, stderr=subprocess.DEVNULL, env=environment,
                               preexec_fn=prepare)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    for f in (fin, fout):
        if f is not subprocess.DEVNULL:
            f.close()
    return Measured(wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024), process.returncode


def pair(a, b, runs=None):
    """Runs a and b (callables giving a Measured) in turn; the medians and the ratios a/b."""
    runs = runs or args.runs
    a(), b()
    ma, mb = [], []
    for _ in range(runs):
        ma.append(a())
        mb.append(b())
    med = lambda xs, key: statistics.median(getattr(x, key) for x in xs)
    ratio = lambda key: statistics.median(getattr(x, key) / max(getattr(y, key), 1e-9) for x, y in zip(ma, mb))
    return {"a_wall": med(ma, "wall"), "b_wall": med(mb, "wall"), "a_cpu": med(ma, "cpu"), "b_cpu": med(mb, "cpu"),
            "a_peak": med(ma, "peak"), "b_peak": med(mb, "peak"), "wall": ratio("wall"), "cpu": ratio("cpu")}


def points_file(name, count, kinds="mixed"):
    """Random points, the same for the same arguments."""
    path = os.path.join(scratch, name)
    rnd = random.Random(12)
    with open(path, "w") as f:
        for _ in range(count):
            r = rnd.random() if kinds == "mixed" else 0
            if r < 0.6:
                f.write("sjtsk %.3f %.3f\n" % (430000 + rnd.random() * 470000, 935000 + rnd.random() * 285000))
            elif r < 0.95:
                f.write("geo %d %d %.3f S %d %d %.3f V\n" % (48 + int(rnd.random() * 3), int(rnd.random() * 60),
                        rnd.random() * 60, 12 + int(rnd.random() * 6), int(rnd.random() * 60), rnd.random() * 60))
            else:
                f.write("geo %d %d %.3f J %d %d %.3f Z\n" % (int(rnd.random() * 80), int(rnd.random() * 60),
                        rnd.random() * 60, int(rnd.random() * 179), int(rnd.random() * 60), rnd.random() * 60))
    return path


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


def startup():
    print("== start-up, one processor")
    if args.baseline:
        yardstick, name = (lambda words: run([args.baseline] + words, pin=True)[0]), "a build without GDAL"
    else:
        absent = {"KLADOMER_GIS_MODULE": os.path.join(scratch, "no-module.so")}
        yardstick, name = (lambda words: run([cli] + words, env=absent, pin=True)[0]), "a run without the GIS module"
    for words in (["--version"], ["sjtsk", "743000", "1043000"]):
        r = pair(lambda: run([cli] + words, pin=True)[0], lambda: yardstick(words))
        print("  %-26s %6.1f ms  against %s %6.1f ms: %.2f x (CPU %.2f x); peak memory %.1f MiB against %.1f MiB"
              % (" ".join(words), r["a_wall"] * 1e3, name, r["b_wall"] * 1e3, r["wall"], r["cpu"], r["a_peak"],
                 r["b_peak"]))
    gpkg = os.path.join(scratch, "one.gpkg")
    m = statistics.median(run([cli, "-o", gpkg, "sjtsk", "743000", "1043000"], pin=True)[0].wall
                          for _ in range(args.runs))
    print("  -o one.gpkg (the module and GDAL loaded): %.1f ms" % (m * 1e3))
    for program in (cli, window):
        if not os.path.exists(program):
            continue
        listed = subprocess.run(["ldd", program], capture_output=True, text=True).stdout.splitlines()
        gdal = [line.split()[0] for line in listed if "gdal" in line.lower()]
        # Qt's print support comes with the print module, on the first print.
        printing = [line.split()[0] for line in listed if "printsupport" in line.lower()]
        print("  ldd %s: %d libraries, %d of GDAL %s, %d of Qt's print support %s"
              % (os.path.basename(program), len(listed), len(gdal), " ".join(gdal), len(printing),
                 " ".join(printing)))


def window_section():
    print("== the window to its first frame")
    if not os.path.exists(startup_bench):
        print("  no %s (a build without the window)" % startup_bench)
        return
    env = dict(os.environ)
    if not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        env["QT_QPA_PLATFORM"] = "offscreen"
    out = subprocess.run([startup_bench, str(max(21, args.runs * 3))], capture_output=True, text=True, env=env).stdout
    for line in out.splitlines():
        print("  " + line.strip())


def echo():
    count = args.echo_points
    print("== echo batch, %d S-JTSK points, one processor" % count)
    if not shutil.which("cs2cs"):
        print("  no cs2cs")
        return
    plane = points_file("echo.txt", count, "plane")
    crs = os.path.join(scratch, "echo-5514.txt")
    with open(plane) as f, open(crs, "w") as g:
        for line in f:
            _, y, x = line.split()
            g.write("-%s -%s\n" % (y, x))
    # cs2cs writes line by line: what it costs depends on where its output
    # goes, so both sinks are measured.
    for sink, path in (("a file", os.path.join(scratch, "echo.out")), ("/dev/null", None)):
        r = pair(lambda: run(["cs2cs", "EPSG:5514", "EPSG:4156"], stdin=crs, stdout=path, pin=True)[0],
                 lambda: run([cli, "--batch", "--jobs=1"], stdin=plane, stdout=path, pin=True)[0])
        print("  output to %s: kladomer-cli --batch CPU %.3f s, peak %.1f MiB; cs2cs CPU %.3f s, peak %.1f MiB"
              % (sink, r["b_cpu"], r["b_peak"], r["a_cpu"], r["a_peak"]))
        print("    kladomer-cli is %.2f x faster (CPU; wall %.2f x)" % (r["cpu"], r["wall"]))


def geojson():
    count = args.geojson_points
    print("== --batch --all --jobs=1, %d points, one processor: CPU per point" % count)
    points = points_file("formats.txt", count)
    formats = ("report", "tsv", "json", "geojson")
    # The formats in turn within each round, and each ratio to the report
    # taken round by round: the report's own CPU time moves with the load on
    # the machine by more than the differences asked for.
    cpus = {fmt: [] for fmt in formats}
    for i in range(max(3, args.runs // 2) + 1):
        for fmt in formats:
            out = os.path.join(scratch, "formats." + fmt)
            m, _ = run([cli, "--batch", "--all", "--jobs=1", "--format=" + fmt], stdin=points, stdout=out, pin=True)
            if i:
                cpus[fmt].append(m.cpu)
    figures = {fmt: (statistics.median(cpus[fmt]) / count, os.path.getsize(os.path.join(scratch, "formats." + fmt)) / count)
               for fmt in formats}
    for fmt, (per_point, size) in figures.items():
        ratios = [a / b for a, b in zip(cpus[fmt], cpus["report"])]
        print("  %-8s %7.1f us a point  %5.2f x the report (rounds %.2f-%.2f)   %7.0f bytes a point"
              % (fmt, per_point * 1e6, statistics.median(ratios), min(ratios), max(ratios), size))
    parts = [("records as text (TSV - report)", "tsv", "report"),
             ("WGS 84 positions and JSON members (JSON - TSV)", "json", "tsv"),
             ("frames' rings, features and their properties (GeoJSON - JSON)", "geojson", "json")]
    print("  the cost per part, us a point:")
    for label, a, b in parts:
        print("    %-64s %7.1f" % (label, (figures[a][0] - figures[b][0]) * 1e6))
    geojson_parts(figures["geojson"][0])


# GeoJSON's parts by the functions that make them: the instructions of a
# run collected only within each (callgrind's --toggle-collect), against
# those of the whole run.  Callgrind counts a large copy byte by byte, so
# the share of text copied in bulk (the output joined and written, in "the
# rest") is over-stated.
GEOJSON_PARTS = [
    ("the computation of the sheets (as for the report)", ["kladomer::RunComputeCommand(*"]),
    ("rings of frames in the territory (cache, corners, densifier)", ["kladomer::sheetexport::SheetRing(*"]),
    ("rings of IMW frames far from it (through PROJ)", ["kladomer::sheetexport::DistantSheetRing(*"]),
    ("sheet and point properties as text", ["kladomer::sheetexport::(anonymous namespace)::SheetMembers(*",
                                            "kladomer::sheetexport::(anonymous namespace)::PointMembers(*"]),
    # The polygon's text is made within the sheet's (inlined there); its
    # coordinates are what it costs, and the point's one position with them.
    ("polygon text made (coordinates)", ["kladomer::sheetexport::AppendPosition(*"]),
]


def callgrind_instructions(points, collect=None):
    out = os.path.join(scratch, "parts.callgrind")
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
    command += ["--toggle-collect=" + c for c in collect or []]
    command += [cli, "--batch", "--all", "--jobs=1", "--format=geojson"]
    result = subprocess.run(command, stdin=open(points, "rb"), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, check=False)
    for line in result.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split()[-1])
    return None


def geojson_parts(cpu_per_point):
    count = args.parts_points
    if count <= 0:
        return
    if not shutil.which("valgrind"):
        print("  (no valgrind: GeoJSON's parts not split)")
        return
    points = points_file("parts.txt", count)
    total = callgrind_instructions(points)
    if not total:
        print("  (callgrind gave no count)")
        return
    print("  GeoJSON's cost by part, its first %d points under callgrind (%.0f k instructions a point),"
          " in shares of its %.1f us a point:" % (count, total / count / 1000, cpu_per_point * 1e6))
    counted = 0
    for label, functions in GEOJSON_PARTS:
        share = (callgrind_instructions(points, functions) or 0) / total
        counted += share
        print("    %-64s %5.1f %%  %6.1f us" % (label, share * 100, share * cpu_per_point * 1e6))
    print("    %-64s %5.1f %%  %6.1f us" % ("the rest (the point's position, reading, joining and writing)",
                                            (1 - counted) * 100, (1 - counted) * cpu_per_point * 1e6))


def jobs():
    count, n = args.jobs_points, args.jobs
    print("== --batch --all, %d points: --jobs=%d against --jobs=1 (wall; text to /dev/null, the outputs compared"
          " from runs of their own)" % (count, n))
    points = points_file("jobs.txt", count)
    fixed_date = {"OGR_CURRENT_DATE": "2000-01-01T00:00:00.000Z"}  # the GeoPackage's one time stamp
    timed = {}
    for fmt in ("report", "tsv", "json", "geojson", "gpkg"):
        outs = {}

        def one(j, keep=False):
            words = [cli, "--batch", "--all", "--jobs=%d" % j]
            if fmt == "gpkg":
                out = os.path.join(scratch, "jobs%d.gpkg" % j)
                if os.path.exists(out):
                    os.remove(out)
                m, _ = run(words + ["-o", out], stdin=points, env=fixed_date)
            else:
                out = os.path.join(scratch, "jobs%d.%s" % (j, fmt)) if keep else None
                m, _ = run(words + ["--format=" + fmt], stdin=points, stdout=out)
            outs[j] = out
            return m

        # A GeoPackage is written by GDAL on one thread and takes long: one
        # pair, its files compared at once; the text formats' outputs are
        # written and compared after every format was timed, so that their
        # writing back to disk does not fall into another's timing.
        r = pair(lambda: one(1), lambda: one(n), runs=1 if fmt == "gpkg" else max(3, args.runs // 2))
        same = None
        if fmt == "gpkg":
            same = digest(outs[1]) == digest(outs[n])
            for j in (1, n):
                os.remove(outs[j])
        timed[fmt] = (r, same, one)
    for fmt, (r, same, one) in timed.items():
        if same is None:
            a, b = os.path.join(scratch, "jobs1." + fmt), os.path.join(scratch, "jobs%d.%s" % (n, fmt))
            for j, path in ((1, a), (n, b)):
                words = [cli, "--batch", "--all", "--jobs=%d" % j, "--format=" + fmt]
                run(words, stdin=points, stdout=path)
            same = digest(a) == digest(b)
            os.remove(a), os.remove(b)
        print("  %-8s --jobs=1 %6.2f s  --jobs=%d %6.2f s (CPU %6.2f s)  %5.2f x   peak %5.0f / %5.0f MiB   output %s"
              % (fmt, r["a_wall"], n, r["b_wall"], r["b_cpu"], r["wall"], r["a_peak"], r["b_peak"],
                 "identical" if same else "DIFFERS"))
    print("  load average while timed: %.1f %.1f %.1f on %d processors" % (os.getloadavg() + (os.cpu_count(),)))
    lines = os.path.join(scratch, "limit.txt")
    with open(points) as f, open(lines, "w") as g:
        for i, line in enumerate(f):
            if i == 20000:
                break
            g.write(line)
    print("  under a 1 GiB address-space limit, --batch --all --wgs84, 20 000 lines, default --jobs (%d processors):"
          % os.cpu_count())
    for fmt in ("report", "tsv", "json", "geojson"):
        one = os.path.join(scratch, "limit1." + fmt)
        run([cli, "--batch", "--all", "--wgs84", "--jobs=1", "--format=" + fmt], stdin=lines, stdout=one)
        results = []
        for _ in range(3):
            many = os.path.join(scratch, "limit." + fmt)
            m, status = run([cli, "--batch", "--all", "--wgs84", "--format=" + fmt], stdin=lines, stdout=many,
                            limit=1 << 30)
            results.append("exit %d %s" % (status, "identical" if digest(one) == digest(many) else "DIFFERS"))
        print("    %-8s %s" % (fmt, "; ".join(results)))


try:
    for section in sections:
        {"startup": startup, "window": window_section, "echo": echo, "geojson": geojson, "jobs": jobs}[section]()
        sys.stdout.flush()
finally:
    shutil.rmtree(scratch, ignore_errors=True)
