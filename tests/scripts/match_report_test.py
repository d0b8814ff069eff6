#!/usr/bin/env python3
"""scripts/match-report on small game folders laid out by hand: what it counts as a fault and
what only as a figure, the decision-time distribution, the CPU time per cycle and the exit
status of the sum.

usage: match_report_test.py <path of scripts/match-report>
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

REPORT = None


def show(cycle, l1, r1):
    """A game-log show line with the ball and one player a side."""
    def player(side, pos):
        return ("((%s 1) 0 0x1 %.4f %.4f 0 0 0 0 (v h 90) (fp 0 0) (s 8000 1 1 130600) (f l 6)"
                " (c 0 0 0 0 0 0 0 0 0 0 0 0))" % (side, pos[0], pos[1]))
    return "(show %d ((b) 0 0 0 0) %s %s)" % (cycle, player("l", l1), player("r", r1))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


TIME_OK = """\tCommand being timed: "vorn_player --team_name %s"
\tUser time (seconds): 1.50
\tSystem time (seconds): 0.50
\tMaximum resident set size (kbytes): 10240
\tExit status: 0
"""


def lay_game(d, faults, drops=None):
    """A game of 20 cycles between vornA (left) and vornB (right), one player each, both run
    under the match script's wrapper. With faults: vornA 1 prints a sanitizer report, an
    error reply and a late decision, vornB 1 dies by signal 11 and is silent at cycle 9, the
    server misses a cycle and three datagrams are dropped. With drops (by default as
    faults): a kick-in ends in a drop ball and later the ball stays stuck in play until the
    referee drops it; without them vornA scores at cycle 10."""
    if drops is None:
        drops = faults
    rcg = ["ULG6", "(team 1 vornA vornB 0 0)", "(playmode 1 kick_off_l)"]
    for c in range(1, 21):
        if c == 3:
            rcg.append("(playmode 3 play_on)")
        if c == 10:
            rcg.append("(playmode 10 %s)" % ("kick_in_r" if drops else "goal_l"))
            rcg.append("(team 10 vornA vornB 1 0)" if not drops else "(team 10 vornA vornB 0 0)")
        if c == 14:
            rcg.append("(playmode 14 %s)" % ("drop_ball" if drops else "kick_off_r"))
        if c == 15:
            rcg.append("(playmode 15 play_on)")
        if c == 20:
            rcg.append("(playmode 20 time_over)")
        # vornA 1 stands still from cycle 3 to 9 (7 play-on cycles, 6 still steps); vornB 1
        # walks 0.5 m a cycle.
        l1 = (-10.0, 0.0) if 3 <= c <= 9 else (-10.0 + 0.3 * c, 0.0)
        rcg.append(show(c, l1, (10.0 - 0.5 * c, 1.0)))
    write(os.path.join(d, "game.rcg"), "\n".join(rcg) + "\n")

    # The referee's calls as the text log has them: a drop ball returns to play_on at once.
    calls = {1: ["kick_off_l"], 3: ["play_on"], 10: ["goal_l_1", "kick_off_r"],
             12: ["play_on"], 14: ["yellow_card_r_1"]}
    if drops:
        calls = {1: ["kick_off_l"], 3: ["play_on"], 10: ["foul_charge_l"], 11: ["kick_in_r"],
                 14: ["yellow_card_r_1", "drop_ball", "play_on"], 18: ["drop_ball", "play_on"]}
    rcl = []
    for c in range(0, 21):
        rcl += ["%d,0\t(referee %s)" % (c, m) for m in calls.get(c, [])]
        rcl.append("%d,0\tRecv vornA_1: (dash 100)(done)" % c)
        if not (faults and c == 9):
            rcl.append("%d,0\tRecv vornB_1: (turn 10)(done)" % c)
        if c == 10:
            # the clock stands still for four steps after the call of cycle 10
            for stopped in range(1, 5):
                rcl.append("10,%d\tRecv vornA_1: (turn 0)(done)" % stopped)
                rcl.append("10,%d\tRecv vornB_1: (turn 0)(done)" % stopped)
    write(os.path.join(d, "game.rcl"), "\n".join(rcl) + "\n")

    write(os.path.join(d, "server.out"),
          "Waiting for players\n" + ("Someone missed a cycle at 7\n" if faults else "")
          + "\tScore: 1 - 0\n")
    write(os.path.join(d, "game.rc"), "0\n")
    if faults:
        write(os.path.join(d, "udp.txt"),
              "Udp: InDatagrams NoPorts InErrors OutDatagrams RcvbufErrors SndbufErrors\n"
              "Udp: 52000 0 3 52010 3 0\n")

    out_a = ["vornA: init ok.  unum: 1 side: l",
             # before the kick-off, while the others connect: not a late decision
             "vornA 1: [0, 12] missed last action?(1) last decision=[0, 11]"]
    if faults:
        out_a += ["vornA 1: [6, 0] missed last action?(1) last decision=[4, 0]",
                  "vornA 1: [7, 0] recv error message [(error illegal_command_form)]",
                  "==4242==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020",
                  "src/foo.cpp:12:3: runtime error: signed integer overflow"]
    write(os.path.join(d, "players", "100.out"), "\n".join(out_a) + "\n")
    write(os.path.join(d, "players", "100.time"), TIME_OK % "vornA")
    write(os.path.join(d, "players", "101.out"), "vornB: init ok.  unum: 1 side: r\n")
    if faults:
        write(os.path.join(d, "players", "101.time"),
              "\tCommand terminated by signal 11\n\tUser time (seconds): 0.20\n"
              "\tSystem time (seconds): 0.00\n\tMaximum resident set size (kbytes): 8192\n"
              "\tExit status: 0\n")
    else:
        write(os.path.join(d, "players", "101.time"), TIME_OK % "vornB")

    # vornA 1 logs 200 decisions of 0.01 .. 2.00 ms (shuffled), between other records.
    log = []
    for i in range(200):
        v = ((i * 37) % 200 + 1) / 100.0
        log.append("%d 131072 M Strategy::updatePosition: 1 home (0, 0)" % i)
        if i % 2:
            log.append("%d 131072 M SamplePlayer::actionImpl: elapsed %.3f [ms]" % (i, v))
        else:
            log.append("%d 131072 M SamplePlayer::actionImpl: preprocess done, elapsed %.3f [ms]"
                       % (i, v))
    log.append("201 131072 M SamplePlayer::actionImpl: elapsed 99.000 [ms] garbage")
    write(os.path.join(d, "logs", "vornA-1.log"), "\n".join(log) + "\n")


def run(*args):
    return subprocess.run([sys.executable, REPORT] + list(args), capture_output=True,
                          text=True)


class MatchReportTest(unittest.TestCase):
    def game(self, faults, drops=None):
        top = tempfile.mkdtemp(prefix="match_report_test_")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        d = os.path.join(top, "game-001")
        lay_game(d, faults, drops)
        r = run("game", d, "20")
        self.assertEqual(0, r.returncode, r.stderr)
        with open(os.path.join(d, "report.json")) as f:
            return top, json.load(f)

    @staticmethod
    def player(g, team):
        return next(p for p in g["players"] if p["team"] == team and p["unum"] == 1)

    def test_counts_every_fault_of_a_player_and_of_the_game(self):
        top, g = self.game(faults=True)
        a = self.player(g, "vornA")
        b = self.player(g, "vornB")
        cases = [
            ("sanitizer reports of A", 2, a["sanitizer"]),
            ("error replies of A", 1, a["replies"]),
            ("late decisions of A (cycle 0 set aside)", 1, a["late"]),
            ("A ended well", (0, None, False), (a["status"], a["signal"], a["crash"])),
            ("B killed by signal 11", (11, True), (b["signal"], b["crash"])),
            ("B silent in play", 1, b["silent"]),
            ("A silent in play", 0, a["silent"]),
            ("server's missed cycles", 1, g["server_missed"]),
            ("datagrams dropped on a full receive buffer", 3, g["udp_drops"]),
            ("set plays that ended in a drop ball", [("kick_in_r", 14, 3)],
             [(d["after"], d["cycle"], d["lasted"]) for d in g["set_play_drops"]]),
            ("drop balls of a ball stuck in play", [("play_on", 18, 4)],
             [(d["after"], d["cycle"], d["lasted"]) for d in g["play_drops"]]),
            ("A's longest still run", 6, a["still"]),
            ("B's longest still run", 0, b["still"]),
        ]
        for name, want, got in cases:
            with self.subTest(name):
                self.assertEqual(want, got)

        r = run("sum", top)
        self.assertEqual(1, r.returncode, r.stdout + r.stderr)
        for line in ("| crashes | 1 |", "| sanitizer reports | 2 |", "| illegal commands | 1 |",
                     "| missed cycles (server) | 1 |", "| set plays dropped | 1 |",
                     "| balls stuck in play (drop balls) | 1 |"):
            self.assertIn(line, r.stdout)

    def test_drop_balls_are_figures_not_faults(self):
        # A dropped set play and a stuck ball are listed, in the game's table and the sum,
        # but a game without faults still sums to status 0.
        top, g = self.game(faults=False, drops=True)
        self.assertEqual(1, len(g["set_play_drops"]))
        self.assertEqual(1, len(g["play_drops"]))
        r = run("sum", top)
        self.assertEqual(0, r.returncode, r.stdout + r.stderr)
        for line in ("| set plays dropped | 1 |", "| balls stuck in play (drop balls) | 1 |",
                     "| crashes | 0 |"):
            self.assertIn(line, r.stdout)
        with open(os.path.join(top, "report.md")) as f:
            self.assertIn("drop balls after a set play: 1 (kick_in_r at 14 after 3 cycles);"
                          " other drop balls: 1", f.read())

    def test_decision_times_and_resources_of_a_clean_game(self):
        top, g = self.game(faults=False)
        a = self.player(g, "vornA")
        self.assertEqual([1, 0], g["score"])
        self.assertTrue(g["ended"])
        self.assertEqual(200, a["decisions"])
        self.assertAlmostEqual(1.00, a["median"])
        self.assertAlmostEqual(1.98, a["p99"])
        self.assertAlmostEqual(2.00, a["max"])
        # 2 s of CPU over the 20 cycles of the game log
        self.assertAlmostEqual(100.0, a["cpu_ms_per_cycle"])
        # and over the 25 server steps of the text log: cycles 0 to 20 and four stopped steps
        self.assertEqual(25, g["steps"])
        self.assertAlmostEqual(80.0, a["cpu_ms_per_step"])
        self.assertEqual(10240, a["rss_kb"])
        self.assertEqual([], g["set_play_drops"] + g["play_drops"])
        self.assertIsNone(g["udp_drops"])
        # without a debug log there is no distribution, but the player is still reported
        self.assertEqual(0, self.player(g, "vornB")["decisions"])

        r = run("sum", top)
        self.assertEqual(0, r.returncode, r.stdout + r.stderr)
        self.assertIn("| goals of vornA (for - against) | 1 - 0 |", r.stdout)
        self.assertIn("| CPU time per server step, median over players (ms) | 80.000 |", r.stdout)
        with open(os.path.join(top, "report.md")) as f:
            self.assertIn("## game-001: vornA 1 - 0 vornB", f.read())

    def test_the_sum_names_games_where_they_are_now(self):
        # games played elsewhere and copied here keep their first folder in report.json
        top, _ = self.game(faults=False)
        moved = tempfile.mkdtemp(prefix="match_report_test_")
        self.addCleanup(subprocess.run, ["rm", "-rf", moved])
        subprocess.run(["cp", "-r", os.path.join(top, "game-001"), os.path.join(moved, "g7")],
                       check=True)
        r = run("sum", moved)
        self.assertEqual(0, r.returncode, r.stdout + r.stderr)
        with open(os.path.join(moved, "report.md")) as f:
            self.assertIn("## g7: vornA 1 - 0 vornB", f.read())

    def test_a_game_that_did_not_end_is_a_fault(self):
        top = tempfile.mkdtemp(prefix="match_report_test_")
        self.addCleanup(subprocess.run, ["rm", "-rf", top])
        d = os.path.join(top, "game-001")
        lay_game(d, faults=False)
        # the run was stopped by the time limit, and the game log ends early; the time limit
        # stopped /usr/bin/time of vornB 1 too, which then wrote nothing
        write(os.path.join(d, "game.rc"), "124\n")
        write(os.path.join(d, "players", "101.time"), "")
        self.assertEqual(0, run("game", d, "6000").returncode)
        r = run("sum", top)
        self.assertEqual(1, r.returncode)
        self.assertIn("| not ended | 1 |", r.stdout)
        # a player stopped with its game has no status, but it did not crash
        self.assertIn("| crashes | 0 |", r.stdout)


if __name__ == "__main__":
    REPORT = sys.argv.pop(1)
    unittest.main()
