"""Textures for the rooms of the later records of the Supaplex pack.

Each form draws one kind of place into a rectangle of a board: a cave grown
from noise and smoothed, a maze dug by a random walk, a spiral wound inwards,
bands running diagonally, shafts that things fall down, a field of vaults to
be blown open, lanes in which enemies are let loose. `tier` (0, 1, 2) says
how much danger is added. places.py cuts a board into rooms and gives each
room a texture of its own; `connect` then joins every open cell into one.
"""
import collections


WALLS = "S#="


class Area:
    """Rows r0..r1 and columns c0..c1 of the inner board, both inclusive."""

    def __init__(self, r0, c0, r1, c1):
        self.r0, self.c0, self.r1, self.c1 = r0, c0, r1, c1

    def cells(self):
        return [(r, c) for r in range(self.r0, self.r1 + 1) for c in range(self.c0, self.c1 + 1)]

    def height(self):
        return self.r1 - self.r0 + 1

    def width(self):
        return self.c1 - self.c0 + 1


def free_cells(b, area, kinds=" ."):
    return [(r, c) for r, c in area.cells() if b.get(r, c) in kinds]


def scatter(b, rng, cells, ch, count):
    cells = list(cells)
    rng.shuffle(cells)
    for r, c in cells[:count]:
        b.set(r, c, ch)
    return cells[:count]


def resting(b, cells):
    """Cells whose object would lie still: something it rests on is below."""
    return [(r, c) for r, c in cells if b.get(r + 1, c) in ".=@drb"]


# --- The forms ------------------------------------------------------------


def cave(b, rng, area, tier):
    """A cave: noise smoothed into rounded chambers, soil along the rock."""
    rock = {}
    for r, c in area.cells():
        rock[(r, c)] = rng.random() < 0.47
    for _ in range(4):
        grown = {}
        for r, c in area.cells():
            walls = sum(1 for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                        if (dr or dc) and rock.get((r + dr, c + dc), True))
            grown[(r, c)] = walls >= 5 or (walls >= 4 and rock[(r, c)])
        rock = grown
    # Some caves are hollow, others are filled with soil around pockets of air.
    filled = rng.random() < 0.4
    for (r, c), solid in rock.items():
        b.set(r, c, "S" if solid else "." if filled and rng.random() < 0.8 else " ")
    for r, c in area.cells():
        if not filled and b.get(r, c) == " " and any(b.get(r + dr, c + dc) == "S" for dr, dc in
                                      ((1, 0), (0, 1), (0, -1))) and rng.random() < 0.55:
            b.set(r, c, ".")
    connect(b, area)
    scatter(b, rng, free_cells(b, area, "."), "+", 10 + 4 * tier)
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "+", 8)
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "o", 3 + 2 * tier)
    if tier >= 1:
        hollows(b, rng, area, "O" if tier == 1 else "*O", 1 + tier)


def maze(b, rng, area, tier):
    """A maze dug by a random walk; corridors one or two cells wide."""
    pitch = rng.choice([2, 2, 3])
    wall = rng.choice("SS#") if tier >= 2 else "S"
    b.rect(area.r0, area.c0, area.r1, area.c1, wall)
    rows = (area.height() - 1) // pitch
    cols = (area.width() - 1) // pitch
    floor = rng.choice(" ..") if pitch == 2 else rng.choice(" .")

    def room(i, j):
        r = area.r0 + i * pitch
        c = area.c0 + j * pitch
        b.rect(r, c, r + pitch - 2, c + pitch - 2, floor)

    def passage(i, j, ni, nj):
        r = area.r0 + min(i, ni) * pitch
        c = area.c0 + min(j, nj) * pitch
        if i != ni:
            b.rect(r + pitch - 1, c, r + pitch - 1, c + pitch - 2, floor)
        else:
            b.rect(r, c + pitch - 1, r + pitch - 2, c + pitch - 1, floor)

    seen = {(0, 0)}
    stack = [(0, 0)]
    dead_ends = []
    room(0, 0)
    while stack:
        i, j = stack[-1]
        ways = [(i + di, j + dj) for di, dj in ((0, 1), (1, 0), (0, -1), (-1, 0))
                if 0 <= i + di < rows and 0 <= j + dj < cols and (i + di, j + dj) not in seen]
        if not ways:
            if len(stack) > 1 and all((i + di, j + dj) in seen for di, dj in
                                      ((0, 1), (1, 0), (0, -1), (-1, 0))):
                dead_ends.append((i, j))
            stack.pop()
            continue
        ni, nj = rng.choice(ways)
        seen.add((ni, nj))
        room(ni, nj)
        passage(i, j, ni, nj)
        stack.append((ni, nj))
    for _ in range(rows * cols // 12):
        i, j = rng.randrange(rows), rng.randrange(cols)
        if j + 1 < cols:
            passage(i, j, i, j + 1)
    for i, j in dead_ends[:18 + 4 * tier]:
        b.set(area.r0 + i * pitch, area.c0 + j * pitch, "+")
    if floor == " " and tier >= 1 and pitch == 3:
        spots = free_cells(b, area, " ")
        scatter(b, rng, [(r, c) for r, c in spots if r > area.r0 + 4], "*" if tier == 2 else "O", 1 + tier)
    if tier >= 1:
        ports_in(b, rng, area, 3 + 2 * tier)


def spiral(b, rng, area, tier):
    """Rings wound inwards, each opening on the side away from the last."""
    gap = rng.choice([1, 2])
    b.rect(area.r0, area.c0, area.r1, area.c1, rng.choice(" ."))
    # The spiral's outer ring is set in from the edges by its own margins.
    r0, c0 = area.r0 + rng.randrange(0, 3), area.c0 + rng.randrange(0, 6)
    r1, c1 = area.r1 - rng.randrange(0, 3), area.c1 - rng.randrange(0, 6)
    side = rng.randrange(4)
    ring = 0
    while r1 - r0 >= 2 * (gap + 1) and c1 - c0 >= 2 * (gap + 1):
        r0, c0, r1, c1 = r0 + gap, c0 + gap, r1 - gap, c1 - gap
        b.frame(r0, c0, r1, c1, "S")
        door = [(r0, (c0 + c1) // 2), ((r0 + r1) // 2, c1), (r1, (c0 + c1) // 2),
                ((r0 + r1) // 2, c0)][side]
        b.set(door[0], door[1], "." if ring % 2 == 0 or tier == 0 else rng.choice("x.+"))
        if b.get(*door) == "+":
            b.set(door[0], door[1], ".")
        side = (side + 2 + rng.choice([0, 1, 3])) % 4
        r0, c0, r1, c1 = r0 + 1, c0 + 1, r1 - 1, c1 - 1
        ring += 1
    b.rect(r0, c0, r1, c1, " ")
    b.set((r0 + r1) // 2, (c0 + c1) // 2, "+")
    corridor = free_cells(b, area, " .")
    scatter(b, rng, [cell for cell in corridor if b.get(*cell) == "."], "+", 14 + 4 * tier)
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "+", 10)
    scatter(b, rng, resting(b, free_cells(b, area, " ")), "o", 2 + 3 * tier)
    if tier >= 1 and gap == 2:
        scatter(b, rng, [cell for cell in free_cells(b, area, " ") if b.get(cell[0] + 1, cell[1]) == "S"],
                "O", tier)


def diagonals(b, rng, area, tier):
    """Bands of rock running diagonally, soil between them, balls on the slopes."""
    b.rect(area.r0, area.c0, area.r1, area.c1, ".")
    spacing = rng.choice([5, 6, 7, 8])
    slope = rng.choice([1, -1])
    steep = rng.choice([1, 2])
    for start in range(-area.height(), area.width() + area.height(), spacing):
        holes = rng.sample(range(area.height()), 2)
        for dr in range(area.height()):
            c = area.c0 + start + slope * (dr // steep)
            r = area.r0 + dr
            if not area.c0 <= c <= area.c1 or dr in holes:
                continue
            b.set(r, c, "S")
            if r + 1 <= area.r1 and b.get(r + 1, c) == ".":
                b.set(r + 1, c, " ")
            above = r - 1
            if above >= area.r0 and b.get(above, c) == "." and rng.random() < 0.25:
                b.set(above, c, "o" if rng.random() < 0.5 + 0.2 * tier else " ")
    # Every other band between the rock is hollow.
    for r, c in area.cells():
        band = (c - area.c0 - slope * ((r - area.r0) // steep) + 4 * area.height()) // spacing
        if band % 2 and b.get(r, c) == ".":
            b.set(r, c, " ")
    connect(b, area)
    scatter(b, rng, free_cells(b, area, "."), "+", 20 + 5 * tier)
    if tier >= 1:
        scatter(b, rng, free_cells(b, area, "."), ",", 20)
    if tier >= 2:
        hollows(b, rng, area, "*", 1)


def shafts(b, rng, area, tier):
    """Shafts between walls, with soil plugs; what lies on a plug falls when it is dug."""
    b.rect(area.r0, area.c0, area.r1, area.c1, "S")
    width = rng.choice([2, 3, 4])
    step = width + rng.choice([1, 1, 2])
    # Above the shafts an open gallery of its own height, or none.
    gallery = rng.choice([0, 0, 3, 5])
    if gallery:
        b.rect(area.r0, area.c0, area.r0 + gallery - 1, area.c1, " ")
        b.hline(area.r0 + gallery - 1, area.c0, area.c1, ".")
        area = Area(area.r0 + gallery, area.c0, area.r1, area.c1)
    c = area.c0 + rng.randrange(0, step)
    top = True
    while c + width - 1 <= area.c1:
        b.rect(area.r0 + 1, c, area.r1 - 1, c + width - 1, " ")
        for r in range(area.r0 + 2, area.r1 - 1, rng.choice([3, 4, 5])):
            b.hline(r, c, c + width - 1, ".")
            # A ball only at the shaft's side, so that it never stops the way down.
            b.set(r - 1, c + rng.randrange(width), "+")
            if tier >= 1 and rng.random() < 0.4:
                b.set(r - 1, c + width - 1, "o")
        b.hline(area.r1 - 1, c, c + width - 1, ".")
        b.set(area.r1 - 2, c, "+")
        link = area.r0 if top else area.r1
        b.hline(link, c, min(area.c1, c + step), ".")
        if rng.random() < 0.35:
            b.hline(link, c, min(area.c1, c + step), " ")
        top = not top
        c += step
    if tier >= 1:
        ports_in(b, rng, area, tier + 1)


def vaults(b, rng, area, tier):
    """Strong-rooms of breakable wall with infotrons in them, and what opens them."""
    # An empty hall with shelves of soil, on which loose things come to rest.
    b.rect(area.r0, area.c0, area.r1, area.c1, " ")
    spacing = rng.choice([4, 5, 6])
    for r in range(area.r0 + rng.randrange(2, spacing + 1), area.r1 + 1, spacing):
        b.hline(r, area.c0, area.c1, rng.choice(".,") if tier else ".")
        for _ in range(rng.randrange(1, 4)):
            c = rng.randrange(area.c0, area.c1 + 1)
            b.hline(r, c, min(area.c1, c + 2), " ")
    b.hline(area.r1, area.c0, area.c1, ".")
    rooms = []
    for _ in range(60):
        h, w = rng.randrange(3, 6), rng.randrange(4, 8)
        r = rng.randrange(area.r0 + 1, max(area.r0 + 2, area.r1 - h))
        c = rng.randrange(area.c0 + 1, max(area.c0 + 2, area.c1 - w))
        if r + h > area.r1 or c + w > area.c1:
            continue
        if any(not (r + h + 1 < r2 or r2 + h2 + 1 < r or c + w + 1 < c2 or c2 + w2 + 1 < c)
               for r2, c2, h2, w2 in rooms):
            continue
        rooms.append((r, c, h, w))
        if len(rooms) >= 3 + tier:
            break
    for r, c, h, w in rooms:
        b.frame(r, c, r + h, c + w, "#")
        b.rect(r + 1, c + 1, r + h - 1, c + w - 1, rng.choice(" ."))
        b.hline(r + h - 1, c + 1, c + w - 1, "+")
        opener = rng.choice("bbd" if tier < 2 else "bdr")
        if opener == "d" and r >= area.r0 + 2:
            b.set(r - 1, c + w // 2, "d")
            b.set(r - 2, c + w // 2, "o")
        elif opener == "r":
            b.set(r - 1, c + w // 2, "r")
        else:
            spots = free_cells(b, area, ".")
            scatter(b, rng, spots, "b", 1)
    if "r" in "".join("".join(row) for row in b.cells):
        scatter(b, rng, free_cells(b, area, "."), "!", 1)
    scatter(b, rng, free_cells(b, area, "."), "+", 8 + 3 * tier)
    if tier >= 1:
        hollows(b, rng, area, "O", 1)


def race(b, rng, area, tier):
    """Lanes with enemies penned in empty stretches along them: get past them."""
    b.rect(area.r0, area.c0, area.r1, area.c1, rng.choice("SS.#") if tier else "S")
    high = rng.choice([2, 2, 3])
    period = high + rng.choice([2, 3])
    lanes = list(range(area.r0 + rng.randrange(1, 3), area.r1 - high + 1, period))
    floor = rng.choice(". ,") if tier else rng.choice(". ")
    for i, r in enumerate(lanes):
        b.rect(r, area.c0, r + high - 1, area.c1, ".")
        if floor != ".":
            b.hline(r + high - 1, area.c0, area.c1, floor if floor == "," else ".")
            b.rect(r, area.c0, r + high - 2, area.c1, " " if floor == " " else ".")
        b.every(r + high - 1, area.c0 + 2 + i % 3, area.c1, rng.choice([3, 4, 5]), "+")
        for _ in range(1 + tier // 2):
            c = rng.randrange(area.c0 + 6, max(area.c0 + 7, area.c1 - 8))
            w = rng.randrange(4, 9)
            b.rect(r - 1, c, r + high - 1, min(area.c1 - 1, c + w), " ")
            b.set(r - 1, c + w // 2, "*" if tier >= 2 and rng.random() < 0.5 else "O")
    for i in range(len(lanes) - 1):
        c = area.c1 if i % 2 == 0 else area.c0
        b.vline(c, lanes[i] + high, lanes[i + 1] - 1, ".")
        if tier >= 1 and rng.random() < 0.5:
            extra = rng.randrange(area.c0 + 3, area.c1 - 3)
            b.vline(extra, lanes[i] + high, lanes[i + 1] - 1, ".")
            b.set(lanes[i] + high, extra, "|")


# --- Helpers the forms share -----------------------------------------------


def hollows(b, rng, area, enemies, count):
    """Empty pockets in rock or soil with an enemy in each, away from the left edge."""
    for _ in range(count):
        for _ in range(20):
            r = rng.randrange(area.r0 + 1, area.r1)
            c = rng.randrange(area.c0 + 8, max(area.c0 + 9, area.c1 - 3))
            if c + 2 > area.c1:
                continue
            if all(b.get(r, c + dc) in "S. " for dc in range(3)):
                b.hline(r, c, c + 2, " ")
                b.set(r, c + 1, rng.choice(enemies))
                break


def ports_in(b, rng, area, count):
    """Turns single cells of wall between two open cells into ports that cross them."""
    spots = []
    for r, c in area.cells():
        if b.get(r, c) not in "S#":
            continue
        if b.get(r, c - 1) in " ." and b.get(r, c + 1) in " ." and r > 0:
            spots.append((r, c, "-"))
        elif b.get(r - 1, c) in " ." and b.get(r + 1, c) in " .":
            spots.append((r, c, "|"))
    rng.shuffle(spots)
    for r, c, ch in spots[:count]:
        b.set(r, c, rng.choice([ch, "x"]))


def passable(ch):
    return ch not in WALLS


def connect(b, area):
    """Digs soil tunnels through rock until every open cell of the area is one region."""
    def region(start):
        seen = {start}
        queue = collections.deque([start])
        while queue:
            r, c = queue.popleft()
            for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
                if (nr, nc) not in seen and area.r0 <= nr <= area.r1 and area.c0 <= nc <= area.c1 \
                        and passable(b.get(nr, nc)):
                    seen.add((nr, nc))
                    queue.append((nr, nc))
        return seen

    open_cells = [cell for cell in area.cells() if passable(b.get(*cell))]
    if not open_cells:
        b.set(area.r0, area.c0, ".")
        open_cells = [(area.r0, area.c0)]
    joined = region(open_cells[0])
    while True:
        rest = [cell for cell in open_cells if cell not in joined and passable(b.get(*cell))]
        if not rest:
            return
        # Breadth first from the joined region through rock to the nearest open cell.
        back = {cell: None for cell in joined}
        queue = collections.deque(joined)
        found = None
        while queue and found is None:
            r, c = queue.popleft()
            for nr, nc in ((r + 1, c), (r - 1, c), (r, c + 1), (r, c - 1)):
                if (nr, nc) in back or not (area.r0 <= nr <= area.r1 and area.c0 <= nc <= area.c1):
                    continue
                back[(nr, nc)] = (r, c)
                if passable(b.get(nr, nc)):
                    found = (nr, nc)
                    break
                queue.append((nr, nc))
        cell = back[found]
        while cell not in joined:
            b.set(cell[0], cell[1], ".")
            cell = back[cell]
        joined |= region(found)
