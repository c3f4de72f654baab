#!/usr/bin/env python3
"""Places crates and goals in a room drawn by hand, so that the puzzle asks for planning.

    forge.py BUILD_DIR ROOM.txt --crates N [--tries T] [--pulls K] [--seed S]
             [--parked C] [--least P] [--most P]
    forge.py BUILD_DIR PUZZLE.txt --mend [--tries T] [--seed S] [--least P] [--most P]

ROOM.txt is a room in Sokoban notation: walls and floor, and perhaps goals.
Each try puts N crates on goals chosen at random (or on the room's own
goals, all of them, when it marks some: a store the crates must be packed
into, whose filling order asks for planning) and pulls them backwards, the player walking
and pulling as a push run backwards would, so every puzzle it makes can be
won; no more than C crates (default none) stay on their goals. Each candidate
is proven by the push search of zandrix-solve (BUILD_DIR/tools) and measured
against its bound (the pushes each crate needs alone); the one whose fewest
pushes exceed that bound the most, its fewest pushes between P and P, is
printed in Sokoban notation with both figures. With --mend it starts from a
puzzle instead and, for T rounds, moves one goal, crate or the player by a
cell where that asks for as much planning or more. The forge only proposes:
a puzzle goes into levels/sokoban/puzzles by hand, titled, and
scripts/make-sokoban proves it again.
"""
import argparse
import concurrent.futures
import pathlib
import random
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
STEPS = ((-1, 0), (1, 0), (0, -1), (0, 1))


def read_puzzle(path):
    """The room of a puzzle (its lines with walls and floor only), and what stands in it."""
    lines = [l.rstrip("\n") for l in open(path) if not l.startswith(";")]
    lines = [l for l in lines if l.strip()]
    walls, floor, goals, crates, player = set(), set(), set(), set(), None
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            if ch == "#":
                walls.add((x, y))
                continue
            floor.add((x, y))
            if ch in ".*+":
                goals.add((x, y))
            if ch in "$*":
                crates.add((x, y))
            if ch in "@+":
                player = (x, y)
    lines = ["".join(ch if ch == "#" else " " for ch in line) for line in lines]
    # Floor that the outside reaches round the walls is no floor of the room.
    width = max(len(l) for l in lines)
    outside = {(x, y) for x in range(-1, width + 1) for y in (-1, len(lines))}
    outside |= {(x, y) for x in (-1, width) for y in range(len(lines))}
    todo = list(outside)
    while todo:
        x, y = todo.pop()
        for dx, dy in STEPS:
            n = (x + dx, y + dy)
            if -1 <= n[0] <= width and -1 <= n[1] <= len(lines) and n not in walls and n not in outside:
                outside.add(n)
                todo.append(n)
    return lines, walls, floor - outside, goals, crates, player


def nudged(rng, floor, goals, crates, player):
    """The puzzle with one goal, crate or the player moved by a cell."""
    goals, crates = set(goals), set(crates)
    kind = rng.choice(("goal", "crate", "crate", "player"))
    things = {"goal": goals, "crate": crates, "player": {player}}[kind]
    at = rng.choice(sorted(things))
    dx, dy = rng.choice(STEPS)
    to = (at[0] + dx, at[1] + dy)
    taken = goals if kind == "goal" else crates | {player}
    if to not in floor or to in taken:
        return None
    if kind == "player":
        return goals, crates, to
    things.remove(at)
    things.add(to)
    return goals, crates, player


def region(floor, crates, player):
    seen, todo = {player}, [player]
    while todo:
        x, y = todo.pop()
        for dx, dy in STEPS:
            n = (x + dx, y + dy)
            if n in floor and n not in crates and n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def pulled(rng, floor, goals, pulls):
    crates = set(goals)
    free = sorted(c for c in floor if c not in crates)
    player = rng.choice(free)
    home = {c: c for c in crates}  # each crate's goal
    far = lambda a, b: abs(a[0] - b[0]) + abs(a[1] - b[1])
    last = None
    for _ in range(pulls):
        reach = region(floor, crates, player)
        moves = []
        for c in sorted(crates):
            for dx, dy in STEPS:
                p = (c[0] + dx, c[1] + dy)
                back = (p[0] + dx, p[1] + dy)
                if p in reach and back in floor and back not in crates:
                    moves.append((c, p, back))
        if not moves:
            break
        # Runs of pulls on one crate carry it away from its goal, as a
        # player's long pushes would bring it home.
        going_on = [m for m in moves if last and m[0] == last[0] and
                    (m[1][0] - m[0][0], m[1][1] - m[0][1]) == last[1]]
        away = [m for m in moves if far(home[m[0]], m[1]) > far(home[m[0]], m[0])]
        if going_on and rng.random() < 0.7:
            c, p, back = going_on[0]
        elif away and rng.random() < 0.8:
            c, p, back = rng.choice(away)
        else:
            c, p, back = rng.choice(moves)
        home[p] = home.pop(c)
        crates.remove(c)
        crates.add(p)
        player = back
        last = (p, (p[0] - c[0], p[1] - c[1]))
    return crates, player


def text(lines, goals, crates, player):
    rows = [list(l) for l in lines]
    for (x, y) in goals:
        rows[y][x] = "."
    for (x, y) in crates:
        rows[y][x] = "*" if (x, y) in goals else "$"
    x, y = player
    rows[y][x] = "+" if (x, y) in goals else "@"
    return "\n".join("".join(r) for r in rows) + "\n"


def measure(build, work, index, puzzle):
    """(fewest pushes, bound) of a puzzle, or None when the search gives up."""
    folder = pathlib.Path(work) / "sokoban"
    txt, zls, level = (folder / f"{index}.{ext}" for ext in ("txt", "zls", "bin"))
    txt.write_text("; candidate\n" + puzzle)
    tools = pathlib.Path(build) / "tools"
    run = lambda *args: subprocess.run(args, capture_output=True, text=True)
    if run(tools / "zandrix-level", "import", txt, zls).returncode:
        return None
    if run(tools / "zandrix-level", "build", zls, level).returncode:
        return None
    bound = run(tools / "zandrix-solve", "bound", level)
    solved = run(tools / "zandrix-solve", "sokoban", level, "-o", folder / f"{index}.script")
    found = re.search(r"fewest pushes (\d+)", solved.stderr)
    if bound.returncode or not found:
        return None
    return int(found.group(1)), int(bound.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("room")
    parser.add_argument("--crates", type=int, default=0)
    parser.add_argument("--mend", action="store_true")
    parser.add_argument("--tries", type=int, default=200)
    parser.add_argument("--pulls", type=int, default=60)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--parked", type=int, default=0)
    parser.add_argument("--least", type=int, default=0)
    parser.add_argument("--most", type=int, default=200)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory() as work:
        (pathlib.Path(work) / "sokoban").mkdir()
        (pathlib.Path(work) / "common").symlink_to(ROOT / "levels" / "common")
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            measured = lambda puzzles: list(pool.map(
                lambda ip: measure(args.build, work, *ip), enumerate(puzzles)))
            best = mend(args, rng, measured) if args.mend else forge(args, rng, measured)
    if best is None:
        sys.exit("forge.py: no candidate was proven")
    print(f"; fewest pushes {best[2][0]}, alone {best[2][1]}, extra {best[2][0] - best[2][1]}")
    print(best[1], end="")


def key_of(args, got):
    if not got or not args.least <= got[0] <= args.most:
        return None
    return (got[0] - got[1], got[0])


def forge(args, rng, measured):
    lines, walls, floor, store, _, _ = read_puzzle(args.room)
    candidates = []
    for _ in range(args.tries):
        goals = set(store) if store else set(rng.sample(sorted(floor), args.crates))
        made = pulled(rng, floor, goals, rng.randint(args.pulls // 2, args.pulls))
        if len(made[0] & goals) <= args.parked:
            candidates.append(text(lines, goals, *made))
    best = None
    for puzzle, got in zip(candidates, measured(candidates)):
        key = key_of(args, got)
        if key and (best is None or key > best[0]):
            best = (key, puzzle, got)
    return best


# Hill climbing from a given puzzle: each round tries four nudges and keeps
# the best of them when it asks for no less planning than the puzzle before.
def mend(args, rng, measured):
    lines, walls, floor, goals, crates, player = read_puzzle(args.room)
    state = (goals, crates, player)
    puzzle = text(lines, *state)
    got = measured([puzzle])[0]
    best = (key_of(args, got), puzzle, got) if key_of(args, got) else None
    for _ in range(args.tries):
        tries = [n for n in (nudged(rng, floor, *state) for _ in range(4)) if n]
        puzzles = [text(lines, *n) for n in tries]
        for n, puzzle, got in zip(tries, puzzles, measured(puzzles)):
            key = key_of(args, got)
            if key and (best is None or key >= best[0]):
                best, state = (key, puzzle, got), n
    return best


if __name__ == "__main__":
    main()
