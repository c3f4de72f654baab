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
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUNNER = ROOT / "tests" / "content" / "run_solution.sh"
SEED = 7
TIME_LIMIT = 45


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


def verify(build, pack, record, script):
    result = subprocess.run(["sh", str(RUNNER), str(program(build, "zandrix-headless")),
                             str(pack), str(script), str(record - 1)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return result.returncode == 0


def prove(build, pack, record, nodes, keep):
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
        if not verify(build, pack, record, script):
            return None, "the replay does not win in the program"
        if keep:
            keep.write_text(bot.stdout)
        return bot.stdout, bot.stderr.strip()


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
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = pool.map(lambda record: (record, prove(
                build, pack, record, args.nodes, solutions / ("supaplex-%d.txt" % record))), records)
            for record, (script, note) in results:
                print("record %d: %s %s" % (record, "won" if script else "FAILED",
                                            note.replace("\n", "; ")), flush=True)
                failed += script is None
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
