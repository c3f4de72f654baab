#!/usr/bin/env python3
"""Writes levels/supaplex/pack.zgs and every record's replay.

    make_pack.py BUILD_DIR [--seed N]

The hand-made records (handmade.py) come first, then generated ones
(generate.py) up to 111. Every record is proven by grid-bot in the program
itself (prove.py); a generated candidate is kept only when it is won, when
its win takes at least its tier's number of moves, when it has its tier's
hazards and when no earlier record is much like it. The replays go to
tests/content/solutions/supaplex-K.txt. A hand-made record that is not won
stops the run: it has to be mended by hand.
"""
import argparse
import json
import concurrent.futures
import pathlib
import random
import sys
import tempfile

import generate
import handmade
import prove

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = ROOT / "levels" / "supaplex" / "pack.zgs"
SOLUTIONS = ROOT / "tests" / "content" / "solutions"
RECORDS = 111
HEADER = ("# The Supaplex collection's grid pack, written by tools/grid-forge/make_pack.py:\n"
          "# the hand-made records of handmade.py first, then records built by\n"
          "# generate.py and kept only when grid-bot wins them. Each has its replay in\n"
          "# tests/content/solutions/supaplex-K.txt.\n\n")
MIN_MOVES = {0: 120, 1: 150, 2: 180}
MOST_ALIKE = 0.8


def tier_of(record, first_generated):
    span = RECORDS - first_generated + 1
    return min(2, (record - first_generated) * 3 // span)


def hazards_fit(board, tier):
    text = "".join("".join(row) for row in board.cells)
    if tier == 1:
        return any(ch in text for ch in "*O") and any(ch in text for ch in "|-x")
    if tier == 2:
        return any(ch in text for ch in "*O") and (board.gravity or any(ch in text for ch in "bdr"))
    return True


def moves_of(note):
    words = note.split()
    return int(words[words.index("moves") + 1]) if "moves" in words else 0


def write_source(boards, path):
    path.write_text(HEADER + "\n".join(board.source() for board in boards))


def prove_many(build, first, boards, jobs):
    """Proves boards[i] as record i + 2 behind the first record; returns (script, note) each."""
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "try.zgs"
        write_source([first] + boards, source)
        pack = prove.compile_pack(build, source, pathlib.Path(tmp))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            return list(pool.map(lambda i: prove.prove(build, pack, i + 2, 20000, None),
                                 range(len(boards))))


def prove_handmade(build, boards, jobs):
    with tempfile.TemporaryDirectory() as tmp:
        source = pathlib.Path(tmp) / "hand.zgs"
        write_source(boards, source)
        pack = prove.compile_pack(build, source, pathlib.Path(tmp))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            return list(pool.map(lambda k: prove.prove(build, pack, k, 20000, None),
                                 range(1, len(boards) + 1)))


def grow_pool(build, first, tier, count, pool, seed, jobs):
    """Proves generated candidates of one tier until `count` are kept in the pool folder."""
    pool.mkdir(parents=True, exist_ok=True)
    rng = random.Random(seed * 10 + tier)
    kept = list(pool.glob("tier%d-*.json" % tier))
    boards = [board_from(json.loads(path.read_text())) for path in kept]
    while len(boards) < count:
        batch = []
        for _ in range(jobs * 2):
            board = generate.candidate(rng.randrange(1 << 30), tier, "Candidate")
            if hazards_fit(board, tier):
                batch.append(board)
        for board, (script, note) in zip(batch, prove_many(build, first, batch, jobs)):
            if script is None or moves_of(note) < MIN_MOVES[tier]:
                print("tier %d candidate left out: %s" % (tier, note.replace("\n", "; ")), flush=True)
                continue
            if any(generate.similarity(board, other) >= MOST_ALIKE for other in boards):
                continue
            boards.append(board)
            path = pool / ("tier%d-%03d.json" % (tier, len(boards)))
            path.write_text(json.dumps({"cells": board.cells, "gravity": board.gravity,
                                        "needed": board.needed, "script": script,
                                        "note": note}))
            print("tier %d candidate %d: %s" % (tier, len(boards), note), flush=True)


def board_from(entry):
    board = generate.Board("Candidate", gravity=entry["gravity"], needed=entry["needed"])
    board.cells = entry["cells"]
    return board


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--pool", default=None, help="grow a pool of proven candidates here")
    parser.add_argument("--tier", type=int, default=0)
    parser.add_argument("--count", type=int, default=30)
    parser.add_argument("--from-pool", default=None, help="fill the pack from this pool")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    if args.pool:
        grow_pool(build, handmade.LEVELS[0](), args.tier, args.count, pathlib.Path(args.pool),
                  args.seed, args.jobs)
        return 0
    return assemble(build, args)


def assemble(build, args):
    boards = []
    for draw in handmade.LEVELS:
        board = draw()
        board.check()
        boards.append(board)
    results = prove_handmade(build, boards, args.jobs)
    scripts = []
    for k, (script, note) in enumerate(results, 1):
        print("record %d %s: %s" % (k, boards[k - 1].title, note), flush=True)
        if script is None:
            return 1
        scripts.append(script)

    first_generated = len(boards) + 1
    rng = random.Random(args.seed)
    titles = {board.title for board in boards}
    pool = pathlib.Path(args.from_pool)
    # Within a tier the records come in the order of the moves their wins take.
    entries = {tier: sorted(pool.glob("tier%d-*.json" % tier),
                            key=lambda path: moves_of(json.loads(path.read_text())["note"]))
               for tier in MIN_MOVES}
    while len(boards) < RECORDS:
        tier = tier_of(len(boards) + 1, first_generated)
        if not entries[tier]:
            print("the pool has too few records of tier %d" % tier)
            return 1
        entry = json.loads(entries[tier].pop(0).read_text())
        board = board_from(entry)
        if any(generate.similarity(board, other) >= MOST_ALIKE for other in boards):
            continue
        board.title = generate.title_for(rng, titles)
        titles.add(board.title)
        boards.append(board)
        scripts.append(entry["script"])
        print("record %d %s (tier %d): %s" % (len(boards), board.title, tier, entry["note"]))

    write_source(boards, SOURCE)
    for k, script in enumerate(scripts, 1):
        (SOLUTIONS / ("supaplex-%d.txt" % k)).write_text(script)
    return 0


if __name__ == "__main__":
    sys.exit(main())
