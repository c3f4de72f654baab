#!/usr/bin/env python3
"""The Supaplex pack maker's own checks: the look likeness takes one texture
spread over two boards as one picture and tells textures apart, the drawn
records never start the player beside an enemy, and the title rule finds a
crowded word."""
import itertools
import pathlib
import random
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "grid-forge"))

import forms  # noqa: E402
import likeness  # noqa: E402
import places  # noqa: E402
import titles  # noqa: E402
from board import Board, COLUMNS, ROWS  # noqa: E402

REPEATED = ("shafts", "vaults", "race")
APART = ("shafts", "vaults", "race", "spiral", "diagonals", "cave", "maze")


def whole_board(form, seed):
    b = Board("Test", fill="S")
    getattr(forms, form)(b, random.Random(seed), forms.Area(0, 0, ROWS - 1, COLUMNS - 1), 0)
    return likeness.look(b.cells)


class LookTest(unittest.TestCase):
    def test_one_texture_twice_looks_alike(self):
        for form in REPEATED:
            for a, b in itertools.combinations(range(4), 2):
                with self.subTest(form=form, seeds=(a, b)):
                    self.assertGreaterEqual(likeness.look_likeness(
                        whole_board(form, a), whole_board(form, b)), likeness.LOOK_LIMIT)

    def test_textures_look_apart(self):
        for x, y in itertools.combinations(APART, 2):
            with self.subTest(pair=(x, y)):
                self.assertLess(likeness.look_likeness(whole_board(x, 1), whole_board(y, 1)),
                                likeness.LOOK_LIMIT)

    def test_groups_join_alike_records_only(self):
        looks = [whole_board("shafts", 0), whole_board("shafts", 1), whole_board("cave", 1),
                 whole_board("shafts", 2)]
        self.assertEqual(likeness.groups(looks, likeness.LOOK_LIMIT), [[1, 2, 4], [3]])


class RecordTest(unittest.TestCase):
    def test_no_enemy_beside_the_start(self):
        for seed, tier in itertools.product(range(40), range(3)):
            b = places.record(seed, tier)
            start = next((r, c) for r in range(ROWS) for c in range(COLUMNS) if b.get(r, c) == "@")
            with self.subTest(seed=seed, tier=tier):
                self.assertFalse(places.enemy_near(b, start, 2))


class TitleTest(unittest.TestCase):
    def test_crowded_words(self):
        cases = [
            (["Orb Garden", "Orb Harvest", "The Hive"], []),
            (["Orb Garden", "Orb Harvest", "Orb Nest"], ["orb"]),
            (["The First Bomb", "The Last Circuit", "The Quarry"], []),
        ]
        for names, crowded in cases:
            with self.subTest(names=names):
                self.assertEqual(titles.words_over(names), crowded)


if __name__ == "__main__":
    unittest.main()
