"""Builds candidate records for the Supaplex pack from structure, not noise.

A candidate is a layout (a grid of rooms, a serpentine of bands or a
cavern of pillars) whose rooms are filled with the motifs of the hand-made
records: soil beds with infotrons, loose balls above them, enemy chambers,
vaults opened by bombs or charges, port gates and striped shelves. The tier
of the record decides which motifs may appear. make_pack.py keeps a
candidate only when grid-bot wins it in the program, when it is unlike every
record before it and when the win needs enough play for its tier.
"""
import random

from board import Board, COLUMNS, ROWS

FIRST = ["Amber", "Basalt", "Cobalt", "Copper", "Crimson", "Dusty", "Ember", "Flint",
         "Frozen", "Gilded", "Granite", "Hollow", "Humming", "Iron", "Jade", "Lunar",
         "Marble", "Misty", "Neon", "Onyx", "Opal", "Quiet", "Rusty", "Silent", "Silver",
         "Slate", "Sunken", "Tangled", "Twisted", "Velvet", "Violet", "Woven"]
SECOND = ["Arcade", "Burrow", "Cellars", "Circuit", "Cloister", "Conduit", "Crossing",
          "Depot", "Furnace", "Galleries", "Grotto", "Hives", "Junction", "Ledges",
          "Locks", "Maze", "Mines", "Orchard", "Passage", "Quarry", "Relay", "Shafts",
          "Sluice", "Spindle", "Terraces", "Tunnels", "Vaults", "Warrens", "Works",
          "Yards"]


def title_for(rng, taken):
    while True:
        title = "%s %s" % (rng.choice(FIRST), rng.choice(SECOND))
        if title not in taken and len(title) <= 22:
            return title


class Room:
    def __init__(self, r0, c0, r1, c1):
        self.r0, self.c0, self.r1, self.c1 = r0, c0, r1, c1

    def centre(self):
        return (self.r0 + self.r1) // 2, (self.c0 + self.c1) // 2


def room_grid(rng):
    """Rooms in a grid, parted by walls one cell thick."""
    rows = rng.choice([2, 3, 3, 4])
    cols = rng.choice([3, 4, 4, 5])
    cuts_r = sorted(rng.sample(range(4, ROWS - 4), rows - 1)) if rows > 1 else []
    cuts_c = []
    while len(cuts_c) < cols - 1:
        c = rng.randrange(6, COLUMNS - 6)
        if all(abs(c - x) >= 8 for x in cuts_c):
            cuts_c.append(c)
    cuts_c.sort()
    while any(b - a < 4 for a, b in zip([-1] + cuts_r, cuts_r + [ROWS])):
        cuts_r = sorted(rng.sample(range(4, ROWS - 4), rows - 1))
    edges_r = [-1] + cuts_r + [ROWS]
    edges_c = [-1] + cuts_c + [COLUMNS]
    rooms = []
    for i in range(rows):
        line = []
        for j in range(cols):
            line.append(Room(edges_r[i] + 1, edges_c[j] + 1, edges_r[i + 1] - 1, edges_c[j + 1] - 1))
        rooms.append(line)
    return rooms, cuts_r, cuts_c


def doorway(b, rng, a, c, tier, vertical):
    """Opens the wall between two neighbouring rooms: soil, or a port at tier 1 on."""
    if vertical:  # rooms side by side, wall column c
        r = rng.randrange(max(a.r0, 0), a.r1 + 1)
        kind = rng.random()
        if kind < 0.25 and tier >= 1:
            b.set(r, c, rng.choice("-x"))
            b.set(r, c - 1, ".")
            b.set(r, c + 1, ".")
        else:
            b.set(r, c, ".")
    else:  # rooms above each other, wall row c
        col = rng.randrange(a.c0, a.c1 + 1)
        kind = rng.random()
        if kind < 0.25 and tier >= 1:
            b.set(c, col, rng.choice("|x"))
            b.set(c - 1, col, ".")
            b.set(c + 1, col, ".")
        else:
            b.set(c, col, ".")


def soil_bed(b, rng, room, density):
    b.rect(room.r0, room.c0, room.r1, room.c1, ".")
    cells = [(r, c) for r in range(room.r0, room.r1 + 1) for c in range(room.c0, room.c1 + 1)]
    for r, c in rng.sample(cells, max(1, int(len(cells) * density))):
        b.set(r, c, "+")


def pillars(b, rng, room):
    for _ in range(rng.randrange(1, 4)):
        h = rng.randrange(1, 3)
        w = rng.randrange(1, 4)
        r = rng.randrange(room.r0, max(room.r0 + 1, room.r1 - h + 1))
        c = rng.randrange(room.c0, max(room.c0 + 1, room.c1 - w + 1))
        b.rect(r, c, min(room.r1, r + h - 1), min(room.c1, c + w - 1), "S")


def loose_balls(b, rng, room):
    for c in range(room.c0 + rng.randrange(0, 3), room.c1 + 1, rng.randrange(3, 6)):
        r = rng.randrange(room.r0, room.r1 + 1)
        b.set(r, c, "o")


def striped_shelf(b, rng, room):
    r = rng.randrange(room.r0 + 1, room.r1 + 1)
    b.hline(r, room.c0, room.c1, ",")
    for c in range(room.c0 + 1, room.c1, 4):
        b.set(r - 1, c, "o")


def enemy_chamber(b, rng, room, enemy):
    """An empty hollow with an enemy, walled by soil so digging lets it out."""
    if room.r1 - room.r0 < 4 or room.c1 - room.c0 < 6:
        return False
    r0 = rng.randrange(room.r0 + 1, room.r1 - 2)
    c0 = rng.randrange(room.c0 + 1, room.c1 - 4)
    r1 = min(room.r1 - 1, r0 + rng.randrange(1, 3))
    c1 = min(room.c1 - 1, c0 + rng.randrange(3, 7))
    b.frame(r0 - 1, c0 - 1, r1 + 1, c1 + 1, "S")
    side = rng.randrange(4)
    if side == 0:
        b.hline(r0 - 1, c0, c1, ".")
    elif side == 1:
        b.hline(r1 + 1, c0, c1, ".")
    elif side == 2:
        b.vline(c0 - 1, r0, r1, ".")
    else:
        b.vline(c1 + 1, r0, r1, ".")
    b.rect(r0, c0, r1, c1, " ")
    b.set(r0, rng.randrange(c0, c1 + 1), enemy)
    return True


def vault(b, rng, room, opener):
    """Infotrons walled in by breakable wall, with a bomb or a charge to open it."""
    if room.r1 - room.r0 < 5 or room.c1 - room.c0 < 6:
        return False
    r0 = room.r1 - 3
    c0 = rng.randrange(room.c0, room.c1 - 5)
    b.frame(r0, c0, r0 + 3, c0 + 5, "#")
    b.rect(r0 + 1, c0 + 1, r0 + 2, c0 + 4, " ")
    b.hline(r0 + 2, c0 + 1, c0 + 4, "+")
    if opener == "b":
        b.set(room.r0, rng.randrange(room.c0, room.c1 + 1), "b")
    elif opener == "d":
        b.set(r0 - 2, c0 + 2, "o")
        b.set(r0 - 1, c0 + 2, "d")
    else:
        b.set(r0 - 1, c0 + 2, "r")
        b.set(room.r0, rng.randrange(room.c0, room.c1 + 1), "!")
    return True


MOTIFS_BY_TIER = {
    0: ["soil", "soil", "balls", "pillars"],
    1: ["soil", "balls", "pillars", "star", "orb", "shelf"],
    2: ["soil", "balls", "star", "orb", "shelf", "bomb", "drop", "remote", "pillars"],
}


def fill_room(b, rng, room, tier, vaults):
    soil_bed(b, rng, room, rng.uniform(0.03, 0.08))
    motif = rng.choice(MOTIFS_BY_TIER[tier])
    if motif in ("bomb", "drop", "remote") and vaults[0] >= 2:
        motif = "soil"
    if motif in ("bomb", "drop", "remote"):
        vaults[0] += 1
    if motif == "balls":
        loose_balls(b, rng, room)
    elif motif == "pillars":
        pillars(b, rng, room)
    elif motif == "shelf":
        striped_shelf(b, rng, room)
    elif motif in ("star", "orb"):
        enemy_chamber(b, rng, room, "*" if motif == "star" else "O")
    elif motif in ("bomb", "drop", "remote"):
        vault(b, rng, room, {"bomb": "b", "drop": "d", "remote": "r"}[motif])
    return motif


def candidate(seed, tier, title):
    """One candidate record; tier 0 plain, 1 with enemies and ports, 2 with everything."""
    rng = random.Random(seed)
    gravity = 1 if tier == 2 and rng.random() < 0.3 else 0
    b = Board(title, fill="S", gravity=gravity)
    rooms, cuts_r, cuts_c = room_grid(rng)
    flat = [room for line in rooms for room in line]
    vaults = [0]
    for room in flat:
        fill_room(b, rng, room, tier, vaults)
    # A spanning tree of doorways, then a few more for loops.
    rows, cols = len(rooms), len(rooms[0])
    joined = {(0, 0)}
    walls = []
    def add_walls(i, j):
        for di, dj in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            ni, nj = i + di, j + dj
            if 0 <= ni < rows and 0 <= nj < cols:
                walls.append(((i, j), (ni, nj)))
    add_walls(0, 0)
    while len(joined) < rows * cols:
        a, nb = walls.pop(rng.randrange(len(walls)))
        if nb in joined:
            continue
        joined.add(nb)
        open_between(b, rng, rooms, a, nb, cuts_r, cuts_c, tier)
        add_walls(*nb)
    for _ in range(rng.randrange(1, 4)):
        i, j = rng.randrange(rows), rng.randrange(cols)
        if j + 1 < cols:
            open_between(b, rng, rooms, (i, j), (i, j + 1), cuts_r, cuts_c, tier)
    start = flat[0] if rng.random() < 0.5 else rooms[0][-1]
    goal = flat[-1] if start is flat[0] else rooms[-1][0]
    place_free(b, rng, start, "@")
    place_free(b, rng, goal, "E")
    infotrons = b.count("+")
    if infotrons > 60:
        b.needed = str(rng.randrange(30, 50))
    elif infotrons > 40:
        b.needed = str(infotrons - rng.randrange(5, 15))
    return b


def open_between(b, rng, rooms, a, nb, cuts_r, cuts_c, tier):
    (i, j), (ni, nj) = sorted([a, nb])
    if i == ni:
        doorway(b, rng, rooms[i][j], cuts_c[j], tier, vertical=True)
    else:
        doorway(b, rng, rooms[i][j], cuts_r[i], tier, vertical=False)


def place_free(b, rng, room, ch):
    cells = [(r, c) for r in range(room.r0, room.r1 + 1) for c in range(room.c0, room.c1 + 1)
             if b.get(r, c) == "."]
    r, c = rng.choice(cells) if cells else room.centre()
    b.set(r, c, ch)
    if ch == "@" and r > 0 and b.get(r - 1, c) in "o+":
        b.set(r - 1, c, ".")


def similarity(a, b):
    same = sum(1 for ra, rb in zip(a.cells, b.cells) for x, y in zip(ra, rb) if x == y)
    return same / (ROWS * COLUMNS)
