#!/usr/bin/env python3
"""The layer check over small trees of sources: each tree one fault (or
none), and the lines the check must print for it."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import source_layers  # noqa: E402

# A tree that stands in its layers: what every case starts from.
CLEAN = {
    "version.h.in": "#pragma once\n",
    "geodesy/angles.h": "#pragma once\n#include <cmath>\n",
    "report/report.h": "#pragma once\n#include <string>\n",
    "datum/datum.h": "#pragma once\n#include <string>\n",
    "datum/datum.cpp": '#include "datum/datum.h"\n#include <proj.h>\n#include "version.h"\n',
    "input/inputpoint.h": '#pragma once\n#include "geodesy/angles.h"\n#include "report/report.h"\n',
    "series/childsheet.h": "#pragma once\n",
    "series/imw/imw.h": '#pragma once\n#include "input/inputpoint.h"\n',
    "series/imw/imw.cpp": '#include "series/imw/imw.h"\n#include "series/childsheet.h"\n',
    "series/sjtsk/sections.h": '#pragma once\n#include "report/report.h"\n',
    "series/sheets.cpp": '#include "series/imw/imw.h"\n#include "series/sjtsk/sections.h"\n',
    "compute/compute.h": '#pragma once\n#include "series/imw/imw.h"\n#include "datum/datum.h"\n',
    "overview/marker.h": "#pragma once\n",
    "overview/mapwindow.cpp": '#include <QWidget>\n#include "overview/marker.h"\n#include "platform/prompts.h"\n',
    "export/sheetwriter.h": '#pragma once\n#include "report/report.h"\n#include "datum/datum.h"\n',
    "gis/gisfile.h": '#pragma once\n#include "export/sheetwriter.h"\n',
    "gis/gisfile.cpp": '#include "gis/gisfile.h"\n#include <gdal_priv.h>\n',
    "platform/prompts.h": '#pragma once\n#include <QString>\n#include "compute/compute.h"\n',
    "document/printing.h": '#pragma once\n#include "platform/prompts.h"\n',
    "document/test_fulldisk.h": "#pragma once\n#include <QTemporaryDir>\n",
    "document/reportio_test.cpp": '#include "document/test_fulldisk.h"\n',
    "gis/gisfile_test.cpp": '#include "gis/gisfile.h"\n#include "document/test_fulldisk.h"\n'
                            "#include <ogrsf_frmts.h>\n",
    "app/mainwindow.cpp": '#include "document/printing.h"\n#include "gis/gisfile.h"\n'
                          '#include "mainwindow.moc"\n',
    "app/gui_test/savesheets_test.cpp": "#include <gdal_priv.h>\n",
    "cli/cli.cpp": '#include "gis/gisfile.h"\n#include "platform/prompts.h"\n#include "version.h"\n',
}

# (what the tree shows, files changed or added over the clean tree, the
# faults the check prints for it, each its start).
CASES = [
    ("a clean tree", {}, []),
    ("a core header including Qt",
     {"geodesy/angles.h": "#pragma once\n#include <cmath>\n#include <QString>\n"},
     ["geodesy/angles.h:3: #include <QString>: a Qt header <QString> in geodesy"]),
    ("a core file reaching Qt through a window header",
     {"compute/compute.cpp": '#include "compute/compute.h"\n#include "platform/prompts.h"\n'},
     ["compute/compute.cpp:2: #include \"platform/prompts.h\": a Qt header <QString> in compute "
      "(through platform/prompts.h:2)",
      "compute/compute.cpp:2: #include \"platform/prompts.h\": compute includes from platform, a layer above it",
      "units in a cycle: compute -> platform (compute/compute.cpp:2), platform -> compute (platform/prompts.h:3)"]),
    ("a series file including a window header",
     {"series/sjtsk/largescale.cpp": '#include "series/sjtsk/sections.h"\n\n#include "app/mainwindow.h"\n',
      "app/mainwindow.h": "#pragma once\n"},
     ['series/sjtsk/largescale.cpp:3: #include "app/mainwindow.h": series/sjtsk includes from app, '
      "a layer above it"]),
    ("a grid including the sheet model over it",
     {"series/imw/imwsheets.cpp": '#include "series/imw/imw.h"\n#include "series/sheets.h"\n',
      "series/sheets.h": "#pragma once\n"},
     ['series/imw/imwsheets.cpp:2: #include "series/sheets.h": series/imw includes from series, '
      "a layer above it",
      "units in a cycle: series -> series/imw (series/sheets.cpp:1), series/imw -> series "
      "(series/imw/imwsheets.cpp:2)"]),
    ("one grid including the other",
     {"series/imw/imw.h": '#pragma once\n#include "input/inputpoint.h"\n#include "series/sjtsk/sections.h"\n'},
     ['series/imw/imw.h:3: #include "series/sjtsk/sections.h": series/imw includes from series/sjtsk, '
      "a layer beside it"]),
    ("the command line including the window",
     {"cli/cli.cpp": '#include "gis/gisfile.h"\n#include "app/mainwindow.h"\n',
      "app/mainwindow.h": "#pragma once\n"},
     ['cli/cli.cpp:2: #include "app/mainwindow.h": cli includes from app, a layer beside it']),
    ("PROJ included outside datum",
     {"compute/transformedpoint.cpp": "#include <proj.h>\n"},
     ["compute/transformedpoint.cpp:1: #include <proj.h>: a PROJ header <proj.h> in compute"]),
    ("GDAL leaking through the plain header of gis",
     {"gis/gisfile.h": '#pragma once\n#include "export/sheetwriter.h"\n#include <ogr_api.h>\n'},
     ['app/mainwindow.cpp:2: #include "gis/gisfile.h": a GDAL header <ogr_api.h> in app (through gis/gisfile.h:3)',
      'cli/cli.cpp:1: #include "gis/gisfile.h": a GDAL header <ogr_api.h> in cli (through gis/gisfile.h:3)']),
    ("the exports, beside the core, including the compute command",
     {"export/sheetexport.cpp": '#include "export/sheetwriter.h"\n#include "compute/compute.h"\n'},
     ['export/sheetexport.cpp:2: #include "compute/compute.h": export includes from compute, a layer beside it']),
    ("Qt in an export file",
     {"export/sheetwriter.cpp": '#include "export/sheetwriter.h"\n#include <QFile>\n'},
     ["export/sheetwriter.cpp:2: #include <QFile>: a Qt header <QFile> in export"]),
    ("the test support in a program's own file",
     {"document/reportio.cpp": '#include "document/test_fulldisk.h"\n'},
     ['document/reportio.cpp:1: #include "document/test_fulldisk.h": test support, in a file that is no test']),
    ("a core test pulling Qt in through the test support",
     {"series/area_test.cpp": '#include "document/test_fulldisk.h"\n'},
     ['series/area_test.cpp:1: #include "document/test_fulldisk.h": a Qt header <QTemporaryDir> in series '
      "(through document/test_fulldisk.h:2)"]),
    ("a folder the table does not place",
     {"maps/tiles.cpp": '#include "geodesy/angles.h"\n'},
     ["maps/tiles.cpp: its folder has no place in the layer table"]),
    ("an include of no file",
     {"input/readinput.cpp": '#include "input/inputpoint.h"\n#include "input/readinptu.h"\n'},
     ['input/readinput.cpp:2: #include "input/readinptu.h" names no file under src/']),
    ("a header of the project in angle brackets",
     {"report/records.h": "#pragma once\n#include <string>\n#include <series/imw/imw.h>\n"},
     ["report/records.h:3: #include <series/imw/imw.h>: report includes from series/imw, a layer above it",
      "units in a cycle: input -> report (input/inputpoint.h:3), report -> series/imw (report/records.h:3), "
      "series/imw -> input (series/imw/imw.h:2)"]),
    ("a header found beside the including file",
     {"platform/windows/posix.cpp": '#include "../prompts.h"\n#include "../../app/mainwindow.h"\n',
      "app/mainwindow.h": "#pragma once\n"},
     ['platform/windows/posix.cpp:2: #include "../../app/mainwindow.h": platform includes from app, '
      "a layer above it",
      "units in a cycle: app -> document (app/mainwindow.cpp:1), document -> platform (document/printing.h:2), "
      "platform -> app (platform/windows/posix.cpp:2)"]),
]


def write_tree(root, files):
    for path, text in files.items():
        disk = os.path.join(root, path)
        os.makedirs(os.path.dirname(disk), exist_ok=True)
        with open(disk, "w", encoding="utf-8") as out:
            out.write(text)


class SourceLayers(unittest.TestCase):
    def test_trees(self):
        for what, changes, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **changes})
                self.assertEqual(source_layers.check(root), expected)

    def test_program_fails_with_the_faults(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, "report/report.h": "#pragma once\n#include <QtCore/QString>\n"})
            status, printed = run_main(root)
            self.assertEqual(status, 1)
            self.assertIn("report/report.h:2: #include <QtCore/QString>: a Qt header", printed)
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            self.assertEqual(run_main(root)[0], 0)

    def test_table_faults(self):
        # The project's own table first: every unit over lower layers only.
        self.assertEqual(source_layers.table_faults(), [])
        cases = [
            ([("one", [("a", ["b"]), ("b", [])])],
             ["layer table: a builds on b, which is not in a lower layer"]),
            ([("one", [("a", [])]), ("two", [("b", ["a", "c"])])],
             ["layer table: b builds on c, which it does not name"]),
            ([("one", [("a", [])]), ("two", [("b", ["a"])])], []),
        ]
        for layers, expected in cases:
            with self.subTest(layers):
                self.assertEqual(source_layers.table_faults(layers), expected)

    def test_tests_are_told_from_the_program(self):
        cases = [
            ("series/imw/imw_test.cpp", True), ("app/gui_test/guitest.h", True),
            ("input/fuzz/texttonumber_fuzzer.cpp", True), ("series/imw/imw_bench.cpp", True),
            ("series/sjtsk/sjtsk_testing.h", True), ("document/document_test_main.cpp", True),
            ("export/jsonwriter_probe.cpp", True), ("document/test_printers.h", True),
            ("series/sheets.cpp", False), ("compute/compute.h", False), ("app/application.cpp", False),
        ]
        for path, expected in cases:
            with self.subTest(path):
                self.assertEqual(source_layers.is_test(path), expected)


def run_main(root):
    import contextlib
    import io
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        status = source_layers.main(["source_layers.py", root])
    return status, out.getvalue()


if __name__ == "__main__":
    unittest.main()
