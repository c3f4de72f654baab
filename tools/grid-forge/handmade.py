"""The hand-made records of the Supaplex pack, first to last.

Each function draws one record. The first ones bring in one tile each (soil
and infotrons, the exit, falling and rolling balls, pushing, the ports, gravity
and its ports, striped soil, both enemies, the bombs, the three charges and
the detonator); the later ones combine them. make_pack.py writes them into
levels/supaplex/pack.zgs ahead of the generated records.
"""
from board import Board

LEVELS = []


def level(function):
    LEVELS.append(function)
    return function


@level
def first_steps():
    b = Board("First Steps", fill=".")
    b.hline(4, 0, 51, "S")
    b.hline(9, 6, 57, "S")
    b.hline(14, 0, 51, "S")
    b.hline(18, 6, 57, "S")
    for c in (12, 26, 40):
        b.vline(c, 0, 2, "S")
        b.vline(c + 6, 6, 7, "S")
        b.vline(c, 11, 12, "S")
    for r, c in ((2, 5), (1, 18), (3, 31), (1, 45), (2, 55), (7, 3), (6, 21), (8, 35),
                 (6, 50), (12, 8), (11, 24), (13, 44), (16, 10), (17, 30), (16, 49),
                 (20, 4), (19, 20), (21, 38), (20, 50)):
        b.set(r, c, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def nine_will_do():
    b = Board("Nine Will Do", needed=9)
    for r0, c0 in ((1, 2), (1, 37), (13, 2), (13, 37)):
        b.rect(r0, c0, r0 + 7, c0 + 18, ".")
        b.rect(r0 + 3, c0 + 6, r0 + 4, c0 + 12, "S")
        for dr, dc in ((1, 2), (6, 3), (2, 15), (6, 16)):
            b.set(r0 + dr, c0 + dc, "+")
    b.rect(8, 24, 13, 33, ".")
    b.hline(4, 20, 37, ".")
    b.hline(17, 20, 37, ".")
    b.vline(28, 4, 17, ".")
    b.rect(10, 27, 11, 29, "S")
    b.set(10, 28, "E")
    b.set(4, 28, "@")
    return b


@level
def loose_stones():
    b = Board("Loose Stones", fill=".")
    b.hline(6, 0, 53, "S")
    b.hline(13, 4, 57, "S")
    for r in (1, 8, 15):
        b.every(r, 3, 55, 4, "o")
        b.every(r + 2, 5, 55, 4, "+")
    b.every(20, 2, 56, 6, "o")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def rolling_stones():
    b = Board("Rolling Stones")
    b.rect(0, 0, 20, 57, " ")
    b.hline(21, 0, 57, "S")
    b.hline(10, 0, 57, ".")
    for c in range(4, 56, 6):
        b.set(20, c, "S")
        b.set(9, c, "o")
        b.set(20, c + 3, "+") if c + 3 < 57 else None
        b.set(9, c + 3, "+") if c + 3 < 57 else None
    for c in range(7, 56, 12):
        b.text(4, c, "~o~\n...\nSSS")
    for c in range(7, 56, 12):
        b.set(4, c, "+")
        b.set(4, c + 2, "+")
    b.hline(4, 0, 3, "S")
    b.set(0, 0, "@")
    b.set(20, 57, "E")
    return b


@level
def push_aside():
    b = Board("Push Aside")
    for r, balls, pits, infotrons in (
            (2, (8, 20, 33, 47), 2, (14, 40)),
            (7, (12, 25, 40), -2, (5, 33, 52)),
            (12, (6, 18, 31, 44), 2, (12, 37)),
            (17, (10, 27, 42), -2, (5, 20, 35, 50))):
        b.hline(r, 1, 56, " ")
        for c in balls:
            b.set(r, c, "o")
            b.set(r + 1, c + pits, " ")
        for c in infotrons:
            b.set(r, c, "+")
    b.rect(3, 56, 6, 56, ".")
    b.rect(8, 1, 11, 1, ".")
    b.rect(13, 56, 16, 56, ".")
    b.set(2, 1, "@")
    b.set(17, 1, "E")
    b.rect(19, 1, 21, 56, ".")
    b.every(20, 4, 54, 7, "+")
    b.set(18, 3, ".")
    return b


@level
def one_way():
    b = Board("One Way")
    for r0, c0 in ((1, 1), (1, 20), (1, 39), (12, 1), (12, 20), (12, 39)):
        b.rect(r0, c0, r0 + 8, c0 + 17, ".")
        b.rect(r0 + 3, c0 + 5, r0 + 5, c0 + 12, "S")
        b.set(r0 + 4, c0 + 8, "+")
        b.set(r0 + 3, c0 + 8, ".")
        b.set(r0 + 1, c0 + 2, "+")
        b.set(r0 + 7, c0 + 15, "+")
    b.set(5, 19, ">")
    b.set(5, 38, ">")
    b.set(10, 47, "v")
    b.set(11, 47, ".")
    b.set(16, 38, "<")
    b.set(16, 19, "<")
    b.set(10, 9, "^")
    b.set(11, 9, ".")
    b.set(16, 28, "E")
    b.set(14, 28, "+")
    b.set(2, 2, "@")
    return b


@level
def crossings():
    b = Board("Crossings", fill=".")
    for r in (5, 11, 17):
        b.hline(r, 0, 57, "S")
    for c in (14, 29, 44):
        b.vline(c, 0, 21, "S")
    for r in (5, 11, 17):
        for c in (7, 22, 37, 51):
            b.set(r, c, "|")
    for r in (2, 8, 14, 20):
        for c in (14, 29, 44):
            b.set(r, c, "-")
    for r, c in ((5, 14), (11, 29), (17, 44), (11, 14), (5, 44)):
        b.set(r, c, "x")
    for r in (2, 8, 14, 19):
        for c in (3, 18, 33, 48):
            b.set(r, c, "+")
    b.set(0, 0, "@")
    b.set(20, 55, "E")
    return b


@level
def heavy_feet():
    b = Board("Heavy Feet", gravity=1)
    b.rect(1, 1, 20, 56, " ")
    for r, c0, c1 in ((4, 1, 12), (4, 18, 30), (4, 36, 50), (8, 6, 20), (8, 26, 40),
                      (8, 46, 56), (12, 1, 14), (12, 20, 34), (12, 40, 52), (16, 8, 22),
                      (16, 28, 44), (16, 48, 56), (20, 1, 56)):
        b.hline(r, c0, c1, ".")
        b.hline(r + 1, c0, c1, "S") if r < 20 else None
    for r, c in ((3, 5), (3, 24), (3, 42), (7, 10), (7, 33), (7, 52), (11, 4), (11, 27),
                 (11, 46), (15, 15), (15, 36), (15, 52), (19, 6), (19, 30)):
        b.set(r, c, "+")
    b.set(3, 2, "@")
    b.set(19, 55, "E")
    return b


@level
def gravity_switch():
    # Under gravity the hall on the left is crossed ledge by ledge; the only way
    # on is the gravity port in its right wall, and beyond it the player floats.
    b = Board("Gravity Switch", gravity=1)
    b.rect(0, 0, 21, 19, " ")
    b.hline(21, 0, 19, ".")
    for r, c0, c1 in ((4, 0, 12), (8, 6, 19), (12, 0, 13), (16, 5, 19)):
        b.hline(r, c0, c1, "S")
        b.every(r - 1, c0 + 2, c1 - 1, 4, "+")
    b.vline(20, 0, 21, "S")
    b.set(7, 20, "}")
    b.set(7, 19, " ")
    b.rect(0, 21, 21, 57, " ")
    # Islands of soil in the air, each carrying an infotron: reachable only
    # once nothing pulls the player down any more.
    for r, c in ((2, 25), (5, 33), (9, 27), (3, 42), (8, 48), (12, 38), (14, 24), (17, 31),
                 (16, 45), (19, 52), (11, 55)):
        b.hline(r, c, c + 2, ".")
        b.set(r - 1, c + 1, "+")
    b.set(7, 21, ".")
    b.set(0, 1, "@")
    b.set(21, 57, "E")
    b.set(21, 56, "S")
    b.set(21, 55, "S")
    return b


@level
def striped_soil():
    b = Board("Striped Soil", fill=".")
    for r in (4, 9, 14, 19):
        b.hline(r, 0, 57, ",")
        b.every(r - 1, 3 + r % 3, 55, 5, "o")
        b.every(r - 2, 5 + r % 3, 55, 10, "+")
    for c in (14, 29, 44):
        b.vline(c, 0, 21, "S")
        b.set(6, c, ".")
        b.set(16, c, ".")
        b.set(11, c, ".")
        b.set(1, c, ".")
    b.every(21, 3, 55, 6, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


def chamber(b, r0, c0, r1, c1, enemy):
    b.rect(r0, c0, r1, c1, " ")
    b.set((r0 + r1) // 2, (c0 + c1) // 2, enemy)


@level
def star_chamber():
    b = Board("Star Chamber", fill=".")
    for r0, c0 in ((2, 6), (2, 30), (12, 18), (12, 42)):
        b.frame(r0 - 1, c0 - 1, r0 + 6, c0 + 11, "S")
        chamber(b, r0, c0, r0 + 5, c0 + 10, "*")
        for dc in (1, 5, 9):
            b.set(r0 + 7, c0 + dc, "+")
            b.set(r0 - 2, c0 + dc, "+") if r0 > 2 else None
    b.every(20, 2, 56, 4, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def orb_garden():
    b = Board("Orb Garden", fill=".")
    for r in (3, 9, 15):
        b.hline(r, 4, 53, " ")
        b.hline(r - 1, 4, 53, "S")
        b.hline(r + 1, 4, 53, "S")
        b.every(r, 10, 50, 20, "O")
        b.every(r + 2, 6, 52, 6, "+")
        b.every(r - 2, 9, 52, 6, "+")
    b.hline(20, 0, 57, "S")
    b.set(20, 28, ".")
    b.every(21, 4, 54, 5, "+")
    b.set(0, 0, "@")
    b.set(21, 0, "E")
    return b


@level
def first_bomb():
    b = Board("The First Bomb", fill=".", needed=30)
    for r0, c0 in ((2, 4), (2, 22), (2, 40), (12, 13), (12, 31), (12, 47)):
        b.frame(r0, c0, r0 + 5, c0 + 8, "S")
        b.rect(r0 + 1, c0 + 1, r0 + 4, c0 + 7, " ")
        b.hline(r0 + 4, c0 + 1, c0 + 7, "+")
        b.hline(r0 + 5, c0 + 3, c0 + 5, "#")
    for r, c in ((9, 2), (9, 20), (9, 38), (19, 10), (19, 28), (19, 44)):
        b.set(r, c, "b")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def drop_charges():
    b = Board("Drop Charges")
    b.rect(0, 0, 9, 57, ".")
    for c0 in range(2, 56, 11):
        b.set(9, c0 + 3, " ")
        b.set(9, c0 + 2, "d")
        b.vline(c0 + 3, 10, 12, " ")
        b.frame(13, c0, 20, c0 + 6, "#")
        b.rect(14, c0 + 1, 15, c0 + 5, " ")
        b.rect(16, c0 + 1, 19, c0 + 5, "+")
        b.every(4, c0 + 1, c0 + 5, 2, "+")
    b.set(0, 0, "@")
    b.set(0, 57, "E")
    return b


@level
def stone_on_a_charge():
    b = Board("Stone on a Charge", fill=".")
    for c0 in range(3, 55, 9):
        b.set(5, c0 + 2, "o")
        b.set(7, c0 + 2, "d")
        b.frame(8, c0, 12, c0 + 4, "#")
        b.rect(9, c0 + 1, 11, c0 + 3, "+")
    b.hline(16, 0, 57, "S")
    b.every(16, 5, 55, 10, ".")
    b.every(19, 3, 55, 4, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def remote_control():
    b = Board("Remote Control", fill=".")
    for r0, c0 in ((1, 3), (1, 23), (1, 43), (12, 3), (12, 23), (12, 43)):
        b.frame(r0, c0, r0 + 7, c0 + 11, "S")
        b.rect(r0 + 1, c0 + 1, r0 + 6, c0 + 10, " ")
        b.hline(r0 + 6, c0 + 1, c0 + 10, "+")
        b.hline(r0 + 5, c0 + 2, c0 + 9, "+")
        b.set(r0 + 7, c0 + 5, "#")
        b.set(r0 + 8, c0 + 5, "r")
        b.set(r0 + 9, c0 + 5, ".")
    b.set(10, 0, "!")
    b.set(0, 28, "@")
    b.set(21, 57, "E")
    return b


@level
def orb_harvest():
    b = Board("Orb Harvest", fill=".", needed=30)
    b.frame(0, 44, 5, 57, "S")
    b.rect(1, 45, 4, 56, "+")
    for r0, c0 in ((3, 6), (3, 24), (13, 6), (13, 24), (13, 42)):
        b.rect(r0, c0, r0 + 2, c0 + 2, "#")
        b.set(r0 + 1, c0 + 1, "O")
        b.set(r0 + 2, c0 + 1, "r")
    b.every(10, 3, 55, 8, "+")
    b.set(20, 0, "@")
    b.set(21, 30, "!")
    b.set(8, 50, "E")
    return b


@level
def downhill():
    # Corridors that lead down the hall in turns, right and left; the infotrons
    # lie in notches of each corridor's floor, to be dropped into and left again.
    b = Board("Downhill", gravity=1)
    for i in range(5):
        r = 2 + i * 4
        b.hline(r - 1, 1, 56, " ")
        b.hline(r, 1, 56, " ")
        for c in range(6 + (i % 2) * 4, 52, 8):
            b.set(r + 1, c, "+")
        if i < 4:
            b.vline(56 if i % 2 == 0 else 1, r + 1, r + 2, " ")
    b.set(18, 57, "E")
    b.set(1, 1, "@")
    return b

@level
def port_maze():
    b = Board("Port Maze", fill=".")
    for r in range(3, 21, 4):
        b.hline(r, 0, 57, "S")
        for c in range(4 + (r % 8), 56, 9):
            b.set(r, c, "|" if (c // 9) % 2 else "x")
    for c in range(10, 56, 12):
        for r in range(0, 22):
            if b.get(r, c) == ".":
                b.set(r, c, "S")
        for r in range(1, 22, 4):
            b.set(r, c, "-" if (r // 4) % 2 else ">")
    for r in range(1, 20, 4):
        b.every(r + 1, 2, 56, 6, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def star_corridor():
    b = Board("Star Corridor", fill=".")
    b.hline(10, 0, 57, " ")
    b.hline(11, 0, 57, " ")
    b.hline(9, 0, 57, "S")
    b.hline(12, 0, 57, "S")
    for c in range(6, 56, 10):
        b.set(10, c, "*")
        b.set(9, c + 4, "v")
        b.set(12, c + 4, "v")
    # Infotrons in a zigzag above and below, so the field is crossed back and forth.
    for i, c in enumerate(range(3, 56, 5)):
        b.set((1, 7, 4, 2, 6)[i % 5], c, "+")
        b.set((20, 14, 17, 19, 15)[i % 5], c + 1, "+")
    b.vline(28, 0, 6, "S")
    b.vline(30, 15, 21, "S")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def ball_bridges():
    b = Board("Ball Bridges")
    b.rect(0, 0, 21, 57, ".")
    for r in (4, 10, 16):
        b.hline(r, 0, 57, " ")
        b.hline(r + 1, 0, 57, "S")
        for c in range(6, 56, 8):
            b.set(r + 1, c, " ")
            b.set(r + 2, c, " ")
            b.set(r, c - 2, "o")
    b.every(2, 4, 54, 5, "+")
    b.every(8, 3, 54, 5, "+")
    b.every(14, 2, 54, 5, "+")
    b.every(20, 4, 54, 5, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def infotron_rain():
    # The infotrons sit in cups in the ceiling, on a layer of soil: dig the
    # soil away and they rain into the hall, to be picked up in the bins below.
    b = Board("Infotron Rain")
    b.rect(0, 0, 21, 57, " ")
    b.rect(0, 0, 1, 57, "S")
    for c in range(2, 56, 3):
        b.set(1, c, "+")
    b.hline(2, 0, 57, ".")
    for c in range(4, 56, 6):
        b.set(12, c, "S")
        b.set(13, c - 1, "S")
        b.set(13, c + 1, "S")
    b.hline(21, 0, 57, "S")
    b.hline(20, 0, 57, ".")
    for c in range(7, 56, 7):
        b.vline(c, 17, 20, "S")
    b.set(3, 0, "@")
    b.set(19, 57, "E")
    b.set(20, 57, "S")
    return b

@level
def quarry():
    b = Board("The Quarry", fill=".", needed=40)
    for r in range(2, 21, 3):
        for c in range(1 + r % 2 * 2, 57, 4):
            b.set(r, c, "o")
            b.set(r + 1, c + 1, "+") if c + 1 < 58 else None
    b.rect(9, 20, 12, 37, "S")
    b.rect(10, 21, 11, 36, "+")
    b.set(9, 28, ".")
    b.set(0, 0, "@")
    b.set(10, 28, "E")
    b.set(10, 27, "S")
    b.set(10, 29, "S")
    return b


@level
def terraces():
    b = Board("Terraces")
    for i in range(6):
        r0 = 1 + i * 3
        c0 = 2 + i * 4
        b.rect(r0, c0, 20, 55 - i * 4, ".")
        b.hline(r0, c0, 55 - i * 4, "+") if i % 2 else b.every(r0, c0, 55 - i * 4, 3, "+")
    for c in range(4, 54, 6):
        b.set(21, c, "o")
        b.set(20, c, "+")
    b.rect(19, 25, 20, 32, "S")
    b.hline(21, 0, 3, ".")
    b.vline(0, 0, 21, ".")
    b.hline(0, 0, 3, ".")
    b.set(0, 2, "@")
    b.set(21, 0, "E")
    return b


@level
def checkerboard():
    b = Board("Checkerboard", fill=".")
    for i, r in enumerate(range(1, 20, 4)):
        for j, c in enumerate(range(1, 55, 5)):
            if (i + j) % 2 == 0:
                b.frame(r, c, r + 2, c + 3, "S")
                b.hline(r + 1, c + 1, c + 2, "+")
                b.set(r, c + 1 + (i % 2), ".")
            else:
                b.set(r, c + 1, "o")
                b.set(r + 2, c + 2, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def twin_halls():
    b = Board("Twin Halls", fill=".")
    b.vline(28, 0, 21, "S")
    b.set(3, 28, "-")
    b.set(10, 28, "x")
    b.set(17, 28, "-")
    for c0 in (4, 34):
        b.frame(5, c0, 9, c0 + 18, "S")
        b.rect(6, c0 + 1, 8, c0 + 17, " ")
        b.set(7, c0 + 9, "*")
        b.hline(9, c0 + 5, c0 + 13, ".")
        b.frame(13, c0 + 2, 16, c0 + 16, "S")
        b.rect(14, c0 + 3, 15, c0 + 15, " ")
        b.set(14, c0 + 9, "O")
        b.vline(c0 + 2, 14, 15, ".")
        b.every(3, c0 + 1, c0 + 18, 3, "+")
        b.every(11, c0, c0 + 18, 3, "+")
        b.every(19, c0 + 2, c0 + 18, 3, "+")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def deep_well():
    b = Board("Deep Well", gravity=1)
    b.rect(0, 0, 21, 57, ".")
    for c in range(5, 56, 10):
        b.vline(c, 1, 20, " ")
        b.vline(c - 1, 1, 20, "S")
        b.vline(c + 1, 1, 20, "S")
        for r in range(4, 20, 5):
            b.set(r, c - 1, ".")
            b.set(r, c + 1, ".")
            b.set(r, c, ".")
    for r in range(2, 21, 4):
        b.every(r, 2, 56, 10, "+")
        b.every(r, 8, 56, 10, "o")
        b.every(r + 1, 8, 56, 10, ".")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def demolition():
    b = Board("Demolition", fill=".", needed=36)
    for r in (4, 9, 14, 19):
        b.hline(r, 0, 57, "#")
        b.every(r, 9, 56, 16, "S")
    for r in (2, 7, 12, 17, 21):
        b.every(r, 4 + r % 3, 56, 7, "+")
    for r in (1, 6, 11, 16):
        b.set(r, 2 + r % 7, "b")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def detonation():
    b = Board("Detonation", fill=".")
    for r0, c0 in ((2, 3), (2, 32), (13, 3), (13, 32)):
        b.frame(r0, c0, r0 + 6, c0 + 22, "S")
        b.rect(r0 + 1, c0 + 1, r0 + 5, c0 + 21, " ")
        b.hline(r0 + 5, c0 + 1, c0 + 21, "+")
        b.hline(r0 + 4, c0 + 4, c0 + 18, "+")
        b.hline(r0, c0 + 9, c0 + 13, "#")
        b.set(r0 - 1, c0 + 11, "r")
    b.set(10, 28, "!")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def the_hive():
    b = Board("The Hive", fill=".")
    for r in range(2, 21, 4):
        b.hline(r, 2 + r % 3, 55 - r % 3, " ")
        b.hline(r - 1, 2 + r % 3, 55 - r % 3, "S")
        b.hline(r + 1, 2 + r % 3, 55 - r % 3, "S")
        b.every(r, 8 + r % 5, 50, 14, "O")
    for r in range(0, 22, 4):
        b.every(r, 3, 55, 7, "+")
    b.set(0, 0, "@")
    b.set(20, 57, "E")
    return b


def carve_maze(b, rng, r0, c0, rows, cols):
    """A maze of cells two apart, carved as soil from (r0, c0)."""
    seen = {(0, 0)}
    stack = [(0, 0)]
    b.set(r0, c0, ".")
    while stack:
        i, j = stack[-1]
        options = [(i + di, j + dj) for di, dj in ((0, 1), (1, 0), (0, -1), (-1, 0))
                   if 0 <= i + di < rows and 0 <= j + dj < cols and (i + di, j + dj) not in seen]
        if not options:
            stack.pop()
            continue
        ni, nj = rng.choice(options)
        b.set(r0 + i + ni, c0 + j + nj, ".")
        b.set(r0 + 2 * ni, c0 + 2 * nj, ".")
        seen.add((ni, nj))
        stack.append((ni, nj))


@level
def labyrinth():
    import random
    b = Board("Labyrinth")
    carve_maze(b, random.Random(1313), 0, 0, 11, 29)
    for r in range(0, 22, 2):
        for c in range(2, 57, 4):
            if b.get(r, c) == "." and b.get(r + 1, c) in "S=" and (r + c) % 3 == 0:
                b.set(r, c, "+")
    b.set(0, 0, "@")
    b.set(20, 56, "E")
    b.needed = str(b.count("+") - 2)
    return b


@level
def avalanche():
    b = Board("Avalanche", fill=".")
    for r in (3, 8, 13, 18):
        b.hline(r, 0, 57, ",")
        b.every(r - 1, 1, 56, 2, "o")
        b.every(r + 2, 3, 55, 6, "+")
        b.set(r, 5 + r, ".")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def switchyard():
    b = Board("Switchyard", gravity=1)
    b.rect(0, 0, 21, 57, ".")
    for c in range(8, 56, 8):
        b.vline(c, 0, 21, "S")
        b.set(4 + c % 12, c, "}")
        b.set(18 - c % 10, c, "{")
    for r in range(3, 21, 6):
        b.every(r, 2, 56, 4, "+")
    b.hline(10, 0, 57, " ")
    b.every(10, 4, 56, 8, "S")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def crossfire():
    b = Board("Crossfire", fill=".")
    b.rect(8, 0, 13, 57, " ")
    b.hline(7, 0, 57, "S")
    b.hline(14, 0, 57, "S")
    for c in range(5, 56, 9):
        b.set(10, c, "*" if c % 2 else "O")
        b.set(7, c + 4, ".")
        b.set(14, c + 4, ".")
    b.every(3, 2, 56, 5, "+")
    b.every(18, 4, 56, 5, "+")
    b.every(12, 2, 56, 9, "+")
    b.hline(13, 0, 57, ".")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def staircase():
    b = Board("Staircase")
    b.rect(0, 0, 21, 57, " ")
    for i in range(10):
        r = 2 + i * 2
        c = 2 + i * 5
        b.hline(r, c, min(57, c + 8), "S")
        b.set(r - 1, c + 1, "o")
        b.set(r - 1, c + 5, "+")
        b.set(r - 1, c + 6, ".")
    b.hline(21, 0, 57, "S")
    # The stairs lead down to a bed of soil with the last infotrons in it.
    b.rect(18, 0, 20, 44, ".")
    b.every(20, 1, 45, 4, "+")
    b.every(19, 3, 43, 8, "+")
    b.set(0, 0, "@")
    b.set(20, 57, "E")
    return b


@level
def the_sieve():
    b = Board("The Sieve")
    b.rect(0, 0, 21, 57, " ")
    b.hline(0, 0, 57, ".")
    b.every(0, 2, 56, 3, "+")
    for r in range(3, 20, 4):
        b.hline(r, 0, 57, "S")
        for c in range(2 + r % 3, 56, 6):
            b.set(r, c, ".")
            b.set(r - 1, c + 2, "+")
            b.set(r, c + 2, ".")
    b.hline(21, 0, 57, ".")
    b.set(1, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def cathedral():
    b = Board("Cathedral", fill=".")
    for c in range(4, 56, 6):
        b.vline(c, 3, 18, "S")
        b.set(2, c, "o")
        b.set(10, c, "+")
        b.set(19, c, "o")
        b.set(11, c, ".")
    b.hline(10, 0, 57, " ")
    for c in range(4, 56, 6):
        b.set(10, c, "S")
    for c in range(7, 56, 6):
        b.set(6, c, "+")
        b.set(15, c, "+")
    b.set(0, 28, "@")
    b.set(21, 28, "E")
    return b


@level
def long_way_round():
    b = Board("Long Way Round", fill=".")
    for r in (5, 11, 16):
        b.hline(r, 0, 57, "S")
    b.set(5, 56, "v")
    b.set(11, 1, "v")
    b.set(16, 56, "v")
    b.set(5, 10, "^")
    b.set(11, 30, "^")
    b.set(16, 44, "^")
    for r in (2, 8, 13, 19):
        b.every(r, 3, 55, 5, "+")
    b.set(0, 0, "@")
    b.set(21, 0, "E")
    return b


@level
def powder_keg():
    b = Board("Powder Keg", fill=".", needed=45)
    b.frame(8, 20, 14, 37, "#")
    b.rect(9, 21, 13, 36, "+")
    b.set(7, 28, "d")
    b.set(6, 28, " ")
    b.set(5, 28, "o")
    for r0, c0 in ((1, 3), (1, 42), (16, 3), (16, 42)):
        b.frame(r0, c0, r0 + 4, c0 + 12, "S")
        b.rect(r0 + 1, c0 + 1, r0 + 3, c0 + 11, " ")
        b.set(r0 + 2, c0 + 6, "*" if r0 == 1 else "O")
        b.set(r0 + 4, c0 + 3, ".")
    b.every(19, 18, 40, 3, "+")
    b.every(3, 18, 40, 3, "+")
    b.set(10, 5, "b")
    b.set(10, 50, "b")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b


@level
def dress_rehearsal():
    b = Board("Dress Rehearsal", fill=".", needed=60)
    b.hline(7, 0, 57, "S")
    b.hline(14, 0, 57, "S")
    b.set(7, 55, "v")
    b.set(14, 2, "v")
    for c in range(4, 54, 10):
        b.set(2, c, "o")
        b.set(4, c, "d")
        b.frame(5, c - 2, 6, c + 2, "#")
        b.hline(6, c - 1, c + 1, "+")
        b.frame(9, c + 2, 12, c + 6, "S")
        b.rect(10, c + 3, 11, c + 5, " ")
        b.set(10, c + 4, "*" if c % 20 == 4 else "O")
        b.set(12, c + 4, ".")
    b.every(1, 1, 56, 4, "+")
    b.every(13, 1, 56, 3, "+")
    b.every(17, 2, 56, 3, "+")
    b.every(20, 1, 56, 3, ",")
    b.every(19, 1, 56, 3, "o")
    b.every(16, 5, 56, 6, "+")
    b.set(15, 30, "r")
    b.set(15, 31, "#")
    b.set(15, 32, "+")
    b.set(18, 40, "!")
    b.set(0, 0, "@")
    b.set(21, 57, "E")
    return b
