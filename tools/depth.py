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
import shlex
import statistics
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
POSITIONS = os.path.join(ROOT, "bench", "signature", "bench_positions.h")
DEPTH_LINE = re.compile(r"^MESSAGE (\d+)-\d+\t")


def open_positions():
    text = open(POSITIONS).read()
    found = re.findall(r'\{"(open[\w-]*)",\s*(\d+),\s*"([^"]+)"\}', text)
    return [(name, int(size), [tuple(map(int, m.split(","))) for m in moves.split()])
            for name, size, moves in found]


def depth_of(engine, size, moves, time_ms):
    proc = subprocess.Popen(shlex.split(engine), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    mover = len(moves) % 2
    board = ["%d,%d,%d" % (x, y, 1 if i % 2 == mover else 2) for i, (x, y) in enumerate(moves)]
    proc.stdin.write("START %d\nINFO timeout_turn %d\nINFO timeout_match 0\nBOARD\n%s\nDONE\n"
                     % (size, time_ms, "\n".join(board)))
    proc.stdin.flush()
    depth = 0
    for line in proc.stdout:
        line = line.strip()
        if line == "OK" or line.startswith(("MESSAGE", "DEBUG")):
            m = DEPTH_LINE.match(line)
            if m:
                depth = max(depth, int(m.group(1)))
            continue
        break  # the move
    proc.stdin.write("END\n")
    proc.stdin.close()
    proc.wait(timeout=10)
    return depth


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
