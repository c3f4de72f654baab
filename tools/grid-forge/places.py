"""Places of rooms for records 41 to 110 of the Supaplex pack, and its finale.

A record is a floor plan cut into rooms: the board is split again and again,
across or along, at a point of its own, until it holds two to six rooms with
a wall between two. Each room is filled with a texture of its own (a cave, a
maze, a spiral, slopes, shafts, vaults, lanes, an open field of soil or a
hall of pillars), so that the plan and its textures make the picture a
player sees at a glance, and no two records share it. Doors join the rooms,
and guards (enemies in pockets beside the way from room to room) stand in
the way in later tiers. The player starts in one room and the exit lies in
the room farthest from it. `record(seed, tier)` draws one candidate;
`finale(seed)` draws "The Last Circuit", one board of chips, buses and vias.
make_pack.py keeps the candidates grid-bot wins that look like no other.
"""
import random

import forms
from board import Board, COLUMNS, ROWS
from forms import Area, connect, free_cells, resting, scatter

MIN_HEIGHT = 6
MIN_WIDTH = 10
ENEMIES = "O*"


def field(b, rng, area, tier):
    """Soil with infotrons in it and balls lying about: the plain ground."""
    b.rect(area.r0, area.c0, area.r1, area.c1, ".")
    scatter(b, rng, area.cells(), " ", area.height() * area.width() // 9)
    scatter(b, rng, free_cells(b, area, "."), "+", 6 + area.width() // 4 + 2 * tier)
    scatter(b, rng, free_cells(b, area, "."), "o", 3 + area.width() // 6)
    if tier >= 1:
        scatter(b, rng, free_cells(b, area, "."), "#", area.width() // 3)


def pillars(b, rng, area, tier):
    """An open hall of pillars, balls on their tops and infotrons between."""
    b.rect(area.r0, area.c0, area.r1, area.c1, " ")
    pitch_r, pitch_c = rng.choice([3, 4]), rng.choice([3, 4, 5])
    size = rng.choice([1, 2])
    for r in range(area.r0 + 1, area.r1 - size, pitch_r):
        for c in range(area.c0 + 1, area.c1 - size + 1, pitch_c):
            b.rect(r, c, r + size - 1, c + size - 1, rng.choice("SS#"))
    b.hline(area.r1, area.c0, area.c1, ".")
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "+", 8 + area.width() // 4)
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "o", 2 + tier)


FILLS = {
    "cave": forms.cave, "maze": forms.maze, "spiral": forms.spiral,
    "diagonals": forms.diagonals, "shafts": forms.shafts, "vaults": forms.vaults,
    "race": forms.race, "field": field, "pillars": pillars,
}


def rooms(rng, count):
    """The board cut into `count` rooms and the walls that part them."""
    leaves = [Area(0, 0, ROWS - 1, COLUMNS - 1)]
    walls = []
    for _ in range(200):
        if len(leaves) >= count:
            break
        leaves.sort(key=lambda a: -a.height() * a.width())
        area = leaves[rng.randrange(min(2, len(leaves)))]
        across = area.width() * rng.uniform(0.5, 1.6) < area.height() * 2.6
        span = area.height() if across else area.width()
        least = MIN_HEIGHT if across else MIN_WIDTH
        if span < 2 * least + 1:
            across = not across
            span = area.height() if across else area.width()
            least = MIN_HEIGHT if across else MIN_WIDTH
            if span < 2 * least + 1:
                continue
        cut = rng.randrange(least, span - least)
        leaves.remove(area)
        if across:
            r = area.r0 + cut
            leaves += [Area(area.r0, area.c0, r - 1, area.c1), Area(r + 1, area.c0, area.r1, area.c1)]
            walls.append([(r, c) for c in range(area.c0, area.c1 + 1)])
        else:
            c = area.c0 + cut
            leaves += [Area(area.r0, area.c0, area.r1, c - 1), Area(area.r0, c + 1, area.r1, area.c1)]
            walls.append([(r, c) for r in range(area.r0, area.r1 + 1)])
    return leaves, walls


def fill_room(b, rng, area, name, tier):
    try:
        FILLS[name](b, rng, area, tier)
    except (ValueError, IndexError):
        # A room too small for its texture becomes plain ground.
        field(b, rng, area, tier)


def guard(b, rng, enemy):
    """An enemy in a pocket beside a one-cell way through soil or a door."""
    ways = []
    for r in range(1, ROWS - 1):
        for c in range(1, COLUMNS - 1):
            if b.get(r, c) != ".":
                continue
            if b.get(r, c - 1) in " .+" and b.get(r, c + 1) in " .+" and b.get(r - 1, c) in "S#":
                ways.append((r, c, -1, 0))
            elif b.get(r - 1, c) in " .+" and b.get(r + 1, c) in " .+" and b.get(r, c - 1) in "S#":
                ways.append((r, c, 0, -1))
    rng.shuffle(ways)
    for r, c, dr, dc in ways:
        # The pocket: three cells beyond the wall beside the way.
        pocket = [(r + dr * k + dc * s, c + dc * k + dr * s) for k in (1, 2) for s in (-1, 0, 1)]
        if not all(b.inside(pr, pc) and b.get(pr, pc) in "S#." for pr, pc in pocket):
            continue
        for pr, pc in pocket:
            b.set(pr, pc, " ")
        b.set(r + 2 * dr, c + 2 * dc, enemy)
        return True
    return False


def enemy_near(b, cell, reach):
    r, c = cell
    return any(b.get(r + dr, c + dc) in ENEMIES
               for dr in range(-reach, reach + 1) for dc in range(-reach, reach + 1))


def place_ends(b, rng, leaves):
    """The player in one room, the exit in the room whose middle is farthest from it."""
    def middle(a):
        return (a.r0 + a.r1) / 2, (a.c0 + a.c1) / 2
    first = rng.choice(leaves)
    fr, fc = middle(first)
    last = max(leaves, key=lambda a: abs(middle(a)[0] - fr) * 2.6 + abs(middle(a)[1] - fc))
    for area, ch in ((first, "@"), (last, "E")):
        cells = free_cells(b, area, ". ")
        if ch == "@":
            # An enemy beside the start would end the record before the first key.
            cells = [cell for cell in cells if not enemy_near(b, cell, 3)]
        if not cells:
            b.set(area.r0, area.c0, ".")
            cells = [(area.r0, area.c0)]
        r, c = rng.choice(cells)
        b.set(r, c, ch)
        if ch == "@" and b.get(r - 1, c) in "o+":
            b.set(r - 1, c, ".")


def record(seed, tier):
    """One candidate of the given tier (0 plain, 1 guarded, 2 more rooms and guards)."""
    rng = random.Random(seed)
    b = Board("Candidate", fill="S")
    count = rng.choice([2, 3, 3, 4]) + tier + rng.choice([0, 0, 1])
    leaves, walls = rooms(rng, min(6, count))
    names = list(FILLS)
    rng.shuffle(names)
    b.rooms = []
    for i, area in enumerate(leaves):
        fill_room(b, rng, area, names[i % len(names)], tier)
        b.rooms.append((area.height() * area.width(), names[i % len(names)]))
    for wall in walls:
        for r, c in wall:
            if b.get(r, c) not in "S#":
                b.set(r, c, "S")
        for r, c in rng.sample(wall, min(len(wall), rng.choice([1, 2]))):
            b.set(r, c, ".")
    connect(b, Area(0, 0, ROWS - 1, COLUMNS - 1))
    for _ in range([0, rng.choice([1, 2]), rng.choice([2, 3, 4])][tier]):
        guard(b, rng, rng.choice("O*" if tier == 2 else "O"))
    place_ends(b, rng, leaves)
    if b.count("+") > 50:
        b.needed = str(rng.randrange(35, 50))
    return b


def finale(seed):
    """The Last Circuit: chips ringed by enemies on a board of soil, two buses
    of wall crossed only at their vias, pins of infotrons along every chip."""
    rng = random.Random(seed)
    b = Board("The Last Circuit", fill=".")
    buses = (7, 14)
    for r in buses:
        b.hline(r, 0, COLUMNS - 1, "S")
        for c in range(rng.randrange(3, 8), COLUMNS - 2, rng.randrange(10, 14)):
            b.set(r, c, "|")
    bands = [(0, buses[0] - 1), (buses[0] + 1, buses[1] - 1), (buses[1] + 1, ROWS - 1)]
    for band, (r0, r1) in enumerate(bands):
        c = rng.randrange(2, 5)
        while c + 8 < COLUMNS:
            w = rng.randrange(5, 9)
            top = r0 + 2
            bottom = r1 - 2
            # The chip, its ring of empty floor, its pins in the soil around.
            b.rect(top - 1, c - 1, bottom + 1, c + w, " ")
            b.rect(top, c, bottom, c + w - 1, rng.choice("SS#"))
            b.every(top - 2 if top - 2 >= r0 else bottom + 2, c, c + w - 1, 2, "+")
            if bottom + 2 <= r1:
                b.every(bottom + 2, c + 1, c + w - 1, 2, "+")
            b.set(top - 1, c + rng.randrange(w), rng.choice("*O") if rng.random() < 0.7 else "o")
            b.set(top - 1, c - 1, "o")
            c += w + rng.randrange(3, 6)
    b.set(0, 0, "@")
    b.set(1, 0, ".")
    b.set(ROWS - 1, COLUMNS - 1, "E")
    b.set(ROWS - 1, COLUMNS - 2, ".")
    connect(b, Area(0, 0, ROWS - 1, COLUMNS - 1))
    count = b.count("+")
    b.needed = str(max(1, count * 3 // 4))
    return b

