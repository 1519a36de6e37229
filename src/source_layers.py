#!/usr/bin/env python3
"""The layers of the sources under src/, checked include by include.

Every file belongs to a unit (a folder, or a few files named in UNIT_FILES),
and every unit builds on the units the table names, and on what those build
on.  A file may include a header of its own unit or of a unit it builds on;
anything else is an include from a layer above or from a unit beside it, and
fails with the file, the line and the include.  Besides:

- the computation (geodesy, report, input, the series, compute and the
  marker arithmetic of the overview maps) includes no Qt header, neither
  itself nor through a header of the project;
- PROJ's headers are included only in datum, GDAL's only in gis, and no
  header of theirs reaches another unit through a header of the project;
- the datum, export and gis modules include no Qt header;
- the test support (a full small file system, value printers) is included
  only by tests;
- the units include one another without a cycle.

Usage: source_layers.py SRC_DIR   (exit status 1 and one line per fault)
Standard library only.
"""

import fnmatch
import os
import re
import sys

# Bottom first.  Each layer: its title and its units, each unit with the
# units it builds on directly (those must stand in a lower layer).
LAYERS = [
    ("the release number (version.h, written by the build)", [
        ("release", []),
    ]),
    ("the run-time loader of the modules' libraries (where the folder is)", [
        ("loader", []),
    ]),
    ("core: angles and the projection; the report and number renderings; "
     "PROJ, behind the plain header datum.h", [
        ("geodesy", []),
        ("report", []),
        ("datum", ["release", "loader"]),
    ]),
    ("core: the input point, typed numbers, the paste reader", [
        ("input", ["geodesy", "report"]),
    ]),
    ("core: what the series' grids share (series/childsheet.h)", [
        ("series/base", ["input"]),
    ]),
    ("core: the series' grids and section writers", [
        ("series/imw", ["series/base"]),
        ("series/sjtsk", ["series/base"]),
    ]),
    ("core: the sheet model over the grids (series/)", [
        ("series", ["series/imw", "series/sjtsk"]),
    ]),
    ("core: the compute command; the overview maps' marker arithmetic", [
        ("compute", ["series", "datum"]),
        ("overview/core", ["input"]),
    ]),
    ("modules: the sheet exports, beside the core over datum; the Qt helpers, "
     "over the core", [
        ("export", ["geodesy", "report", "datum"]),
        ("platform", ["compute"]),
    ]),
    ("GDAL, over the exports and the compute command (the records it writes)", [
        ("gis", ["export", "compute", "loader"]),
    ]),
    ("front ends: report files and printing; the overview maps; the command line", [
        ("document", ["platform", "loader", "release"]),
        ("overview", ["platform", "overview/core"]),
        ("cli", ["platform", "gis"]),
    ]),
    ("the window program, over report files and the overview maps; the "
     "program that draws the tool bar's pictures", [
        ("app", ["document", "overview", "gis"]),
        ("resources", []),
    ]),
]

# Shared helpers of the tests, Qt and the system only; their files stand in
# document/, the unit tests of which use them most.
TEST_SUPPORT = "test support"

# Files that are not of their folder's unit, first match wins; then a file
# belongs to the unit of its longest folder named in LAYERS.
UNIT_FILES = [
    ("version.h", "release"),
    ("series/childsheet.h", "series/base"),
    ("overview/marker.*", "overview/core"),
    ("overview/marker_test.cpp", "overview/core"),
    ("overview/mappoint.*", "overview/core"),
    ("overview/mappoint_test.cpp", "overview/core"),
    ("document/test_*.h", TEST_SUPPORT),
]

CORE = {"geodesy", "report", "input", "series/base", "series/imw", "series/sjtsk", "series",
        "compute", "overview/core"}
QT_FREE_MODULES = {"datum", "export", "gis", "loader"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".h.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9_]*(\.h)?|Qt[A-Za-z0-9_]*/.+|qt[a-z0-9_]*\.h|qglobal\.h)$")
PROJ_HEADER = re.compile(r"^(proj\.h|proj_[A-Za-z0-9_]*\.h|proj/.*|proj\.hpp)$")
GDAL_HEADER = re.compile(r"^(gdal[A-Za-z0-9_]*\.h|ogr[A-Za-z0-9_]*\.h|cpl_[A-Za-z0-9_]*\.h|gdal/.*)$")
# Headers the build writes, found in no source folder: a moc file is the
# including file's own.
GENERATED = re.compile(r"\.moc$|^moc_.*\.cpp$|^ui_.*\.h$|^qrc_.*\.cpp$")


def layer_table(layers=LAYERS):
    """unit -> (layer index, units it builds on directly)."""
    table = {}
    for index, (_title, units) in enumerate(layers):
        for unit, uses in units:
            table[unit] = (index, list(uses))
    return table


def table_faults(layers=LAYERS):
    """Faults of the table itself: a unit building on one unknown, or on one
    not in a lower layer."""
    table = layer_table(layers)
    faults = []
    for unit, (index, uses) in table.items():
        for used in uses:
            if used not in table:
                faults.append(f"layer table: {unit} builds on {used}, which it does not name")
            elif table[used][0] >= index:
                faults.append(f"layer table: {unit} builds on {used}, which is not in a lower layer")
    return faults


def closure(table):
    """unit -> every unit it builds on, directly or through others."""
    below = {}

    def visit(unit, seen):
        if unit in below:
            return below[unit]
        result = set()
        for used in table.get(unit, (0, []))[1]:
            if used in seen:
                continue
            result.add(used)
            result |= visit(used, seen | {used})
        below[unit] = result
        return result

    for unit in table:
        visit(unit, {unit})
    return below


def is_test(path):
    """Tests, fuzz targets, benchmarks and probes: programs over the code."""
    parts = path.split("/")
    name = parts[-1]
    stem = name.split(".")[0]
    return ("fuzz" in parts[:-1] or "gui_test" in parts[:-1] or stem.endswith("_test")
            or "_test_" in stem or stem.endswith("_testing") or stem.startswith("test_")
            or stem.endswith("_bench") or stem.endswith("_probe") or stem.endswith("_fuzzer"))


def unit_of(path, table):
    for pattern, unit in UNIT_FILES:
        if fnmatch.fnmatchcase(path, pattern):
            return unit
    folder = os.path.dirname(path)
    while folder:
        if folder in table:
            return folder
        folder = os.path.dirname(folder)
    return None


def source_files(src):
    found = []
    for root, dirs, files in os.walk(src):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/")
                if path.endswith(".in"):
                    path = path[:-3]
                found.append(path)
    return found


def read_includes(src, path):
    """[(line, quoted, name)] of one file."""
    disk = os.path.join(src, path)
    if not os.path.exists(disk):
        disk += ".in"
    result = []
    with open(disk, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                result.append((number, match.group(1) == '"', match.group(2)))
    return result


def resolve(path, quoted, name, files):
    """The project file an include names: for a quoted one beside the
    including file first, then from src/ (the include root), as the compiler
    looks; one in angle brackets from src/ only."""
    places = (os.path.join(os.path.dirname(path), name), name) if quoted else (name,)
    for candidate in places:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if candidate in files:
            return candidate
    return None


def check(src, layers=LAYERS):
    """Every fault of the sources under src, as 'file:line: what' lines."""
    faults = table_faults(layers)
    table = layer_table(layers)
    below = closure(table)
    files = source_files(src)
    known = set(files)
    unit = {path: unit_of(path, table) for path in files}
    includes = {path: read_includes(src, path) for path in files}

    for path in files:
        if unit[path] is None:
            faults.append(f"{path}: its folder has no place in the layer table")

    # Project includes, resolved; unit edges with one include each.
    edges = {}
    resolved = {}
    for path in files:
        resolved[path] = []
        for line, quoted, name in includes[path]:
            target = resolve(path, quoted, name, known)
            if target is None:
                if quoted and not GENERATED.search(os.path.basename(name)):
                    faults.append(f'{path}:{line}: #include "{name}" names no file under src/')
                continue
            shown = f'"{name}"' if quoted else f"<{name}>"
            resolved[path].append((line, name, target))
            source, used = unit[path], unit[target]
            if source is None or used is None:
                continue
            if used == TEST_SUPPORT:
                if not is_test(path):
                    faults.append(f"{path}:{line}: #include {shown}: test support, in a file that "
                                  f"is no test")
                continue
            if source == TEST_SUPPORT:
                faults.append(f"{path}:{line}: #include {shown}: test support includes only Qt and "
                              f"the system")
                continue
            if used != source:
                edges.setdefault((source, used), f"{path}:{line}")
                if used not in below.get(source, set()):
                    where = "above" if source in below.get(used, set()) else "beside"
                    faults.append(f"{path}:{line}: #include {shown}: {source} includes from {used}, "
                                  f"a layer {where} it")

    # System headers, directly and through the project's own headers.
    reached = {}

    def system_headers(path, seen):
        """[(header, where)] of the system headers path brings in."""
        if path in reached:
            return reached[path]
        result = [(name, f"{path}:{line}") for line, quoted, name in includes[path]
                  if resolve(path, quoted, name, known) is None]
        for _line, _name, target in resolved[path]:
            if target not in seen:
                result += system_headers(target, seen | {target})
        reached[path] = result
        return result

    # (what, header pattern, whether a file of the unit and path may not
    # include it itself, whether it may not reach it through the project's
    # headers).  Tests may read what the program wrote through GDAL or PROJ
    # themselves; what no file outside their module may do is reach them
    # through one of the project's headers.
    rules = [
        ("a Qt header", QT_HEADER,
         lambda u, p: u in CORE or (u in QT_FREE_MODULES and not is_test(p)),
         lambda u, p: u in CORE),
        ("a PROJ header", PROJ_HEADER,
         lambda u, p: u != "datum" and not is_test(p),
         lambda u, p: u != "datum"),
        ("a GDAL header", GDAL_HEADER,
         lambda u, p: u != "gis" and not is_test(p),
         lambda u, p: u != "gis"),
    ]
    for path in files:
        source = unit[path]
        if source is None:
            continue
        for line, quoted, name in includes[path]:
            target = resolve(path, quoted, name, known)
            shown = f'"{name}"' if quoted else f"<{name}>"
            for what, pattern, itself, through in rules:
                headers = []
                if target is None and itself(source, path):
                    headers = [(name, None)]
                elif (target is not None and through(source, path)
                      and not (unit[target] is not None and through(unit[target], target))):
                    # Where the header itself is held to the rule, the
                    # fault is told there, once.
                    headers = system_headers(target, {path, target})
                for header, where in headers:
                    if pattern.match(header):
                        how = f" (through {where})" if where else ""
                        faults.append(f"{path}:{line}: #include {shown}: {what} <{header}> in "
                                      f"{source}{how}")
                        break

    # A cycle among the units as they include one another.
    graph = {}
    for (source, used) in edges:
        graph.setdefault(source, []).append(used)
    faults += [cycle_fault(cycle, edges) for cycle in cycles(graph)]

    return sorted(set(faults), key=fault_order)


def fault_order(fault):
    head, _, rest = fault.partition(": ")
    file, _, line = head.partition(":")
    return (file, int(line) if line.isdigit() else 0, rest)


def cycles(graph):
    """One cycle of each strongly connected set of more than one unit."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def connect(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, [])):
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            members = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                members.append(top)
                if top == node:
                    break
            if len(members) > 1:
                found.append(walk_cycle(sorted(members), graph))

    for node in sorted(graph):
        if node not in index:
            connect(node)
    return found


def walk_cycle(members, graph):
    """A path from the first member back to itself within the set."""
    inside = set(members)
    start = members[0]
    paths = [[start]]
    while paths:
        path = paths.pop(0)
        for nxt in sorted(graph.get(path[-1], [])):
            if nxt == start:
                return path + [start]
            if nxt in inside and nxt not in path:
                paths.append(path + [nxt])
    return members


def cycle_fault(cycle, edges):
    steps = ", ".join(f"{a} -> {b} ({edges[(a, b)]})" for a, b in zip(cycle, cycle[1:]))
    return f"units in a cycle: {steps}"


def main(argv):
    if len(argv) != 2:
        print("usage: source_layers.py SRC_DIR", file=sys.stderr)
        return 2
    src = argv[1]
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the layers of {src}", file=sys.stderr)
        return 1
    files = source_files(src)
    known = set(files)
    count = sum(1 for path in files for _l, quoted, name in read_includes(src, path)
                if resolve(path, quoted, name, known) is not None)
    print(f"{len(files)} files, {count} includes of the project's own headers, all within the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
