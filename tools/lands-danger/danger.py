#!/usr/bin/env python3
"""Tells, from the events of their winning replays, which lands put danger on the way.

    danger.py BUILD_DIR [--solutions DIR]

Every land BUILD_DIR/levels/lands/N.bin is played by its replay lands-N.txt
(tests/content/solutions unless --solutions is given) in zandrix-headless,
seed 7, as the content tests play it, with --events. The replay met danger
when its events show the hero hurt (thorns, a blob, a shot), an enemy
destroyed or an enemy's shot fired. The tool prints per land the replay's
length in seconds and what it met; a replay longer than 60 s must have
something to do all the way: no stretch of 20 s between its start and its end
without a deed of the hero's (anything but a block landing or pushed). It
exits with status 1 when fewer than half the lands meet danger or a long
replay has such an idle stretch.
"""
import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PERIOD_MS = 30
DANGER = {"player-hurt", "enemy-destroyed", "monster-shot-fired"}
PASSIVE = {"block-landed", "block-pushed"}
LONG_S, IDLE_S = 60, 20


def events_of(headless, level, replay):
    with tempfile.TemporaryDirectory() as work:
        (pathlib.Path(work) / "levels").mkdir()
        shutil.copy(level, pathlib.Path(work) / "levels" / "1.bin")
        subprocess.run([str(headless), "--seed", "7", "--script", str(replay), "--events", "events.txt"],
                       cwd=work, check=True, capture_output=True)
        lines = (pathlib.Path(work) / "events.txt").read_text().split("\n")
    return [(int(w[0]), w[1]) for w in (l.split() for l in lines) if len(w) >= 2]


def longest_idle(events):
    deeds = [0] + [p for p, kind in events if kind not in PASSIVE]
    return max(b - a for a, b in zip(deeds, deeds[1:])) if len(deeds) > 1 else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--solutions", default=ROOT / "tests" / "content" / "solutions")
    args = parser.parse_args()
    build = pathlib.Path(args.build).resolve()
    headless = build / "programs" / "zandrix-headless"
    levels = sorted((build / "levels" / "lands").glob("*.bin"), key=lambda p: int(p.stem))
    if not levels:
        print("no lands built", file=sys.stderr)
        return 1
    met, idle = 0, []
    for level in levels:
        events = events_of(headless, level, pathlib.Path(args.solutions).resolve() / f"lands-{level.stem}.txt")
        seconds = max((p for p, _ in events), default=0) * PERIOD_MS / 1000
        danger = sorted({kind for _, kind in events if kind in DANGER})
        met += bool(danger)
        gap = longest_idle(events) * PERIOD_MS / 1000
        if seconds > LONG_S and gap > IDLE_S:
            idle.append(level.stem)
        print(f"lands {level.stem:>2}  {seconds:5.1f} s  longest idle {gap:4.1f} s  "
              f"danger: {', '.join(danger) if danger else 'none'}")
    print(f"{met} of {len(levels)} lands meet danger; long and idle: {', '.join(idle) or 'none'}")
    return 0 if 2 * met >= len(levels) and not idle else 1


if __name__ == "__main__":
    sys.exit(main())
