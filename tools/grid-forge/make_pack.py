#!/usr/bin/env python3
"""Writes levels/supaplex/pack.zgs and every record's replay.

    make_pack.py BUILD_DIR [--seed N] [--jobs N]

The hand-made records (handmade.py) come first; the rest, up to 111, are
drawn by forms.py, one form after another (caves, mazes, spirals, diagonals,
shafts, vaults, races, gravity halls and mixed places), with more danger in
later thirds and a finale of four forms last. Every record is proven by
grid-bot in the program itself (prove.py). A drawn candidate is kept only
when it is won, when its win takes at least MIN_PRESSES key presses, when
no earlier record shares MOST_ALIKE of its cells with it (likeness.py) and
when it keeps the pack's mean likeness below MEAN_ALIKE; otherwise the form
is drawn again from the next seed. The replays go to
tests/content/solutions/supaplex-K.txt. A hand-made record that is not won
stops the run: it has to be mended by hand.
"""
import argparse
import collections
import concurrent.futures
import pathlib
import random
import sys
import tempfile

import forms
import handmade
import likeness
import prove

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = ROOT / "levels" / "supaplex" / "pack.zgs"
SOLUTIONS = ROOT / "tests" / "content" / "solutions"
RECORDS = 111
HEADER = ("# The Supaplex collection's grid pack, written by tools/grid-forge/make_pack.py:\n"
          "# the hand-made records of handmade.py first, then records drawn by\n"
          "# forms.py and kept only when grid-bot wins them. Each has its replay in\n"
          "# tests/content/solutions/supaplex-K.txt.\n\n")
MIN_PRESSES = 20
# A candidate the bot has not won in this many seconds is left for the next one.
DRAW_TIME_LIMIT = 20
MOST_ALIKE = 0.75
MEAN_ALIKE = 0.47
FORM_ORDER = ["cave", "maze", "spiral", "diagonals", "shafts", "vaults", "race", "gravity", "mixed"]
TRIES = 40


def presses_of(script):
    return sum(1 for line in script.split("\n") if line.startswith("down "))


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


def cells_of(board):
    return likeness.kinds(board.cells)


def plan(first_drawn, seed):
    """(form, tier) for every drawn record: the forms in turns, danger rising by thirds."""
    rng = random.Random(seed)
    forms_left = []
    previous = None
    order = []
    span = RECORDS - first_drawn
    for k in range(first_drawn, RECORDS):
        if not forms_left:
            forms_left = FORM_ORDER[:]
            rng.shuffle(forms_left)
            if forms_left[0] == previous:
                forms_left.append(forms_left.pop(0))
        previous = forms_left.pop(0)
        order.append((previous, min(2, (k - first_drawn) * 3 // span)))
    order.append(("finale", 2))
    return order


def draw_record(build, boards, kinds, form, tier, seed, jobs):
    """The first candidate of the form that is won and unlike the records so far."""
    prove.TIME_LIMIT = DRAW_TIME_LIMIT
    for start in range(0, TRIES, jobs):
        batch = [forms.record(form, seed * 1000 + start + i, tier) for i in range(jobs)]
        results = prove_all(build, boards[:1] + batch, range(2, len(batch) + 2), jobs)
        for board, (script, note) in zip(batch, results):
            if script is None or presses_of(script) < MIN_PRESSES:
                continue
            mine = cells_of(board)
            alike = [likeness.share(mine, other) for other in kinds]
            if max(alike) >= MOST_ALIKE or sum(alike) / len(alike) > MEAN_ALIKE:
                continue
            return board, script, note
    return None, None, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--jobs", type=int, default=6)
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

    rng = random.Random(args.seed)
    titles = {board.title for board in boards}
    kinds = [cells_of(board) for board in boards]
    previous_form = None
    for k, (planned, tier) in enumerate(plan(len(boards) + 1, args.seed), len(boards) + 1):
        # When no drawing of the planned form will do, the next form takes its place.
        used = collections.Counter(board.title.split()[-1] for board in boards)
        others = [name for name in FORM_ORDER if name != planned]
        rng.shuffle(others)
        others.sort(key=lambda name: (name == previous_form,
                                      sum(used[word] for word in forms.NAMES[name])))
        for form in [planned] + (others if planned != "finale" else []):
            board, script, note = draw_record(build, boards, kinds, form, tier, args.seed + k,
                                              args.jobs)
            if board is not None:
                break
            print("record %d: no %s of tier %d was won and unlike the others" % (k, form, tier))
        if board is None:
            return 1
        previous_form = form
        board.title = "The Last Circuit" if form == "finale" else forms.title_for(
            rng, form, titles)
        board.check()
        titles.add(board.title)
        boards.append(board)
        kinds.append(cells_of(board))
        scripts.append(script)
        print("record %d %s (%s, tier %d): %s, presses %d" % (
            k, board.title, form, tier, note, presses_of(script)), flush=True)

    write_source(boards, SOURCE)
    for k, script in enumerate(scripts, 1):
        (SOLUTIONS / ("supaplex-%d.txt" % k)).write_text(script)
    return 0


if __name__ == "__main__":
    sys.exit(main())
