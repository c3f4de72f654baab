#!/usr/bin/env python3
"""Proves the records of a grid pack source winnable and writes their replays.

    prove.py BUILD_DIR PACK.zgs [RECORD ...] [--solutions DIR] [--nodes N]

For every record (counted from 1, as the menu counts them; all of them when
none is named) the pack is compiled, zandrix-headless is started exactly as
the content tests start it (fixed seed, the record chosen through the cheat
dialog) to learn the state at the moment the replay begins, grid-bot searches
a win from that state, and the replay is played again by the content tests'
own runner. Only a replay that ends with the level passed and the player
alive is written, as supaplex-K.txt. One line per record reports the result
and the figures of the win.

A record whose title names a tile (NEEDS) must need it: its replay has to
pass through one (for a gravity port: gravity is off when the replay ends),
and grid-bot, given the board with those tiles walled up, has to show that
no play can win it (status 3). Either failing fails the record.

A win's figures give the record's difficulty: its key presses, the legs
grid-bot made it of (each a choice of what to fetch next), a quarter of its
grid steps and twice the steps the player spends with an enemy within two
cells. When every record is proven the tool prints the rank correlation of
difficulty with the record's number over the drawn records and the finale,
the share of drawn records with enemies in the way, and the finale's rank.
"""
import argparse
import concurrent.futures
import json
import os
import re
import pathlib
import subprocess
import sys
import tempfile

import likeness

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNNER = ROOT / "tests" / "content" / "run_solution.sh"
SEED = 7
TIME_LIMIT = 45
GRAVITY_OFFSET = 1444
# The tiles a record's idea is about: tile codes to wall up, and what the end
# of the replay shows when it has passed one.
IDEAS = {"gravity port": ("13,14,15,16", lambda board: board[GRAVITY_OFFSET] == 0)}
NEEDS = {"Gravity Switch": "gravity port"}


def program(build, name):
    """A program of the build: the game's under programs/, the level maker's under tools/."""
    for folder in ("programs", "tools"):
        path = build / folder / name
        if path.exists():
            return path
    return build / "tools" / name


def record_prefix(record):
    """The runner's own lines that bring pack record `record` (from 1) onto the board."""
    if record <= 1:
        return ""
    return "press Esc\nclick 400 90\ndialog type 1016 %d\ndialog press 1015\n" % record


def compile_pack(build, source, out_dir):
    pack = out_dir / "1.bin"
    subprocess.run([str(program(build, "zandrix-level")), "pack", str(source), str(pack)],
                   check=True)
    return pack


def start_state(build, pack, record, work):
    levels = work / "levels"
    levels.mkdir(exist_ok=True)
    for name in ("1.bin", "1.sup"):
        (levels / name).write_bytes((pack.parent / name).read_bytes())
    (work / "script").write_text(record_prefix(record) + "state start.json\n")
    subprocess.run([str(program(build, "zandrix-headless")), "--seed", str(SEED),
                    "--script", "script"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    return work / "start.json"


def verify(build, pack, record, script, keep):
    """Whether the runner wins with the script; its final state goes to `keep`."""
    result = subprocess.run(["sh", str(RUNNER), str(program(build, "zandrix-headless")),
                             str(pack), str(script), str(record - 1)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, ZANDRIX_KEEP=str(keep)))
    return result.returncode == 0


def board_of(state_file):
    return bytes.fromhex(json.loads(state_file.read_text())["board"])


def idea_needed(build, start, kept, idea):
    """None when the idea is needed, else what is wrong."""
    codes, passed = IDEAS[idea]
    if not passed(board_of(kept / "state.json")):
        return "the replay never passes a %s" % idea
    walled = subprocess.run([str(program(build, "grid-bot")), str(start), "--wall", codes],
                            capture_output=True, text=True, timeout=TIME_LIMIT)
    if walled.returncode != 3:
        return "with every %s walled up the record may still be won" % idea
    return None


def prove(build, pack, record, nodes, keep, needs=None):
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        start = start_state(build, pack, record, work)
        for budget in (nodes, nodes * 4):
            try:
                bot = subprocess.run([str(program(build, "grid-bot")), str(start), "--nodes",
                                      str(budget)], capture_output=True, text=True,
                                     timeout=TIME_LIMIT)
            except subprocess.TimeoutExpired:
                return None, "no win found within %d seconds" % TIME_LIMIT
            if bot.returncode == 0:
                break
        if bot.returncode != 0:
            return None, bot.stderr.strip()
        script = work / "solution.txt"
        script.write_text(bot.stdout)
        if not verify(build, pack, record, script, work / "kept"):
            return None, "the replay does not win in the program"
        if needs:
            fault = idea_needed(build, start, work / "kept", needs)
            if fault:
                return None, fault
        if keep:
            keep.write_text(bot.stdout)
        return bot.stdout, bot.stderr.strip()


def presses_of(script):
    return sum(1 for line in script.split("\n") if line.startswith("down "))


def figures(script, note):
    """The figures of a win, from its script and grid-bot's summary line."""
    found = dict((key, int(value)) for key, value in
                 re.findall(r"(moves|steps|legs|close) (\d+)", note))
    found["presses"] = presses_of(script)
    found["difficulty"] = (found["presses"] + found.get("legs", 0) + found.get("steps", 0) / 4
                           + 2 * found.get("close", 0))
    return found


def describe(found):
    return "difficulty %.1f (presses %d legs %d steps %d close %d)" % (
        found["difficulty"], found["presses"], found.get("legs", 0), found.get("steps", 0),
        found.get("close", 0))


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    rank = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            rank[order[k]] = (i + j) / 2 + 1
        i = j + 1
    return rank


def rank_correlation(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    mx, my = sum(rx) / len(rx), sum(ry) / len(ry)
    cov = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    spread = (sum((a - mx) ** 2 for a in rx) * sum((b - my) ** 2 for b in ry)) ** 0.5
    return cov / spread if spread else 0.0


def curve(difficulties, first_drawn=41):
    """The figures of the pack's curve from every record's figures (counted from 1)."""
    numbers = list(range(first_drawn, len(difficulties) + 1))
    rho = rank_correlation(numbers, [difficulties[k - 1]["difficulty"] for k in numbers])
    drawn = [difficulties[k - 1] for k in numbers[:-1]]
    enemies = sum(1 for found in drawn if found.get("close", 0) > 0)
    finale = difficulties[-1]["difficulty"]
    easier = sum(1 for found in difficulties[:-1] if found["difficulty"] < finale)
    return ("rank correlation of difficulty with the number over %d-%d: %.3f; enemies in the "
            "way in %d of %d drawn records (%.2f); the finale is harder than %d of the other "
            "%d records (%.2f)" % (first_drawn, len(difficulties), rho, enemies, len(drawn),
                                   enemies / len(drawn), easier, len(difficulties) - 1,
                                   easier / (len(difficulties) - 1)))


def needs_of(title):
    return NEEDS.get(title)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("source")
    parser.add_argument("records", nargs="*", type=int)
    parser.add_argument("--solutions", default=str(ROOT / "tests" / "content" / "solutions"))
    parser.add_argument("--nodes", type=int, default=20000)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_intermixed_args()
    build = pathlib.Path(args.build).resolve()
    solutions = pathlib.Path(args.solutions)
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        pack = compile_pack(build, pathlib.Path(args.source).resolve(), pathlib.Path(tmp))
        records = args.records or range(1, 112)
        titles = [title for title, _ in likeness.read_records(args.source)]
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = pool.map(lambda record: (record, prove(
                build, pack, record, args.nodes, solutions / ("supaplex-%d.txt" % record),
                needs_of(titles[record - 1]))), records)
            found = []
            for record, (script, note) in results:
                if script:
                    found.append(figures(script, note))
                    note = describe(found[-1])
                print("record %d: %s %s" % (record, "won" if script else "FAILED",
                                            note.replace("\n", "; ")), flush=True)
                failed += script is None
    if not failed and list(records) == list(range(1, 112)):
        print(curve(found))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
