"""Renju for the judge: whether a black stone makes a five or a forbidden shape.

Written straight from the rule on the plain cells of a pbrain.Board (cells[y][x]: 0 empty,
1 black, 2 white), every candidate stone really placed and taken back; slow, and one
query per black move is all the judge asks.

- A black move that makes exactly five wins, whatever else it makes.
- Otherwise it is forbidden when it makes an overline (six or more in a row), a double
  four (two or more fours; a four is a set of four stones on a line that one more black
  stone turns into exactly five, so X.XXX.X holds two and a straight four one), or a
  double three (two or more threes). A three is a line where a black stone on an empty
  point would make a straight four (four in a row, both ends making five) that holds the
  new stone, and where at least one such point is not itself forbidden: the check is
  recursive.

The same conventions as the engine's tests use for their slow reading of the rule.
"""

BLACK = 1
EMPTY = 0
DIRECTIONS = ((1, 0), (0, 1), (1, 1), (1, -1))
FIVE = "five"
FORBIDDEN = ("overline", "double four", "double three")


class Grid:
    """The cells of a board, read and written by (x, y); outside the board reads as a
    cell that is neither empty nor black."""

    def __init__(self, cells):
        self.cells, self.size = cells, len(cells)

    def at(self, x, y):
        return self.cells[y][x] if 0 <= x < self.size and 0 <= y < self.size else -1

    def set(self, x, y, colour):
        self.cells[y][x] = colour


def span(grid, x, y, dx, dy):
    """(first, last): offsets along (dx, dy) of the black stones in a row through (x, y)."""
    first = last = 0
    while grid.at(x + (first - 1) * dx, y + (first - 1) * dy) == BLACK:
        first -= 1
    while grid.at(x + (last + 1) * dx, y + (last + 1) * dy) == BLACK:
        last += 1
    return first, last


def line_points(grid, x, y, dx, dy):
    """The empty points of the line through (x, y) as (offset, x, y)."""
    for t in range(-grid.size, grid.size + 1):
        px, py = x + t * dx, y + t * dy
        if grid.at(px, py) == EMPTY:
            yield t, px, py


def fours_through(grid, x, y, dx, dy):
    """The fours that hold the black stone on (x, y) along a line, each counted once."""
    fours = set()
    for t, px, py in line_points(grid, x, y, dx, dy):
        grid.set(px, py, BLACK)
        first, last = span(grid, x, y, dx, dy)
        grid.set(px, py, EMPTY)
        if last - first == 4 and first <= t <= last:
            fours.add(frozenset(range(first, last + 1)) - {t})
    return len(fours)


def makes_five(grid, x, y, dx, dy):
    """Whether (x, y) is empty and a black stone there makes exactly five along the line."""
    if grid.at(x, y) != EMPTY:
        return False
    grid.set(x, y, BLACK)
    first, last = span(grid, x, y, dx, dy)
    grid.set(x, y, EMPTY)
    return last - first == 4


def straight_four_through(grid, x, y, dx, dy):
    first, last = span(grid, x, y, dx, dy)
    return (last - first == 3 and makes_five(grid, x + (first - 1) * dx, y + (first - 1) * dy, dx, dy)
            and makes_five(grid, x + (last + 1) * dx, y + (last + 1) * dy, dx, dy))


def three_through(grid, x, y, dx, dy):
    """1 when the black stone on (x, y) makes a three along the line, -1 when it would but
    every point that makes the straight four is forbidden, 0 when it makes none."""
    found = 0
    for t, px, py in line_points(grid, x, y, dx, dy):
        grid.set(px, py, BLACK)
        first, last = span(grid, x, y, dx, dy)
        straight = first <= t <= last and straight_four_through(grid, x, y, dx, dy)
        grid.set(px, py, EMPTY)
        if straight:
            if verdict(grid, px, py) not in FORBIDDEN:
                return 1
            found = -1
    return found


def shape_of_stone(grid, x, y):
    """FIVE, a FORBIDDEN shape or None for the black stone on (x, y)."""
    runs = [span(grid, x, y, dx, dy) for dx, dy in DIRECTIONS]
    lengths = [last - first + 1 for first, last in runs]
    if 5 in lengths:
        return FIVE
    if max(lengths) >= 6:
        return "overline"
    if sum(fours_through(grid, x, y, dx, dy) for dx, dy in DIRECTIONS) >= 2:
        return "double four"
    threes = sum(three_through(grid, x, y, dx, dy) == 1 for dx, dy in DIRECTIONS)
    return "double three" if threes >= 2 else None


def verdict(grid, x, y):
    """What a black stone on the empty point (x, y) would make: FIVE, a FORBIDDEN shape or
    None. The grid is left as it was."""
    grid.set(x, y, BLACK)
    try:
        return shape_of_stone(grid, x, y)
    finally:
        grid.set(x, y, EMPTY)


def forbidden(cells, x, y):
    """Whether the empty point (x, y) is forbidden for black on cells[y][x]."""
    return verdict(Grid(cells), x, y) in FORBIDDEN


def black_move(cells, x, y):
    """The verdict on the black stone just placed on (x, y): FIVE, a FORBIDDEN shape or
    None."""
    return shape_of_stone(Grid(cells), x, y)
