"""The game driver of the tools: drives pbrain- engines through the Gomocup protocol the
way tournament managers do, and judges every reply.

match.py (two engines against each other), soak.py (many self-play games, every reply
checked), time_discipline.py (how far past its own budget each move arrives) and
tactics.py (one move on each suite position) all play through it, so that they name
faults alike and give a move the same time:

- A move may take the turn time, or the match time left when that is less; nothing
  within that limit plus GRACE_MS is a timeout.
- FAULTS end a game and the engine at fault loses it: illegal (an occupied point or off
  the board), timeout, crash (the process exited or stopped reading), bad-line (a line
  that is neither a move nor MESSAGE/DEBUG).
- ABOUT, sent once per process before its first START, names the engine, and its name
  picks the budget rule the engine plans its moves by (budget_ms).
- The game is judged by the INFO rule bits (judge): under renju (bit 4) a forbidden move
  by black (renju.py) ends the game as black's loss. That is an ending of the game, as a
  five is, not a fault.

Python 3 standard library only.
"""

import os
import queue
import re
import shlex
import subprocess
import threading
import time

import renju

MOVE_LINE = re.compile(r"^(-?\d+),(-?\d+)$")
REPO_ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The repository's own lists, so that a fresh clone needs nothing beside it.
DEFAULT_OPENINGS = os.path.join(REPO_ROOT, "data", "openings")
DEFAULT_ENGINE = os.path.join(REPO_ROOT, "build", "release", "pbrain-korvane")
DIRECTIONS = ((1, 0), (0, 1), (1, 1), (1, -1))
# What read_line gives when nothing came in time; no line an engine writes can equal it.
TIMEOUT = object()
FAULTS = ("illegal", "timeout", "crash", "bad-line")
GRACE_MS = 1000  # waited past a move's limit before it counts as a timeout
START_LIMIT_S = 10  # START to OK: process start-up, tables, a launcher such as wine


class EngineProcess:
    """One engine child process: lines in (CR LF ended), lines out with their arrival time,
    and its resident memory sampled in the background (sample_ms None: not sampled).
    new_session keeps the terminal's Ctrl-C away from it, so that the caller can end its
    game in order."""

    def __init__(self, command, name, sample_ms=10, new_session=False):
        self.name = name
        self.command = command
        self.proc = subprocess.Popen(shlex.split(command), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, bufsize=0, start_new_session=new_session)
        self.lines = queue.Queue()
        self.peak_rss_kib = 0
        self.sent_max_memory = False
        self.about = None  # the name in its ABOUT reply; "" once asked without one
        self._stop = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()
        if sample_ms:
            threading.Thread(target=self._sample, args=(sample_ms / 1000.0,), daemon=True).start()

    def _read(self):
        for raw in iter(self.proc.stdout.readline, b""):
            self.lines.put((time.monotonic(), raw.decode("latin-1").rstrip("\r\n")))
        self.lines.put((time.monotonic(), None))  # end of output
        self.proc.stdout.close()

    def _sample(self, period):
        while not self._stop.is_set():
            rss = self.memory().get("VmRSS", 0)
            self.peak_rss_kib = max(self.peak_rss_kib, rss)
            time.sleep(period)

    def memory(self):
        """VmRSS and VmHWM in KiB from /proc; empty when the process is gone."""
        values = {}
        try:
            with open("/proc/%d/status" % self.proc.pid) as status:
                for line in status:
                    key, _, rest = line.partition(":")
                    if key in ("VmRSS", "VmHWM"):
                        values[key] = int(rest.split()[0])
        except (OSError, ValueError, IndexError):
            pass
        return values

    def reset_peak(self):
        self.peak_rss_kib = self.memory().get("VmRSS", 0)

    def send(self, *lines):
        """Writes the lines; returns the time the last one was written, or None when the
        process no longer reads."""
        try:
            self.proc.stdin.write("".join(line + "\r\n" for line in lines).encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        return time.monotonic()

    def read_line(self, timeout):
        """(arrival time, line); line None at the end of output, TIMEOUT when nothing came."""
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return time.monotonic(), TIMEOUT

    def close(self, timeout=10):
        """Sends END and waits; the exit code, or None when it had to be killed."""
        self.send("END")
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            code = None
        self._stop.set()
        return code


def load_opening_file(path):
    """The openings of one list: lists of (dx, dy) offsets from the centre, black's stone
    first. Lines without an even count of numbers are not openings."""
    openings = []
    with open(path) as f:
        for line in f:
            numbers = [int(n) for n in re.findall(r"-?\d+", line)]
            if numbers and len(numbers) % 2 == 0:
                openings.append(list(zip(numbers[0::2], numbers[1::2])))
    return openings


def load_openings(folder):
    """Every opening of the *.txt files in folder."""
    return [opening for name in sorted(os.listdir(folder)) if name.endswith(".txt")
            for opening in load_opening_file(os.path.join(folder, name))]


RENJU_OPENINGS = "renju_openings_26.txt"


def openings_for_rule(folder, rule):
    """The openings of a game under rule: the folder's renju list under renju (when it has
    one), else every list of the folder."""
    renju_list = os.path.join(folder, RENJU_OPENINGS)
    if rule & RENJU and os.path.exists(renju_list):
        return load_opening_file(renju_list)
    return load_openings(folder)


def default_opening_file(size, rule=0):
    """The list made for the game: the renju openings under renju, else the list for the
    board (the 15 x 15 one keeps only lines that fit it)."""
    if rule & RENJU:
        name = RENJU_OPENINGS
    else:
        name = "piskvork_openings_15.txt" if size == 15 else "piskvork_openings.txt"
    return os.path.join(DEFAULT_OPENINGS, name)


def place_opening(opening, size):
    """The opening's stones in wire coordinates on a size x size board, or None when one
    falls outside it."""
    centre = size // 2
    stones = [(centre + dx, centre + dy) for dx, dy in opening]
    if len(set(stones)) != len(stones):
        return None
    if all(0 <= x < size and 0 <= y < size for x, y in stones):
        return stones
    return None


class Board:
    """The stones of a game in the order played: black (1) first, then alternating."""

    def __init__(self, size, stones=()):
        self.size = size
        self.cells = [[0] * size for _ in range(size)]
        self.stones = []
        for x, y in stones:
            self.place(x, y)

    def to_move(self):
        return 1 if len(self.stones) % 2 == 0 else 2

    def is_free(self, x, y):
        return 0 <= x < self.size and 0 <= y < self.size and self.cells[y][x] == 0

    def full(self):
        return len(self.stones) == self.size * self.size

    def place(self, x, y):
        self.cells[y][x] = self.to_move()
        self.stones.append((x, y))

    def run_length(self, x, y, dx, dy):
        """Stones of the colour on (x, y) in an unbroken row through it along (dx, dy)."""
        colour = self.cells[y][x]
        run = 1
        for sign in (1, -1):
            cx, cy = x + sign * dx, y + sign * dy
            while 0 <= cx < self.size and 0 <= cy < self.size and self.cells[cy][cx] == colour:
                run += 1
                cx, cy = cx + sign * dx, cy + sign * dy
        return run

    def makes_five(self, x, y, exact):
        """True when the stone on (x, y) completes five in a row (exactly five under exact:
        a row of six or more then wins nothing)."""
        runs = [self.run_length(x, y, dx, dy) for dx, dy in DIRECTIONS]
        return any(run == 5 or (run > 5 and not exact) for run in runs)

    def last_run(self):
        """The longest row through the last stone, 0 on an empty board."""
        if not self.stones:
            return 0
        x, y = self.stones[-1]
        return max(self.run_length(x, y, dx, dy) for dx, dy in DIRECTIONS)

    def board_command(self, colour):
        """The BOARD command that tells the engine playing colour every stone: field 1 its
        own, 2 the opponent's, in the order played."""
        return ["BOARD"] + ["%d,%d,%d" % (x, y, 1 if (i % 2 == 0) == (colour == 1) else 2)
                            for i, (x, y) in enumerate(self.stones)] + ["DONE"]



EXACT_FIVE = 1  # INFO rule bits
RENJU = 4
JUDGED_RULE_BITS = EXACT_FIVE | RENJU


def judge(board, x, y, rule):
    """After the stone on (x, y), by the INFO rule bits: "five" when it won, a shape of
    renju.FORBIDDEN when black lost by it, "full board" for a draw, None to go on.

    0 is free-style (five or more wins), bit 1 alone exact five for both (six or more wins
    nothing), bit 4 renju (white wins with five or more, black with exactly five, and
    black's forbidden moves lose; a five wins all the same)."""
    black = board.cells[y][x] == 1
    if rule & RENJU and black:
        shape = renju.black_move(board.cells, x, y)
        if shape is not None:
            return shape
    elif board.makes_five(x, y, exact=bool(rule & EXACT_FIVE) and not rule & RENJU):
        return "five"
    return "full board" if board.full() else None


def check_rules(parser, rules):
    """Stops the argparse parser on a rule with a bit the judge does not play."""
    for rule in rules:
        if rule < 0 or rule & ~JUDGED_RULE_BITS:
            parser.error("rule %d: the judge plays 0 (free-style) and the bits 1 (exact five) and 4 (renju)" % rule)


def info_lines(rule, turn_ms, match_ms, max_memory):
    """The INFO keys of a new game (max_memory None: not sent, the engine's default)."""
    lines = ["INFO timeout_turn %d" % turn_ms, "INFO timeout_match %d" % match_ms]
    if max_memory is not None:
        lines.append("INFO max_memory %d" % max_memory)
    return lines + ["INFO rule %d" % rule]


# --- Time ---------------------------------------------------------------------------------

# What Korvane's engines assume for time_left until a manager sends one.
UNSENT_TIME_LEFT = 1048575


def move_limit_ms(turn_ms, time_left_ms):
    """What a manager allows a move: the turn time, or the match time left when that is
    less (time_left_ms None: no match clock)."""
    return turn_ms if time_left_ms is None else min(turn_ms, time_left_ms)


def reference_budget(turn_ms, time_left_ms, match_ms):
    """Korvane (search_root.cpp): a third of the time left at most, the whole budget its
    deadline."""
    left = UNSENT_TIME_LEFT if time_left_ms is None else time_left_ms
    budget = max(20, min(left // 3, turn_ms))
    return budget, budget


def pro_budget(turn_ms, time_left_ms, match_ms):
    """Korvane Pro (pro/move_timer.cpp): a fifteenth of the time left at most (the left
    capped by the match time), its deadline a reserve of half of it (3 to 50 ms) before."""
    left = UNSENT_TIME_LEFT if time_left_ms is None else time_left_ms
    if match_ms > 0:
        left = min(left, match_ms)
    budget = max(20, min(turn_ms if turn_ms > 0 else 20, max(0, left) // 15))
    return budget, budget - min(max(budget // 2, 3), 50)


def manager_budget(turn_ms, time_left_ms, match_ms):
    """An engine whose rule is not known here: the limit a manager gives it."""
    limit = move_limit_ms(turn_ms, time_left_ms)
    return limit, limit


BUDGET_RULES = {"Korvane": reference_budget, "Korvane Pro": pro_budget}


def budget_ms(about, turn_ms, time_left_ms, match_ms):
    """(budget, deadline) in ms of one move as the engine named about plans it: the time it
    means to take, and the point where its search stops."""
    return BUDGET_RULES.get(about, manager_budget)(turn_ms, time_left_ms, match_ms)


# --- One game -----------------------------------------------------------------------------

class Player:
    """An engine of a game: its label, its command and its clock (match_ms None: none)."""

    def __init__(self, name, command, turn_ms, match_ms=None):
        self.name, self.command, self.turn_ms, self.match_ms = name, command, turn_ms, match_ms


class Fault(Exception):
    """What ends a game: kind is one of FAULTS."""

    def __init__(self, kind, detail):
        super().__init__(kind, detail)
        self.kind, self.detail = kind, detail


def is_chatter(line):
    return line.startswith(("MESSAGE", "DEBUG"))


ABOUT_REPLY = re.compile(r'^(\w+="|UNKNOWN)')
ABOUT_NAME = re.compile(r'\bname="([^"]*)"')


def spawn(player, sample_ms=None, new_session=True):
    try:
        return EngineProcess(player.command, player.name, sample_ms, new_session)
    except OSError as e:
        raise Fault("crash", "cannot start: %s" % e)


def handshake(engine, player, size, rule, max_memory=None, extra_info=()):
    """START answered by OK (before it, once per process, ABOUT, whose reply names the
    engine), then the INFO keys of a new game. Raises Fault."""
    lines = ["START %d" % size]
    asked = engine.about is None
    if asked:
        engine.about = ""
        lines.insert(0, "ABOUT")
    if engine.send(*lines) is None:
        raise Fault("crash", "input closed")
    deadline = time.monotonic() + START_LIMIT_S
    while True:
        _, line = engine.read_line(max(0.0, deadline - time.monotonic()))
        if line is None:
            raise Fault("crash", "the process exited")
        if line is TIMEOUT:
            raise Fault("timeout", "nothing within %.1f s" % START_LIMIT_S)
        if line.strip() == "OK":
            break
        if is_chatter(line):
            continue
        if not (asked and ABOUT_REPLY.match(line)):  # its first reply may answer ABOUT
            raise Fault("bad-line", repr("START %d: %s" % (size, line[:200])))
        name = ABOUT_NAME.search(line)
        engine.about = name.group(1) if name else ""
        asked = False
    engine.sent_max_memory |= max_memory is not None
    engine.send(*info_lines(rule, player.turn_ms, player.match_ms or 0, max_memory), *extra_info)


def await_move(engine, sent, limit_ms, chatter=None):
    """The move line of a request written at sent: ((x, y), ms taken). chatter(line,
    arrival) sees the MESSAGE and DEBUG lines before it. Raises Fault."""
    limit_s = (limit_ms + GRACE_MS) / 1000.0
    while True:
        arrival, line = engine.read_line(max(0.0, sent + limit_s - time.monotonic()))
        if line is None:
            raise Fault("crash", "the process exited")
        if line is TIMEOUT:
            raise Fault("timeout", "nothing within %.1f s" % limit_s)
        match = MOVE_LINE.match(line)
        if match:
            return (int(match.group(1)), int(match.group(2))), (arrival - sent) * 1000.0
        if not is_chatter(line):
            raise Fault("bad-line", repr(line[:200]))
        if chatter:
            chatter(line, arrival)


def check_legal(board, x, y):
    if not board.is_free(x, y):
        on_board = 0 <= x < board.size and 0 <= y < board.size
        raise Fault("illegal", "%d,%d %s" % (x, y, "occupied" if on_board else "off the board"))


class Game:
    """One game from the opening stones to a five, a forbidden move, a full board, move_cap
    moves or the stop event. engines maps colour to a running process for each player, or
    is None: then the game starts a fresh pair and ends them.

    The result (play): winner (colour, 0 for a draw, None when stopped), reason, fault
    (kind, colour, detail) or None, forbidden (the shape of black's last move when it lost
    by it, else None), moves [(x, y, colour, ms)]. records has a dict per
    move with its limit, the engine's budget and deadline, and for a move past its limit
    the MESSAGE lines that came before it. time_left_ms fixes the time left sent before
    every move (None: the match time not yet used, when there is a match time)."""

    def __init__(self, players, engines, size, rule, stones=(), max_memory=None, time_left_ms=None,
                 move_cap=None, stop=None, extra_info=()):
        self.players, self.owned, self.engines = players, engines is None, engines or {}
        self.size, self.rule, self.max_memory, self.extra_info = size, rule, max_memory, extra_info
        self.fixed_time_left, self.move_cap, self.stop = time_left_ms, move_cap, stop
        self.board = Board(size, stones)
        self.used_ms = {1: 0.0, 2: 0.0}
        self.moves, self.records = [], []
        self.outcome = {"winner": None, "reason": "match stopped", "fault": None, "forbidden": None,
                        "moves": self.moves}

    def play(self):
        colour = 1
        try:
            for colour in (1, 2):
                if self.owned:
                    self.engines[colour] = spawn(self.players[colour])
                handshake(self.engines[colour], self.players[colour], self.size, self.rule, self.max_memory,
                          self.extra_info)
            told = set()
            while not (self.stop and self.stop.is_set()):
                if self.move_cap is not None and len(self.moves) >= self.move_cap:
                    self.outcome.update(winner=0, reason="move cap")
                    break
                colour = self.board.to_move()
                ending = self.move(colour, colour not in told)
                told.add(colour)
                if ending:
                    self.end(colour, ending)
                    break
        except Fault as f:
            name = self.players[colour].name
            self.outcome.update(winner=3 - colour, reason="%s by %s: %s" % (f.kind, name, f.detail),
                                fault=(f.kind, colour, f.detail))
        finally:
            if self.owned:
                for engine in self.engines.values():
                    engine.close(timeout=2)
        return self.outcome

    def end(self, colour, ending):
        """The result of a game that the last move (by colour) ended, as judge named it."""
        if ending in renju.FORBIDDEN:
            x, y = self.board.stones[-1]
            self.outcome.update(winner=3 - colour, reason="forbidden: %s at %d,%d" % (ending, x, y), forbidden=ending)
        else:
            self.outcome.update(winner=colour if ending == "five" else 0, reason=ending)

    def time_left(self, colour):
        if self.fixed_time_left is not None:
            return self.fixed_time_left
        match_ms = self.players[colour].match_ms
        return max(0, int(match_ms - self.used_ms[colour])) if match_ms else None

    def move(self, colour, first):
        """One request and its reply, judged (judge's ending, or None)."""
        player, engine = self.players[colour], self.engines[colour]
        left = self.time_left(colour)
        lines = [] if left is None else ["INFO time_left %d" % left]
        lines += self.board.board_command(colour) if first else ["TURN %d,%d" % self.board.stones[-1]]
        sent = engine.send(*lines)
        if sent is None:
            raise Fault("crash", "input closed")
        limit = move_limit_ms(player.turn_ms, left)
        report = []
        (x, y), ms = await_move(engine, sent, limit, lambda line, arrival: report.append(
            "%.0f ms: %s" % ((arrival - sent) * 1000.0, line)))
        self.used_ms[colour] += ms
        self.moves.append((x, y, colour, ms))
        budget, deadline = budget_ms(engine.about, player.turn_ms, left, player.match_ms or 0)
        self.records.append({"engine": player.name, "about": engine.about, "size": self.size,
                             "turn_ms": player.turn_ms, "limit_ms": limit, "budget_ms": budget,
                             "deadline_ms": deadline, "elapsed_ms": ms, "stones": len(self.board.stones),
                             "threat": self.board.last_run() >= 3, "report": report if ms > limit else []})
        check_legal(self.board, x, y)
        self.board.place(x, y)
        return judge(self.board, x, y, self.rule)


def play_game(players, size, rule, stones, max_memory=None, stop=None):
    """One game between fresh processes of the players (colour 1 black, 2 white); the
    result as Game.play gives it."""
    return Game(players, None, size, rule, stones, max_memory=max_memory, stop=stop).play()
