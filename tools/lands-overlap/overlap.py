#!/usr/bin/env python3
"""Measures how much the side-view lands resemble each other in their walls.

    overlap.py BUILD_DIR [--levels DIR] [--limit SHARE] [--table]

Every compiled native level of the lands (BUILD_DIR/levels/lands/N.bin, or
the folder given by --levels) is read through `zandrix-level dump --json`.
Levels seen from above, or played in goal mode, are left out. A 32-pixel
cell of the play area counts as solid when a block that stops the hero
(one without ActorPass) covers it at the start of the level. For every pair
of side-view levels the share is the number of cells solid in both, divided
by the solid cells of the level that has fewer, so a share of 0.5 means that
half the walls of the smaller level stand in the same cells in the other.
The tool prints every pair, then for every level its highest and mean share
with the others, then the highest and the mean over all pairs; it exits with
status 1 when a pair reaches the limit (0.5 unless given). With --table the
pairs come as one table of shares in percent instead of one line each.
"""
import argparse
import itertools
import json
import pathlib
import subprocess
import sys

CELL = 32
COLUMNS, ROWS = 20, 15
ACTOR_PASS = "ActorPass"


def dump(tool, level):
    text = subprocess.run([str(tool), "dump", str(level), "--json"],
                          check=True, capture_output=True, text=True).stdout
    return json.loads(text)


def is_side_view(world):
    return not world["goalMode"] and not world["topDownMode"]


def solid_cells(world):
    cells = set()
    for block in world["blocks"]:
        if ACTOR_PASS in block["flagNames"].split():
            continue
        left, top = block["x"] + block["left"], block["y"] + block["top"]
        right, bottom = block["x"] + block["right"], block["y"] + block["bottom"]
        for column in range(max(0, left // CELL), min(COLUMNS - 1, right // CELL) + 1):
            for row in range(max(0, top // CELL), min(ROWS - 1, bottom // CELL) + 1):
                cells.add((column, row))
    return cells


def share(a, b):
    smaller = min(len(a), len(b))
    return len(a & b) / smaller if smaller else 0.0


def print_table(numbers, pairs):
    print("    " + "".join(f"{n:4}" for n in numbers[1:]))
    for i, a in enumerate(numbers[:-1]):
        cells = ["    "] * i + [f"{round(100 * pairs[(a, b)]):4}" for b in numbers[i + 1:]]
        print(f"{a:4}" + "".join(cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--levels")
    parser.add_argument("--limit", type=float, default=0.5)
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args()
    build = pathlib.Path(args.build)
    folder = pathlib.Path(args.levels) if args.levels else build / "levels" / "lands"
    tool = build / "tools" / "zandrix-level"
    levels = {}
    for path in sorted(folder.glob("*.bin"), key=lambda p: int(p.stem) if p.stem.isdigit() else 0):
        if not path.stem.isdigit():
            continue
        world = dump(tool, path)
        if is_side_view(world):
            levels[int(path.stem)] = solid_cells(world)
    if len(levels) < 2:
        print("fewer than two side-view levels", file=sys.stderr)
        return 1
    pairs = {}
    for a, b in itertools.combinations(sorted(levels), 2):
        pairs[(a, b)] = share(levels[a], levels[b])
        if not args.table:
            print(f"pair {a:2} {b:2}  {len(levels[a] & levels[b]):3} common  share {pairs[(a, b)]:.3f}")
    if args.table:
        print_table(sorted(levels), pairs)
    for n in sorted(levels):
        others = [s for (a, b), s in pairs.items() if n in (a, b)]
        print(f"level {n:2}  {len(levels[n]):3} solid cells  highest {max(others):.3f}"
              f"  mean {sum(others) / len(others):.3f}")
    highest = max(pairs, key=pairs.get)
    print(f"all pairs  highest {pairs[highest]:.3f} (levels {highest[0]} and {highest[1]})"
          f"  mean {sum(pairs.values()) / len(pairs):.3f}")
    return 1 if pairs[highest] >= args.limit else 0


if __name__ == "__main__":
    sys.exit(main())
