#!/usr/bin/env python3
"""Writes levels/supaplex/pack.zgs and every record's replay.

    make_pack.py BUILD_DIR [--seed N] [--jobs N] [--candidates N]

The hand-made records (handmade.py) come first. Records 41 to 110 are chosen
from a pool of candidates drawn by places.py, a third of each tier, every
one played by grid-bot in the program itself (prove.py). A candidate is
kept when it is won with at least MIN_PRESSES key presses, when its look
(likeness.py) stays below PICK_LOOK against every record kept before it and
the finale, when no record shares MOST_ALIKE of its cells and when the
pack's mean share of equal cells stays at most MEAN_ALIKE, and while its
largest room's texture is the largest of fewer than MOST_OF_A_KIND records.
Candidates with enemies close to the winning way are taken first, until
ENEMY_SHARE of the records have them. The kept records then stand in the
order of their difficulty (prove.figures), no two of one texture in a row,
and record 111, "The Last Circuit", is the
hardest of the finale's candidates that the bot wins; records harder than
it are left in the pool. The replays go to
tests/content/solutions/supaplex-K.txt. A hand-made record that is not won
stops the run: it has to be mended by hand.
"""
import argparse
import collections
import concurrent.futures
import json
import pathlib
import random
import sys
import tempfile

import handmade
import likeness
import places
import prove
import titles

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = ROOT / "levels" / "supaplex" / "pack.zgs"
SOLUTIONS = ROOT / "tests" / "content" / "solutions"
RECORDS = 111
HEADER = ("# The Supaplex collection's grid pack, written by tools/grid-forge/make_pack.py:\n"
          "# the hand-made records of handmade.py first, then records of rooms drawn by\n"
          "# places.py and kept only when grid-bot wins them, in the order of their\n"
          "# difficulty. Each has its replay in tests/content/solutions/supaplex-K.txt.\n\n")
MIN_PRESSES = 20
# A candidate the bot has not won in this many seconds is left out.
DRAW_TIME_LIMIT = 20
MOST_ALIKE = 0.75
MEAN_ALIKE = 0.47
# Stricter than the likeness test's limit, so that the pack keeps a margin.
PICK_LOOK = 0.64
ENEMY_SHARE = 0.4
# No texture is the largest room of more records than this, so that none of
# them is seen again and again.
MOST_OF_A_KIND = 8
FINALES = 12


def write_source(boards, path):
    path.write_text(HEADER + "\n".join(board.source() for board in boards))


def prove_all(build, boards, records, jobs):
    """Proves the records (counted from 1) of a pack of boards; (script, note) each."""
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "try.zgs"
        write_source(boards, source)
        pack = prove.compile_pack(build, source, pathlib.Path(tmp))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            return list(pool.map(lambda k: prove.prove(build, pack, k, 20000, None), records))


def proven(build, first, candidates, jobs):
    """(board, script, figures) of every candidate the bot wins with enough presses.
    The bot's answers are kept in the build tree, so a second run proves only new boards."""
    cache_file = build / "grid-forge-proofs.json"
    cache = json.loads(cache_file.read_text()) if cache_file.exists() else {}
    won = []
    for start in range(0, len(candidates), 100):
        batch = candidates[start:start + 100]
        fresh = [board for board in batch if board.source() not in cache]
        for board, result in zip(fresh, prove_all(build, [first] + fresh,
                                                  range(2, len(fresh) + 2), jobs)):
            cache[board.source()] = result
        cache_file.write_text(json.dumps(cache))
        for board in batch:
            script, note = cache[board.source()]
            if script is None:
                continue
            figures = prove.figures(script, note)
            if figures["presses"] >= MIN_PRESSES:
                won.append((board, script, figures))
        print("%d of %d candidates won" % (len(won), start + len(batch)), flush=True)
    return won


class Picker:
    """The records kept so far and whether a candidate differs enough from them."""

    def __init__(self, boards):
        self.cells = [likeness.kinds(board.cells) for board in boards]
        self.looks = []
        self.kinds = collections.Counter()
        self.total = sum(likeness.share(a, b) for i, a in enumerate(self.cells)
                         for b in self.cells[:i])

    def pairs(self):
        n = len(self.cells)
        return n * (n - 1) // 2

    def fits(self, board):
        if hasattr(board, "rooms") and self.kinds[largest_room(board)] >= MOST_OF_A_KIND:
            return False
        mine = likeness.kinds(board.cells)
        alike = [likeness.share(mine, other) for other in self.cells]
        if max(alike) >= MOST_ALIKE:
            return False
        if (self.total + sum(alike)) / (self.pairs() + len(alike)) > MEAN_ALIKE:
            return False
        look = likeness.look(board.cells)
        return all(likeness.look_likeness(look, other) < PICK_LOOK for other in self.looks)

    def keep(self, board):
        mine = likeness.kinds(board.cells)
        self.total += sum(likeness.share(mine, other) for other in self.cells)
        self.cells.append(mine)
        self.looks.append(likeness.look(board.cells))
        if hasattr(board, "rooms"):
            self.kinds[largest_room(board)] += 1


def pick(picker, pool, wanted):
    """`wanted` records of the pool, those with enemies in the way first."""
    kept = []
    with_enemies = int(ENEMY_SHARE * wanted + 0.999)
    for need_enemies in (True, False):
        for entry in pool:
            if len(kept) >= wanted or (need_enemies and len(kept) >= with_enemies):
                break
            if entry in kept or (need_enemies and entry[2]["close"] == 0):
                continue
            if picker.fits(entry[0]):
                picker.keep(entry[0])
                kept.append(entry)
    return kept


def largest_room(board):
    return max(board.rooms)[1]


def apart_from_neighbours(kept):
    """The records in order, but when a record's largest room is of the same
    texture as the one before it, the next record of another texture comes
    forward, so that the player never meets one texture twice in a row."""
    order = list(kept)
    for i in range(1, len(order)):
        if largest_room(order[i][0]) != largest_room(order[i - 1][0]):
            continue
        later = next((j for j in range(i + 1, len(order))
                      if largest_room(order[j][0]) != largest_room(order[i - 1][0])), None)
        if later is not None:
            order.insert(i, order.pop(later))
    return order


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seed", type=int, default=2027)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--candidates", type=int, default=240)
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    boards = []
    for draw in handmade.LEVELS:
        board = draw()
        board.check()
        boards.append(board)
    scripts = []
    for k, (script, note) in enumerate(prove_all(build, boards, range(1, len(boards) + 1),
                                                 args.jobs), 1):
        print("record %d %s: %s" % (k, boards[k - 1].title, note), flush=True)
        if script is None:
            return 1
        scripts.append(script)

    prove.TIME_LIMIT = DRAW_TIME_LIMIT
    finales = proven(build, boards[0], [places.finale(args.seed * 100 + i)
                                        for i in range(FINALES)], args.jobs)
    if not finales:
        print("no finale was won")
        return 1
    finale = max(finales, key=lambda entry: entry[2]["difficulty"])
    print("finale: %s" % prove.describe(finale[2]), flush=True)

    candidates = [places.record(args.seed * 1000 + i, i % 3) for i in range(args.candidates)]
    pool = [entry for entry in proven(build, boards[0], candidates, args.jobs)
            if entry[2]["difficulty"] < finale[2]["difficulty"]]
    random.Random(args.seed).shuffle(pool)
    picker = Picker(boards)
    picker.keep(finale[0])
    wanted = RECORDS - len(boards) - 1
    kept = pick(picker, pool, wanted)
    if len(kept) < wanted:
        print("only %d of %d records differ enough: draw more candidates" % (len(kept), wanted))
        return 1
    kept = apart_from_neighbours(sorted(kept, key=lambda entry: entry[2]["difficulty"]))

    rng = random.Random(args.seed)
    taken = [board.title for board in boards] + [finale[0].title]
    for k, (board, script, figures) in enumerate(kept, len(boards) + 1):
        board.title = titles.title_for(rng, largest_room(board), taken)
        board.check()
        taken.append(board.title)
        boards.append(board)
        scripts.append(script)
        print("record %d %s: %s" % (k, board.title, prove.describe(figures)), flush=True)
    boards.append(finale[0])
    scripts.append(finale[1])

    write_source(boards, SOURCE)
    for k, script in enumerate(scripts, 1):
        (SOLUTIONS / ("supaplex-%d.txt" % k)).write_text(script)
    return 0


if __name__ == "__main__":
    sys.exit(main())
