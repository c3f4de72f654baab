#!/usr/bin/env python3
"""Measures how much the Sokoban puzzles resemble each other in their walls.

    walls.py [PUZZLES_DIR] [--limit SHARE]

Every puzzle N.txt of the folder (levels/sokoban/puzzles unless given) is
read as its wall squares, '#' in Sokoban notation, placed on the 20 x 15
squares of the screen as zandrix-level import places it: centred, the odd
square left over going right and down. For a pair of puzzles the share is
the number of squares that are walls in both, divided by the walls of the
puzzle that has fewer, so a share of 0.8 means that four fifths of the
smaller room's walls stand in the same places of the screen in the other
room. The tool prints each puzzle's highest share and the puzzle it shares
it with, then the highest pair; it exits with status 1 when a pair reaches
the limit (0.8 unless given).
"""
import argparse
import itertools
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


COLUMNS, ROWS = 20, 15


def walls_of(path):
    lines = [l.rstrip("\n") for l in open(path) if not l.startswith(";")]
    lines = [l for l in lines if l.strip()]
    left = (COLUMNS - max(map(len, lines), default=0)) // 2
    top = (ROWS - len(lines)) // 2
    return {(left + x, top + y) for y, line in enumerate(lines)
            for x, ch in enumerate(line) if ch == "#"}


def share(a, b):
    smaller = min(len(a), len(b))
    return len(a & b) / smaller if smaller else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("puzzles", nargs="?", default=ROOT / "levels" / "sokoban" / "puzzles")
    parser.add_argument("--limit", type=float, default=0.8)
    args = parser.parse_args()
    paths = [p for p in pathlib.Path(args.puzzles).glob("*.txt") if p.stem.isdigit()]
    rooms = {int(p.stem): walls_of(p) for p in paths}
    if len(rooms) < 2:
        print("fewer than two puzzles", file=sys.stderr)
        return 1
    pairs = {(a, b): share(rooms[a], rooms[b]) for a, b in itertools.combinations(sorted(rooms), 2)}
    for n in sorted(rooms):
        mine = {(a if b == n else b): s for (a, b), s in pairs.items() if n in (a, b)}
        other = max(mine, key=mine.get)
        print(f"puzzle {n:2}  {len(rooms[n]):3} walls  highest {mine[other]:.3f} (with {other})")
    highest = max(pairs, key=pairs.get)
    print(f"all pairs  highest {pairs[highest]:.3f} (puzzles {highest[0]} and {highest[1]})")
    return 1 if pairs[highest] >= args.limit else 0


if __name__ == "__main__":
    sys.exit(main())
