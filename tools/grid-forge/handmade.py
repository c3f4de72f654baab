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
    b.every(3, 2, 56, 9, "+")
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
    b = Board("Gravity Switch", gravity=1)
    b.rect(1, 1, 20, 56, " ")
    b.hline(20, 1, 56, "S")
    for c in range(6, 56, 7):
        b.vline(c, 1, 15, "S")
        b.set(17, c, "S")
    for c in range(2, 56, 7):
        b.set(19, c + 1, "+")
        b.set(18, c + 1, "S") if False else None
    b.hline(19, 1, 56, ".")
    for c in range(2, 56, 7):
        b.set(18, c + 1, "+")
    b.set(8, 6, "}")
    b.set(8, 5, ".")
    b.rect(2, 1, 2, 5, ".")
    for c in range(9, 56, 7):
        b.set(c // 7, c, "+")
    b.set(1, 2, "@")
    b.set(19, 56, "E")
    b.set(18, 56, "+")
    return b
