#!/usr/bin/env python3
"""How much the records of a grid pack source look alike.

    likeness.py [PACK.zgs] [--limit SHARE] [--mean-limit SHARE] [--top N]

Every cell inside the border is read as one of four kinds: wall (Wall,
SolidWall, BorderWall), soil (Soil, StripedSoil), port (every port and
gravity port) or other (everything else: empty cells, infotrons, balls,
enemies, charges, the player and the exit). The share of two records is the
part of their inner cells whose kinds are equal. The tool prints the mean
share over every pair of records, the highest share and its pair, and the N
pairs most alike; it exits with status 1 when the highest share reaches
--limit or the mean exceeds --mean-limit, so the pack's maker can refuse a
pack of near-copies.
"""
import argparse
import itertools
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
KINDS = {}
KINDS.update({ch: "w" for ch in "#S="})
KINDS.update({ch: "s" for ch in ".,"})
KINDS.update({ch: "p" for ch in "><v^}V{A|-x"})


def kind_of(ch):
    return KINDS.get(ch, "o")


def read_records(path):
    """(title, rows of inner cells) for every record of a .zgs source."""
    records = []
    lines = pathlib.Path(path).read_text().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("level "):
            title = line.split('"')[1]
            rows = lines[i + 1:i + 25]
            records.append((title, [row[1:-1] for row in rows[1:-1]]))
            i += 25
        i += 1
    return records


def kinds(rows):
    return "".join(kind_of(ch) for row in rows for ch in row)


def share(a, b):
    return sum(1 for x, y in zip(a, b) if x == y) / len(a)


def shares(records):
    """Every pair (i, j, share) of records, counted from 1."""
    cells = [kinds(rows) for _, rows in records]
    return [(i + 1, j + 1, share(cells[i], cells[j]))
            for i, j in itertools.combinations(range(len(cells)), 2)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source", nargs="?", default=str(ROOT / "levels" / "supaplex" / "pack.zgs"))
    parser.add_argument("--limit", type=float, default=0.85)
    parser.add_argument("--mean-limit", type=float, default=0.5)
    parser.add_argument("--top", type=int, default=5)
    args = parser.parse_args()
    records = read_records(args.source)
    pairs = shares(records)
    mean = sum(s for _, _, s in pairs) / len(pairs)
    pairs.sort(key=lambda p: -p[2])
    print("%d records, %d pairs: mean share %.3f, highest %.3f (records %d and %d)"
          % (len(records), len(pairs), mean, pairs[0][2], pairs[0][0], pairs[0][1]))
    for i, j, s in pairs[:args.top]:
        print("  %.3f  %d %s / %d %s" % (s, i, records[i - 1][0], j, records[j - 1][0]))
    return 1 if pairs[0][2] >= args.limit or mean > args.mean_limit else 0


if __name__ == "__main__":
    sys.exit(main())
