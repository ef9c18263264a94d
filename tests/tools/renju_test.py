#!/usr/bin/env python3
"""The tools' renju judge (renju.py through pbrain.judge): named diagrams, and random
positions against the slow reading of the rule that the engine's tests use (the
renju_reference_verdicts executable, given as the first argument; without it that check
is skipped). The games that end by a forbidden move are in match_test.py."""

import os
import random
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import pbrain  # noqa: E402
import renju  # noqa: E402

REFERENCE = None  # the reference executable, from the command line


def diagram(rows, colour=1):
    """A 15 x 15 board from rows ('X' black, 'O' white, '*' the stone just played in
    colour) and the point of that stone."""
    board = pbrain.Board(15)
    played = None
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell == "*":
                played = (x, y)
            if cell in "XO*":
                board.cells[y][x] = colour if cell == "*" else 1 if cell == "X" else 2
    return board, played


def judged(rows, rule=pbrain.RENJU, colour=1):
    board, (x, y) = diagram(rows, colour)
    return pbrain.judge(board, x, y, rule)


class RenjuJudgeTest(unittest.TestCase):
    def test_forbidden_shapes_lose_for_black(self):
        self.assertEqual(judged(["", "..XXX*XX"]), "overline")
        self.assertEqual(judged(["", "..X.X*X.X"]), "double four")  # two fours on one line
        self.assertEqual(judged(["", "", "", "...XXX.*", ".......X", ".......X", ".......X"]), "double four")
        self.assertEqual(judged(["", "", "", "", "", ".......X", ".......X", "....XX.*"]), "double three")

    def test_allowed_shapes(self):
        # A four and a three; a three beside three stones that a white one blocks, which can
        # never become a straight four.
        self.assertIsNone(judged(["", "", "", "", ".......X", ".......X", ".......X", "....XX.*"]))
        self.assertIsNone(judged(["", "", "", "", "", ".......X", ".......X", "...OXX.*"]))

    def test_a_false_three_does_not_count(self):
        # The row's only straight four point (just left of *) makes an overline down its
        # column, so the row holds no three: one three is left and * is allowed.
        self.assertIsNone(judged(["", "", "", "", "......X", "......XX", "......XX", "....XX.*", "......X",
                                  "......X"]))

    def test_a_five_wins_whatever_else_it_makes(self):
        self.assertEqual(judged(["", "....X..X", ".....X.X", "......XX", "...XXXX*"]), "five")
        # Exactly five on the row, six down the column.
        self.assertEqual(judged(["", ".....X", ".....X", ".....X", ".....X", ".....X", ".XXXX*"]), "five")

    def test_white_wins_with_an_overline_and_has_no_forbidden_points(self):
        self.assertEqual(judged(["", "..OOO*OO"], colour=2), "five")
        self.assertIsNone(judged(["", "", "", "", "", ".......O", ".......O", "....OO.*"], colour=2))

    def test_without_the_renju_bit_nothing_is_forbidden(self):
        self.assertIsNone(judged(["", "..XXX*XX"], rule=pbrain.EXACT_FIVE))
        self.assertEqual(judged(["", "..XXX*XX"], rule=0), "five")
        self.assertIsNone(judged(["", "", "", "", "", ".......X", ".......X", "....XX.*"], rule=0))


# --- Random positions against the reference -------------------------------------------

CODES = {None: "a", "five": "5", "overline": "6", "double four": "4", "double three": "3"}


def random_position(rng, size):
    """Black stones crowded around a point (the centre, or anywhere so that the edges are
    reached), some white ones around them: double threes and their recursive checks are
    common there. The cells and the box of points asked about."""
    cells = [[0] * size for _ in range(size)]
    centred = rng.random() < 0.75
    cx, cy = (size // 2, size // 2) if centred else (rng.randrange(size), rng.randrange(size))
    radius, blacks = rng.randint(2, 4), rng.randint(6, 21)
    for count, colour, spread in ((blacks, 1, radius), (rng.randint(0, blacks // 2), 2, radius + 2)):
        for _ in range(count):
            x = min(size - 1, max(0, cx + rng.randint(-spread, spread)))
            y = min(size - 1, max(0, cy + rng.randint(-spread, spread)))
            cells[y][x] = cells[y][x] or colour
    box = [(x, y) for y in range(max(0, cy - radius - 1), min(size, cy + radius + 2))
           for x in range(max(0, cx - radius - 1), min(size, cx + radius + 2))]
    return cells, box


def saved_by_a_false_three(grid, x, y):
    """Whether a black stone on (x, y) makes two lines that look like threes although its
    verdict allows it: the recursive case."""
    grid.set(x, y, renju.BLACK)
    lines = sum(renju.three_through(grid, x, y, dx, dy) != 0 for dx, dy in renju.DIRECTIONS)
    grid.set(x, y, renju.EMPTY)
    return lines >= 2


class AgreesWithTheReferenceTest(unittest.TestCase):
    def test_random_positions(self):
        if not REFERENCE:
            self.skipTest("the reference executable was not given")
        rng = random.Random(36)
        positions = [random_position(rng, size) for size in [15] * 200 + [5, 9, 20] * 15]
        lines = "".join("%d %s\n" % (len(c), "".join(".XO"[v] for row in c for v in row)) for c, _ in positions)
        answer = subprocess.run([REFERENCE], input=lines, capture_output=True, text=True, check=True).stdout.split()
        self.assertEqual(len(answer), len(positions))
        seen = dict.fromkeys("a5643", 0)
        recursive = False
        for (cells, box), expected in zip(positions, answer):
            grid = renju.Grid(cells)
            for x, y in box:
                if cells[y][x] == 0:
                    code = CODES[renju.verdict(grid, x, y)]
                    self.assertEqual(code, expected[y * len(cells) + x], (x, y, cells))
                    seen[code] += 1
                    recursive = recursive or code == "a" and saved_by_a_false_three(grid, x, y)
        self.assertTrue(all(seen.values()), seen)
        self.assertTrue(recursive)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        REFERENCE = sys.argv.pop(1)
    unittest.main()
