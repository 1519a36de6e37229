#!/usr/bin/env python3
"""The command lines bench/cli_compare.py draws, drawn without running them.

The comparison is only as good as its cases: every seed and count must draw
a full list (a draw that fails stops the comparison before a single run),
the same seed must draw the same lines (two builds are compared over them),
and the rectangles of `area` come whole, cut to one corner, or with their
corners' first numbers traded.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli_compare  # noqa: E402

SYSTEMS = {"sjtsk", "epsg5514", "wgs84"}


def area_rectangles(listed):
    """The words after `area` of every rectangle case (not polygons, not batches)."""
    for args, stdin, _ in listed:
        if stdin is None and "area" in args and not any(a.startswith("--polygon") for a in args):
            words = args[args.index("area") + 1:]
            yield [w for w in words if not w.startswith("--")]


class DrawnCases(unittest.TestCase):
    def test_every_seed_draws_its_count(self):
        for seed in range(60):
            for count in (1, 600, 1000):
                with self.subTest(seed=seed, count=count):
                    listed = cli_compare.cases(count, seed)
                    self.assertGreaterEqual(len(listed), count)
                    for args, stdin, locale in listed:
                        self.assertTrue(all(isinstance(a, str) for a in args), args)
                        self.assertIn(locale, ("C.UTF-8", "cs_CZ.UTF-8"))

    def test_a_seed_draws_the_same_lines(self):
        self.assertEqual(cli_compare.cases(1000, 29), cli_compare.cases(1000, 29))
        self.assertNotEqual(cli_compare.cases(1000, 29), cli_compare.cases(1000, 30))

    def test_area_rectangles_are_whole_short_or_traded(self):
        shapes = set()
        for seed in range(60):
            for words in area_rectangles(cli_compare.cases(1000, seed)):
                if not words or words[0] not in SYSTEMS:
                    continue  # the bad lines' `area` with nothing after it
                numbers = [float(w) for w in words[1:]]
                self.assertIn(len(numbers), (2, 4), words)
                if len(numbers) == 2:
                    shapes.add("short")
                elif numbers[0] <= numbers[2]:
                    shapes.add("whole")
                else:
                    shapes.add("traded")
        self.assertEqual(shapes, {"whole", "short", "traded"})


if __name__ == "__main__":
    unittest.main()
