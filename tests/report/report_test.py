"""scripts/report on two small players' files: the funnel, medians, replays and
prices it reads, torn and foreign lines skipped, and its failures reported."""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import report  # noqa: E402

A = os.path.join(HERE, "fixtures", "player_a.jsonl")
B = os.path.join(HERE, "fixtures", "player_b.jsonl")


def figures_of(page):
    m = re.search(r'<script type="application/json" id="figures">(.*?)</script>', page, re.S)
    return json.loads(m.group(1))


class ReportFigures(unittest.TestCase):
    def setUp(self):
        self.figures = report.compute([report.read_events(A), report.read_events(B)])
        self.by_level = {r["level"]: r for r in self.figures["levels"]}

    def test_per_level_figures(self):
        # level: players, completed, median seconds, mean replays, median earned, spent
        table = {
            1: (2, 2, 26.0, 0.0, 100, 0),
            2: (2, 1, 30.0, 0.5, 150, 30),
            3: (1, 0, None, 1.0, None, 50),
        }
        self.assertEqual(sorted(self.by_level), sorted(table))
        for level, (players, completed, secs, replays, earned, spent) in table.items():
            r = self.by_level[level]
            with self.subTest(level=level):
                self.assertEqual(r["players"], players)
                self.assertEqual(r["completed"], completed)
                self.assertEqual(r["median_seconds"], secs)
                self.assertAlmostEqual(r["mean_replays"], replays)
                self.assertEqual(r["median_earned"], earned)
                self.assertEqual(r["prices_paid"], spent)
                self.assertAlmostEqual(r["spent_per_player"], spent / players)

    def test_sessions(self):
        self.assertEqual(self.figures["players"], 2)
        # A's two sessions (56.67 s and 10 s, the second started by a new
        # process) and B's one (26.67 s): a session lasts until its last event.
        self.assertEqual(self.figures["sessions"], 3)
        self.assertAlmostEqual(self.figures["median_session_seconds"], 26.67)


class ReportCommand(unittest.TestCase):
    def run_report(self, *args):
        return subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "report.py"), *args],
                              capture_output=True, text=True)

    def test_writes_the_page_with_its_plots_and_numbers(self):
        with tempfile.TemporaryDirectory(prefix=f"report_{os.getpid()}_") as d:
            out = os.path.join(d, "r.html")
            run = self.run_report(A, B, "--out", out)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("not a JSON line", run.stderr)  # player A's torn last line
            self.assertIn("not an event", run.stderr)
            page = open(out, encoding="utf-8").read()
            self.assertEqual(page.count('src="data:image/png;base64,'), 3)
            self.assertEqual(figures_of(page)["levels"][0]["players"], 2)

    def test_failures_exit_1(self):
        with tempfile.TemporaryDirectory(prefix=f"report_{os.getpid()}_") as d:
            for args in ([os.path.join(d, "missing.jsonl")],
                         [A, "--out", os.path.join(d, "no", "such", "r.html")]):
                with self.subTest(args=args):
                    run = self.run_report(*args)
                    self.assertEqual(run.returncode, 1)
                    self.assertIn("scripts/report:", run.stderr)


if __name__ == "__main__":
    unittest.main()
