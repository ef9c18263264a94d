#!/usr/bin/env python3
"""Depth at a fixed time: the deepest complete iteration a pbrain- engine reports (its
MESSAGE lines "depth-maxply ...", as Korvane Pro prints them) on the open positions of
the signature benchmark, searched through the protocol with a given time per move.
Positions the engine answers from its opening book (no iteration reported) are left out.

  tools/depth.py --engine build/release/pbrain-korvane-pro --time 200 --runs 5

Each position is searched --runs times, each in a fresh process (an empty table). Prints
the median depth per position and over all the searches. The positions whose result is
proven at once (won, lost, forced) are left out: their depth says nothing of the search.
"""

import argparse
import os
import re
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pbrain  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POSITIONS = os.path.join(ROOT, "bench", "signature", "bench_positions.h")
DEPTH_LINE = re.compile(r"^MESSAGE (\d+)-\d+\t")


def open_positions():
    text = open(POSITIONS).read()
    found = re.findall(r'\{"(open[\w-]*)",\s*(\d+),\s*"([^"]+)"\}', text)
    return [(name, int(size), [tuple(map(int, m.split(","))) for m in moves.split()])
            for name, size, moves in found]


def depth_of(command, size, moves, time_ms):
    """The deepest iteration the engine reports before its move; 0 when it reports none."""
    player = pbrain.Player("engine", command, time_ms)
    engine = pbrain.spawn(player)
    depths = [0]

    def note_depth(line, _arrival):
        m = DEPTH_LINE.match(line)
        if m:
            depths.append(int(m.group(1)))

    try:
        pbrain.handshake(engine, player, size, 0)
        board = pbrain.Board(size, moves)
        sent = engine.send(*board.board_command(board.to_move()))
        pbrain.await_move(engine, sent, time_ms, chatter=note_depth)
    finally:
        engine.close()
    return max(depths)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--engine", default=os.path.join(ROOT, "build", "release", "pbrain-korvane-pro"))
    p.add_argument("--time", type=int, default=200, help="ms per move")
    p.add_argument("--runs", type=int, default=5)
    args = p.parse_args()
    every = []
    for name, size, moves in open_positions():
        depths = [depth_of(args.engine, size, moves, args.time) for _ in range(args.runs)]
        if max(depths) == 0:
            print("%-10s answered from the book" % name)
            continue
        every += depths
        print("%-10s %s  median %g" % (name, " ".join(map(str, depths)), statistics.median(depths)))
    print("median depth %g over %d searches" % (statistics.median(every), len(every)))


if __name__ == "__main__":
    main()
