#!/usr/bin/env python3
"""The game driver the tools share, the match tool's judge and figures; faulty engines are
small scripts written here."""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import match  # noqa: E402
import pbrain  # noqa: E402
import soak  # noqa: E402

# scan: the first free point, after a MESSAGE and a DEBUG line; occupy: always 7,7;
# talk: a MESSAGE line, then a line that is no move; quit: exits; mute: never moves;
# pro: plays as scan and names itself Korvane Pro; moves x,y;x,y...: those, then none.
# Only pro answers ABOUT.
FAKE_ENGINE = r'''
import sys
mode, taken, size, board = sys.argv[1], set(), 15, False
script = sys.argv[2].split(";") if mode == "moves" else []
def say(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()
def move():
    if mode == "occupy":
        return say("7,7")
    if mode == "talk":
        return say("MESSAGE hi", "hello")
    if mode == "quit":
        sys.exit(0)
    if mode == "mute":
        return
    if mode == "moves":
        return say(script.pop(0)) if script else None
    x, y = next((x, y) for y in range(size) for x in range(size) if (x, y) not in taken)
    taken.add((x, y))
    say("MESSAGE thinking", "DEBUG 1", "%d,%d" % (x, y))
for line in sys.stdin:
    words = line.split()
    if words[0] == "START":
        size = int(words[1])
        say("OK")
    elif words[0] == "BOARD":
        board = True
    elif words[0] == "DONE":
        board = False
        move()
    elif board:
        taken.add(tuple(int(n) for n in words[0].split(",")[:2]))
    elif words[0] == "TURN":
        taken.add(tuple(int(n) for n in words[1].split(",")))
        move()
    elif words[0] == "ABOUT" and mode == "pro":
        say('name="Korvane Pro",version="1"')
    elif words[0] == "END":
        break
'''


def row(colour_stones, other_stones):
    """Stones in play order: black's list and white's list interleaved, black first."""
    order = []
    for i in range(len(colour_stones)):
        order.append(colour_stones[i])
        if i < len(other_stones):
            order.append(other_stones[i])
    return order


class JudgeTest(unittest.TestCase):
    def test_five_wins_and_six_only_under_free_style(self):
        white = [(0, 9), (2, 9), (4, 9), (6, 9), (8, 9)]
        five = pbrain.Board(15, row([(0, 0), (1, 0), (2, 0), (3, 0), (4, 0)], white[:4]))
        self.assertEqual(pbrain.judge(five, 4, 0, rule=1), "five")
        four = pbrain.Board(15, row([(0, 0), (1, 0), (3, 0), (4, 0)], white[:3]))
        self.assertIsNone(pbrain.judge(four, 4, 0, rule=0))
        # The last stone joins two rows into six.
        six = pbrain.Board(15, row([(0, 0), (1, 0), (2, 0), (4, 0), (5, 0), (3, 0)], white))
        self.assertIsNone(pbrain.judge(six, 3, 0, rule=1))
        self.assertEqual(pbrain.judge(six, 3, 0, rule=0), "five")

    def test_full_board_draws_unless_the_last_stone_makes_five(self):
        # 5 x 5: black's last stone, on the last free point, completes the top row.
        pattern = ["BBBBB", "WBWBW", "BWWWB", "WBWBW", "BWWWB"]
        cells = {c: [(x, y) for y in range(1, 5) for x in range(5) if pattern[y][x] == c] for c in "BW"}
        board = pbrain.Board(5, row([(x, 0) for x in range(4)] + cells["B"] + [(4, 0)], cells["W"]))
        self.assertTrue(board.full())
        self.assertEqual(pbrain.judge(board, 4, 0, rule=1), "five")
        board.cells[0][0] = 2  # the same last stone, but the top row is broken
        self.assertEqual(pbrain.judge(board, 4, 0, rule=1), "full board")


class ScheduleTest(unittest.TestCase):
    def test_capped_symmetric_match_samples_every_opening_first(self):
        openings = [[(0, 0), (1, 0), (1, 3)], [(0, 0), (1, 1), (0, 3)]]
        games = match.schedule(openings, 15, True, 6)
        self.assertEqual([g["opening"] for g in games], [1, 1, 2, 2, 1, 1])
        self.assertEqual([g["black"] for g in games[:2]], [0, 1])
        self.assertEqual(len(match.schedule(openings, 15, True, None)), 2 * 2 * 8)

    def test_renju_games_start_from_the_26_renju_openings(self):
        openings = pbrain.load_opening_file(pbrain.default_opening_file(15, pbrain.RENJU))
        self.assertEqual((len(openings), {len(o) for o in openings}), (26, {3}))
        self.assertEqual(len(match.schedule(openings, 15, True, None)), 2 * 184)


class FakeEngineTest(unittest.TestCase):
    """Runs FAKE_ENGINE from a folder of its own."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.script = os.path.join(cls.folder.name, "fake_engine.py")
        with open(cls.script, "w") as f:
            f.write(FAKE_ENGINE)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def command(self, mode):
        return "%s %s %s" % (sys.executable, self.script, mode)


class FaultTest(FakeEngineTest):

    def play(self, black, white, size=15, stones=((7, 7), (8, 7), (8, 10)), turn_ms=1000):
        players = {c: match.Player(mode, self.command(mode), turn_ms) for c, mode in ((1, black), (2, white))}
        return match.play_game(players, size, 0, list(stones))

    def test_faulty_engine_loses_with_the_reason(self):
        illegal = self.play("scan", "occupy")
        self.assertEqual((illegal["winner"], illegal["fault"]), (1, ("illegal", 2, "7,7 occupied")))
        talk = self.play("scan", "talk")
        self.assertEqual((talk["winner"], talk["fault"]), (1, ("bad-line", 2, "'hello'")))

    def test_match_and_soak_name_a_fault_alike(self):
        for mode, kind in (("occupy", "illegal"), ("talk", "bad-line"), ("quit", "crash"), ("mute", "timeout")):
            with self.subTest(mode=mode):
                self.assertEqual(self.play("scan", mode, turn_ms=100)["fault"][:2], (kind, 2))
                args = soak.parse_args(["--games", "1", "--sizes", "15", "--rules", "0", "--turn-ms", "100",
                                        "--quiet", "--engine1", self.command("scan"), "--engine2", self.command(mode)])
                tally, _ = soak.run(args)
                self.assertEqual([k for k, _ in tally.faults], [kind])
                self.assertEqual(tally.results["aborted"], 1)

    def test_the_about_reply_picks_the_budget_rule(self):
        # 3 s for the game: Korvane Pro plans a fifteenth of it, an engine not known here the turn.
        players = {c: match.Player(mode, self.command(mode), 1000, 3000) for c, mode in ((1, "pro"), (2, "scan"))}
        game = pbrain.Game(players, None, 15, 0, [(7, 7), (8, 7)], move_cap=2)
        self.assertEqual(game.play()["reason"], "move cap")
        self.assertEqual([(r["about"], r["budget_ms"], r["deadline_ms"]) for r in game.records],
                         [("Korvane Pro", 200, 150), ("", 1000, 1000)])

    def test_full_board_is_a_draw_and_chatter_is_skipped(self):
        game = self.play("scan", "scan", size=4, stones=())
        self.assertEqual((game["winner"], game["reason"], game["fault"], len(game["moves"])),
                         (0, "full board", None, 16))


# Black on 0,0 1,0 2,-2 2,-1 from the centre, white far away: a black stone on 2,0 (9,7 on
# 15 x 15) makes two open threes, a row and a column.
DOUBLE_THREE_OPENING = "0,0, -7,-7, 1,0, -7,-5, 2,-2, -7,-3, 2,-1, -7,-1\n"


class RenjuGameTest(FakeEngineTest):
    """Black plays the double three: under renju the tools end the game there, a loss that
    is no fault."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.openings = os.path.join(cls.folder.name, "openings.txt")
        with open(cls.openings, "w") as f:
            f.write(DOUBLE_THREE_OPENING)
        cls.stones = pbrain.place_opening(pbrain.load_opening_file(cls.openings)[0], 15)

    def test_match_counts_forbidden_endings_apart_from_faults(self):
        # Each engine is black once and plays 9,7 at once.
        out = os.path.join(self.folder.name, "match")
        figures = os.path.join(self.folder.name, "match.json")
        with contextlib.redirect_stdout(io.StringIO()):
            code = match.main(["--engine1", self.command("moves 9,7"), "--engine2", self.command("moves 9,7"),
                               "--rule", "4", "--openings", self.openings, "--out", out, "--json", figures,
                               "--quiet"])
        self.assertEqual(code, 0)
        with open(figures) as f:
            engines = json.load(f)["engines"]
        for e in engines.values():
            self.assertEqual((e["forbidden"], e["wins_losses_draws"]["black"]), (1, [0, 1, 0]))
            self.assertEqual(sum(e["faults"].values()), 0)
        with open(os.path.join(out, "game-0001.txt")) as f:
            self.assertIn("wins, forbidden: double three at 9,7", f.read())

    def test_the_same_move_goes_on_without_renju(self):
        players = {c: pbrain.Player("p%d" % c, self.command("moves 9,7"), 1000) for c in (1, 2)}
        game = pbrain.Game(players, None, 15, pbrain.EXACT_FIVE, self.stones, move_cap=1)
        self.assertEqual((game.play()["reason"], game.moves[0][:2]), ("move cap", (9, 7)))

    def test_soak_counts_a_forbidden_move_and_finds_no_fault(self):
        args = soak.parse_args(["--rules", "4", "--quiet"])
        tally = soak.Tally()
        engines = {c: pbrain.EngineProcess(self.command("moves 9,7"), "engine%d" % c) for c in (1, 2)}
        try:
            self.assertEqual(soak.play(args, tally, engines, 15, 4, None, self.stones)[0], 2)
        finally:
            for e in engines.values():
                e.close(timeout=2)
        self.assertEqual((tally.forbidden, tally.faults), ({"engine1": 1}, []))
        with self.assertRaises(SystemExit), contextlib.redirect_stderr(io.StringIO()):  # a rule not judged
            soak.parse_args(["--rules", "0,8", "--quiet"])


class BudgetTest(unittest.TestCase):
    def test_each_engine_by_its_own_rule(self):
        # (turn, time left (None: never sent), match time) -> (budget, deadline)
        cases = {"Korvane": {(1000, None, 0): (1000, 1000), (1000, 1500, 0): (500, 500),
                             (1000, 30, 0): (20, 20)},
                 "Korvane Pro": {(1000, None, 0): (1000, 950), (1000, 1500, 0): (100, 50),
                                 (1000, 10 ** 6, 3000): (200, 150), (1000, 60, 0): (20, 10), (0, None, 0): (20, 10)},
                 "Other": {(1000, None, 0): (1000, 1000), (1000, 400, 0): (400, 400)}}
        for about, rules in cases.items():
            for (turn, left, match_ms), expected in rules.items():
                self.assertEqual(pbrain.budget_ms(about, turn, left, match_ms), expected, (about, turn, left, match_ms))


class FiguresTest(unittest.TestCase):
    def test_elo_interval_of_a_known_score(self):
        elo, low, high = match.elo_interval([1.0] * 60 + [0.0] * 40)  # 60%, standard error 0.049
        self.assertAlmostEqual(elo, 70.44, places=2)
        self.assertAlmostEqual(low, 2.77, places=2)
        self.assertAlmostEqual(high, 143.91, places=2)
        self.assertEqual(match.elo_interval([1.0, 1.0])[0], float("inf"))


if __name__ == "__main__":
    unittest.main()
