#!/usr/bin/env python3
"""How much the records of a grid pack source look alike.

    likeness.py [PACK.zgs] [--limit SHARE] [--mean-limit SHARE] [--top N]
                [--first K] [--look-limit L] [--groups] [--nearest]

Every cell inside the border is read as one of four kinds: wall (Wall,
SolidWall, BorderWall), soil (Soil, StripedSoil), port (every port and
gravity port) or other (everything else: empty cells, infotrons, balls,
enemies, charges, the player and the exit). The share of two records is the
part of their inner cells whose kinds are equal. The tool prints the mean
share over every pair of records, the highest share and its pair, and the N
pairs most alike; it exits with status 1 when the highest share reaches
--limit or the mean exceeds --mean-limit, so the pack's maker can refuse a
pack of near-copies.

Equal cells miss what a player sees: two caves of noise share few cells yet
read as one picture. The look of a record is what a glance at its thumbnail
takes in: its coarse picture (the brightness of blocks of 2 x 2 cells,
blurred, with walls bright, soil grey and open floor dark) and its grain and
direction (how often each of the 16 patterns of wall in a 2 x 2 window
occurs: level runs, upright runs, slants, corners, solid and open). Two
records look alike when both their pictures and their grains are close; the
likeness of their looks runs from 0 to 1. Records from --first on that look
alike (at --look-limit or more) are joined into groups, and the tool fails
when a group holds more than two records. --nearest prints, for every record
from --first on, the record (from --first on) whose look is nearest to its
own and their likeness, for the contact sheet's captions.
"""
import argparse
import collections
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


BRIGHTNESS = {"w": 1.0, "s": 0.55, "p": 0.8, "o": 0.25}
OPEN = " "
LOOK_LIMIT = 0.7


def picture(rows):
    """The record's coarse picture: blocks of 2 x 2 cells, blurred by their neighbours."""
    height, width = len(rows) // 2, len(rows[0]) // 2
    value = [[0.0] * width for _ in range(height)]
    for i in range(height):
        for j in range(width):
            cells = [rows[2 * i + di][2 * j + dj] for di in (0, 1) for dj in (0, 1)]
            value[i][j] = sum(0.0 if ch == OPEN else BRIGHTNESS[kind_of(ch)] for ch in cells) / 4
    blurred = []
    for i in range(height):
        for j in range(width):
            near = [value[a][b] for a in range(max(0, i - 1), min(height, i + 2))
                    for b in range(max(0, j - 1), min(width, j + 2))]
            blurred.append(sum(near) / len(near))
    return blurred


def grain(rows):
    """How often each pattern of wall in a 2 x 2 window occurs, as shares."""
    counts = [0] * 16
    for r in range(len(rows) - 1):
        for c in range(len(rows[0]) - 1):
            bits = [kind_of(rows[r + dr][c + dc]) == "w" for dr in (0, 1) for dc in (0, 1)]
            counts[bits[0] | bits[1] << 1 | bits[2] << 2 | bits[3] << 3] += 1
    # Solid rock and open floor say little about the grain: the edges do.
    edges = sum(counts[1:15]) or 1
    return [n / edges for n in counts[1:15]]


def look(rows):
    return picture(rows), grain(rows)


def look_likeness(a, b):
    """1 for the same look, 0 for looks far apart."""
    picture_gap = sum(abs(x - y) for x, y in zip(a[0], b[0])) / len(a[0])
    grain_gap = sum(abs(x - y) for x, y in zip(a[1], b[1])) / 2
    return max(0.0, 1 - 1.5 * picture_gap) * max(0.0, 1 - grain_gap)


def groups(looks, limit, first=1):
    """Records (counted from 1) joined when their looks reach `limit`, largest first."""
    numbers = list(range(first, len(looks) + 1))
    parent = {k: k for k in numbers}

    def root(k):
        while parent[k] != k:
            k = parent[k]
        return k
    for i, j in itertools.combinations(numbers, 2):
        if look_likeness(looks[i - 1], looks[j - 1]) >= limit:
            parent[root(i)] = root(j)
    joined = collections.defaultdict(list)
    for k in numbers:
        joined[root(k)].append(k)
    return sorted(joined.values(), key=lambda g: (-len(g), g))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source", nargs="?", default=str(ROOT / "levels" / "supaplex" / "pack.zgs"))
    parser.add_argument("--limit", type=float, default=0.85)
    parser.add_argument("--mean-limit", type=float, default=0.5)
    parser.add_argument("--top", type=int, default=5)
    parser.add_argument("--first", type=int, default=41)
    parser.add_argument("--look-limit", type=float, default=LOOK_LIMIT)
    parser.add_argument("--groups", action="store_true", help="print every group of two or more")
    parser.add_argument("--nearest", action="store_true", help="print each record's nearest look")
    args = parser.parse_args()
    records = read_records(args.source)
    if args.nearest:
        looks = [look(rows) for _, rows in records]
        for k in range(args.first, len(records) + 1):
            value, nearest = max((look_likeness(looks[k - 1], looks[j - 1]), j)
                                 for j in range(args.first, len(records) + 1) if j != k)
            print("%d %d %.2f" % (k, nearest, value))
        return 0
    pairs = shares(records)
    mean = sum(s for _, _, s in pairs) / len(pairs)
    pairs.sort(key=lambda p: -p[2])
    print("%d records, %d pairs: mean share %.3f, highest %.3f (records %d and %d)"
          % (len(records), len(pairs), mean, pairs[0][2], pairs[0][0], pairs[0][1]))
    for i, j, s in pairs[:args.top]:
        print("  %.3f  %d %s / %d %s" % (s, i, records[i - 1][0], j, records[j - 1][0]))
    looks = [look(rows) for _, rows in records]
    joined = groups(looks, args.look_limit, args.first)
    print("looks of records %d-%d at %.2f: %d groups, the largest of %d (%s)" % (
        args.first, len(records), args.look_limit, len(joined), len(joined[0]),
        " ".join(map(str, joined[0]))))
    if args.groups:
        for group in joined:
            if len(group) > 1:
                print("  " + " ".join(map(str, group)))
    return 1 if pairs[0][2] >= args.limit or mean > args.mean_limit or len(joined[0]) > 2 else 0


if __name__ == "__main__":
    sys.exit(main())
