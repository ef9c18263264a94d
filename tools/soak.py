#!/usr/bin/env python3
"""Soak test: many games of the engine against a second instance of itself through the
real protocol, one process per player for many games, as tournament managers run them.

Every reply is checked by the driver the tools share (pbrain.py), and a fault ends the
game: illegal (an occupied point or off the board), timeout (no move within the turn
limit plus 1 s), crash, bad-line (a line other than a move, MESSAGE or DEBUG). Beside
them: overrun, a move past its limit plus the margin, and memory, the resident memory at
or over the limit of the game (INFO max_memory, or 40 MiB when none was sent). Exits 1
when anything failed.

Under a renju rule (bit 4, e.g. --rules 0,1,4) the games start from the renju openings of
the folder, and a forbidden move by black ends its game as black's loss: counted per
engine (forbidden_moves), not a fault.

  tools/soak.py --games 500 --sizes 9-24 --turn-ms 100
  tools/soak.py --games 100 --sizes 15 --rules 4
  tools/soak.py --engine1 build/release/pbrain-korvane --engine2 "wine pbrain-korvane.exe"
"""

import argparse
import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pbrain  # noqa: E402
from pbrain import DEFAULT_ENGINE  # noqa: E402

NO_INFO_LIMIT_KIB = 40 * 1024


def int_list(text):
    """"9-24" or "9,15,20" (memory values may be "none")."""
    values = []
    for part in text.split(","):
        if part == "none":
            values.append(None)
        elif "-" in part[1:]:
            low, high = part.split("-")
            values.extend(range(int(low), int(high) + 1))
        else:
            values.append(int(part))
    return values


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--games", type=int, default=32)
    p.add_argument("--sizes", type=int_list, default=int_list("9-24"))
    p.add_argument("--rules", type=int_list, default=[0, 1])
    p.add_argument("--turn-ms", type=int, default=100)
    p.add_argument("--match-ms", type=int, default=0, help="timeout_match; 0: 300 turns' worth")
    p.add_argument("--margin-ms", type=int, default=30, help="allowed delay past the turn limit")
    p.add_argument("--max-memory", type=int_list, default=[None],
                   help="settings in order, each for an equal block of games, e.g. none,1073741824,67108864")
    p.add_argument("--engine", default=DEFAULT_ENGINE, help="command of both players")
    p.add_argument("--engine1", help="command of player 1 (default --engine)")
    p.add_argument("--engine2", help="command of player 2 (default --engine)")
    p.add_argument("--openings", default=pbrain.DEFAULT_OPENINGS, help="folder of opening lists")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--json", help="write the figures to this file")
    p.add_argument("--quiet", action="store_true")
    args = p.parse_args(argv)
    pbrain.check_rules(p, args.rules)
    return args


class Players:
    """The two engine processes; replaced when one fails or when a game needs a fresh one."""

    def __init__(self, commands):
        self.commands = commands
        self.procs = [pbrain.EngineProcess(c, "engine%d" % (i + 1)) for i, c in enumerate(commands)]
        self.exit_codes = []

    def renew(self, i):
        self.exit_codes.append(self.procs[i].close(timeout=2))
        self.procs[i] = pbrain.EngineProcess(self.commands[i], "engine%d" % (i + 1))

    def close(self):
        self.exit_codes += [p.close() for p in self.procs]


def schedule(args, index):
    """Size, rule and memory setting of game `index`: sizes cycle fastest, then rules; the
    memory settings split the games into consecutive blocks."""
    size = args.sizes[index % len(args.sizes)]
    rule = args.rules[index // len(args.sizes) % len(args.rules)]
    memory = args.max_memory[index * len(args.max_memory) // args.games]
    return size, rule, memory


def prepare_players(players, rule, memory, last_rule):
    """Fresh processes where the engine could not honour the game's settings otherwise: no
    max_memory after one was sent (the table stays), and the free-style rule after another
    rule (INFO RULE 0 leaves the tables of the last nonzero rule)."""
    for i, proc in enumerate(players.procs):
        if (memory is None and proc.sent_max_memory) or (rule == 0 and last_rule not in (None, 0)):
            players.renew(i)


class Tally:
    """What the games found: counts, figures and every fault with its context."""

    def __init__(self):
        self.games = 0
        self.moves = 0
        self.results = {"black": 0, "white": 0, "draw": 0, "aborted": 0}
        self.faults = []  # (kind, text)
        self.records = []  # one dict per engine move
        self.peak_rss_kib = {}  # memory setting -> highest VmRSS seen in its games
        self.forbidden = {}  # engine -> games it lost by a forbidden move

    def fault(self, kind, text):
        self.faults.append((kind, text))

    def count(self, kind):
        return sum(1 for k, _ in self.faults if k == kind)


def play(args, tally, engines, size, rule, memory, stones):
    """One game between the running engines (colour -> process), its findings added to the
    tally: the winner (0 for a draw, None when a fault ended the game), the stones and how
    it ended."""
    turn_ms, match_ms = args.turn_ms, args.match_ms or 300 * args.turn_ms
    players = {c: pbrain.Player(e.name, e.command, turn_ms, match_ms) for c, e in engines.items()}
    for engine in engines.values():
        engine.reset_peak()
    # A key the engine does not know: ignored, nothing comes back.
    game = pbrain.Game(players, engines, size, rule, stones, max_memory=memory, extra_info=["INFO thread_num 1"])
    outcome = game.play()

    def where(name, stones):
        return "%s game %d size %d rule %d move %d" % (name, tally.games, size, rule, stones + 1)

    tally.moves += len(game.moves)
    tally.records += game.records
    for r in game.records:
        if r["elapsed_ms"] > r["limit_ms"] + args.margin_ms:
            tally.fault("overrun", "%s: %.1f ms for a %d ms limit\n    %s" % (
                where(r["engine"], r["stones"]), r["elapsed_ms"], r["limit_ms"], "\n    ".join(r["report"])))
    if outcome["fault"]:
        kind, colour, detail = outcome["fault"]
        tally.fault(kind, "%s: %s" % (where(players[colour].name, len(game.board.stones)), detail))
    if outcome["forbidden"]:
        tally.forbidden[players[1].name] = tally.forbidden.get(players[1].name, 0) + 1
    limit = NO_INFO_LIMIT_KIB if memory is None else memory // 1024
    for engine in engines.values():
        peak = engine.peak_rss_kib
        tally.peak_rss_kib[str(memory)] = max(tally.peak_rss_kib.get(str(memory), 0), peak)
        if peak >= limit:
            tally.fault("memory", "%s: VmRSS %d KiB, limit %d KiB" % (
                where(engine.name, len(game.board.stones)), peak, limit))
    return None if outcome["fault"] else outcome["winner"], len(game.board.stones), outcome["reason"]


def run(args):
    openings = {rule: pbrain.openings_for_rule(args.openings, rule) for rule in set(args.rules)}
    players = Players([args.engine1 or args.engine, args.engine2 or args.engine])
    tally = Tally()
    tally.forbidden = {p.name: 0 for p in players.procs}
    rng = random.Random(args.seed)
    last_rule = None
    for index in range(args.games):
        size, rule, memory = schedule(args, index)
        prepare_players(players, rule, memory, last_rule)
        last_rule = rule
        fitting = [s for s in (pbrain.place_opening(o, size) for o in openings[rule]) if s]
        stones = rng.choice(fitting) if fitting else []
        black, white = players.procs if index % 2 == 0 else players.procs[::-1]
        tally.games += 1
        result, placed, reason = play(args, tally, {1: black, 2: white}, size, rule, memory, stones)
        tally.results[{None: "aborted", 0: "draw", 1: "black", 2: "white"}[result]] += 1
        if result is None:
            for i in range(len(players.procs)):
                players.renew(i)
        if not args.quiet:
            print("game %d: size %d rule %d, %d stones, %s (%s)" % (index + 1, size, rule, placed, {
                None: "aborted", 0: "draw", 1: "black wins", 2: "white wins"}[result], reason), flush=True)
    players.close()
    return tally, players.exit_codes


def summary(tally, exit_codes, seconds):
    overruns = [r["elapsed_ms"] - r["limit_ms"] for r in tally.records]
    return {
        "games": tally.games,
        "moves": tally.moves,
        "results": tally.results,
        "illegal_moves": tally.count("illegal"),
        "overruns_past_margin": tally.count("overrun"),
        "max_overrun_ms": round(max(overruns), 1) if overruns else None,
        "max_reply_ms": round(max(r["elapsed_ms"] for r in tally.records), 1) if tally.records else None,
        "crashes": tally.count("crash"),
        "hangs": tally.count("timeout"),
        "memory_over_limit": tally.count("memory"),
        "peak_rss_kib": tally.peak_rss_kib,
        "unexpected_lines": tally.count("bad-line"),
        "forbidden_moves": tally.forbidden,
        "exit_codes": sorted(set(str(c) for c in exit_codes)),
        "seconds": round(seconds, 1),
    }


def main(argv):
    args = parse_args(argv)
    began = time.monotonic()
    tally, exit_codes = run(args)
    figures = summary(tally, exit_codes, time.monotonic() - began)
    for kind, text in tally.faults:
        print("FAULT %s: %s" % (kind, text))
    print(json.dumps(figures, indent=1))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)
    failed = tally.faults or any(c != "0" for c in figures["exit_codes"])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
