#!/usr/bin/env python3
"""Checks that the scenery of every land stands on something or hangs where it can.

    scenery.py [LANDS_DIR]

Every level source N.zls of the folder (levels/lands unless given) is read as
the game builds it (its map, its `block`, `row` and `column` lines and the
legends of the sources it includes), giving the pictures that stand in each
32-pixel cell at the start. A cell holds up what stands over it when one of
its pictures is a wall (a block that stops the hero) or the face of ground,
brick, stone, hedge, cave rock, planks or crumbling brick, even one the hero
passes through, such as the meadow over a mine. In the lands seen from the
side, trunks, bushes, flowers, mushrooms, flags, switch plates and paths stand
on the cell below (a trunk may stand on a trunk); a crown sits on a trunk; a
vine or a stalactite hangs from the cell above (a vine from a vine); windows
and torches are set in a wall's face, a cell to their left or right (one on a
ledge or under it still shows in open sky); crystals grow on rock on any side;
clouds hang in the sky and the backdrops of hills and caves stand behind the
rest. Lands seen from above lie on their floor and are only named. The tool
prints every picture that stands on nothing, then a line per level, and exits
with status 1 when one does.
"""
import argparse
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
CELL, COLUMNS, ROWS = 32, 20, 15
FACES = {"ground", "brick", "stone", "hedge", "cave", "plank", "crumble"}
STANDING = {"trunk", "bush", "flowers", "mushrooms", "flag", "switch", "path"}
HANGING = {"vine", "stalactite"}
SET_IN_WALL = {"window", "torch"}
GROWING = {"crystal"}
ABOVE, BELOW, BESIDE = (0, -1), (0, 1), ((-1, 0), (1, 0))


class Level:
    def __init__(self):
        self.mode = "side"
        self.legend = {}  # map character: (picture, flags)
        self.cells = collections.defaultdict(list)  # (column, row): [(picture, flags)]


def read_source(path, level):
    lines = iter(pathlib.Path(path).read_text().splitlines())
    for line in lines:
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        command, rest = words[0], words[1:]
        if command == "include":
            read_source(pathlib.Path(path).parent / rest[0], level)
        elif command == "mode":
            level.mode = rest[0]
        elif command == "legend":
            level.legend[line.split(None, 1)[1][0]] = (rest[1], set(rest[2:]))
        elif command in ("picture", "map", "actor"):
            body = []
            for inner in lines:
                if inner.strip() == "end":
                    break
                body.append(inner)
            if command == "map":
                place_map(body, level)
        elif command in ("block", "row", "column"):
            place_blocks(command, rest, level)


def place_map(rows, level):
    for y, row in enumerate(rows[:ROWS]):
        for x, ch in enumerate(row[:COLUMNS]):
            if ch in level.legend:
                level.cells[(x, y)].append(level.legend[ch])


def place_blocks(command, rest, level):
    picture, x, y = rest[0], int(rest[1]), int(rest[2])
    count = int(rest[3]) if command != "block" else 1
    flags = {w for w in rest[3 if command == "block" else 4:] if not re.match(r"target=", w)}
    for k in range(count):
        dx, dy = {"block": (0, 0), "row": (k, 0), "column": (0, k)}[command]
        level.cells[(x // CELL + dx, y // CELL + dy)].append((picture, flags))


def holds_up(level, cell):
    return any("ActorPass" not in flags or picture in FACES
               for picture, flags in level.cells.get(cell, ()))


def has(level, cell, name):
    return any(picture == name for picture, _ in level.cells.get(cell, ()))


def floating(level):
    """(picture, column, row) of every picture of the level that stands on nothing."""
    found = []
    for (x, y), pictures in sorted(level.cells.items(), key=lambda c: (c[0][1], c[0][0])):
        near = lambda d: (x + d[0], y + d[1])
        for picture, _ in pictures:
            if picture in STANDING:
                ok = holds_up(level, near(BELOW)) or (picture == "trunk" and has(level, near(BELOW), "trunk"))
            elif picture == "crown":
                ok = has(level, near(BELOW), "trunk")
            elif picture in HANGING:
                ok = holds_up(level, near(ABOVE)) or has(level, near(ABOVE), picture)
            elif picture in SET_IN_WALL:
                ok = any(holds_up(level, near(d)) for d in BESIDE)
            elif picture in GROWING:
                ok = any(holds_up(level, near(d)) for d in (ABOVE, BELOW) + BESIDE)
            else:
                continue
            if not ok:
                found.append((picture, x, y))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lands", nargs="?", default=ROOT / "levels" / "lands")
    args = parser.parse_args()
    sources = sorted(pathlib.Path(args.lands).glob("*.zls"),
                     key=lambda p: int(p.stem) if p.stem.isdigit() else 0)
    if not sources:
        print("no level sources", file=sys.stderr)
        return 1
    failed = 0
    summary = []
    for source in sources:
        level = Level()
        read_source(source, level)
        if level.mode != "side":
            summary.append(f"lands {source.stem}: seen from above, lies on its floor")
            continue
        found = floating(level)
        for picture, x, y in found:
            print(f"lands {source.stem}: {picture} at column {x}, row {y} stands on nothing")
        failed += len(found)
        pictures = sum(1 for ps in level.cells.values() for p, _ in ps
                       if p in STANDING | HANGING | SET_IN_WALL | GROWING | {"crown"})
        summary.append(f"lands {source.stem}: {pictures} pictures, {len(found)} on nothing")
    print("\n".join(summary))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
