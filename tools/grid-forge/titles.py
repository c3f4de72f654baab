"""Titles for the drawn records of the Supaplex pack, and the rule they keep.

A title is an adjective and a noun; the noun names the record's largest room
(a cave is a Grotto or a Den, a spiral a Whorl or a Helix), so a player who
remembers the title remembers the place. No word but the small ones stands
in more than two titles of the whole pack, the hand-made ones included;
`words_over(titles)` lists the words that break that.
"""
import collections
import re

SMALL = {"a", "an", "and", "at", "by", "for", "in", "of", "on", "the", "to", "will", "do"}
MOST = 2

NOUNS = {
    "cave": ["Grotto", "Cavern", "Den", "Burrow", "Lair", "Crypt", "Sinkhole", "Cellar", "Geode",
             "Hollow", "Catacomb", "Dugout"],
    "maze": ["Warren", "Tangle", "Knot", "Mesh", "Weave", "Thicket", "Riddle", "Meander",
             "Puzzle", "Lattice", "Briar", "Kinks"],
    "spiral": ["Coil", "Whorl", "Snail", "Vortex", "Helix", "Eddy", "Swirl", "Scroll", "Shell",
               "Curl", "Nautilus", "Spring"],
    "diagonals": ["Slant", "Ramp", "Slide", "Scree", "Bevel", "Incline", "Rake", "Zigzag",
                  "Chevron", "Lean", "Tilt", "Skew"],
    "shafts": ["Chute", "Pit", "Funnel", "Flue", "Borehole", "Mineshaft", "Cistern", "Gully",
               "Sluice", "Drain", "Chimney", "Well"],
    "vaults": ["Strongroom", "Safe", "Coffer", "Locker", "Bunker", "Treasury", "Casket",
               "Armoury", "Keep", "Till", "Hoard", "Reliquary"],
    "race": ["Gauntlet", "Sprint", "Dash", "Relay", "Escape", "Pursuit", "Alley", "Runway",
             "Getaway", "Chase", "Lanes", "Track"],
    "field": ["Meadow", "Acre", "Orchard", "Paddock", "Pasture", "Clearing", "Allotment",
              "Plot", "Heath", "Moor", "Fallow", "Furrows"],
    "pillars": ["Atrium", "Foyer", "Gallery", "Nave", "Forum", "Arcade", "Colonnade", "Portico",
                "Loggia", "Rotunda", "Cloister", "Temple"],
}
ADJECTIVES = [
    "Amber", "Basalt", "Cobalt", "Copper", "Crimson", "Dusty", "Ember", "Flint", "Frozen",
    "Gilded", "Granite", "Humming", "Iron", "Jade", "Lunar", "Marble", "Misty", "Neon", "Onyx",
    "Opal", "Quiet", "Rusty", "Silent", "Silver", "Slate", "Sunken", "Velvet", "Violet", "Woven",
    "Ashen", "Bronze", "Coral", "Pale", "Azure", "Brittle", "Cinder", "Drowsy", "Electric",
    "Feral", "Glassy", "Hidden", "Icy", "Jagged", "Leaden", "Molten", "Narrow", "Olive", "Prism",
    "Quartz", "Restless", "Saffron", "Umber", "Wandering", "Xenon", "Yellow", "Zinc", "Bitter",
    "Crooked", "Dim", "Echoing", "Faded", "Gloomy", "Hazel", "Indigo", "Mossy", "Noisy", "Ochre",
    "Pewter", "Russet", "Scarlet", "Teal", "Vivid", "Windy", "Ancient", "Brass", "Chalk",
    "Dappled", "Emerald", "Foggy", "Golden", "Hushed",
]


def words(title):
    return [w.lower() for w in re.findall(r"[A-Za-z']+", title) if w.lower() not in SMALL]


def counts(titles):
    return collections.Counter(w for title in titles for w in set(words(title)))


def words_over(titles):
    """The words (small ones aside) found in more than MOST titles."""
    return sorted(w for w, n in counts(titles).items() if n > MOST)


def title_for(rng, kind, taken):
    """A title for a record whose largest room is of `kind`, each word new to `taken`
    when one is left, else used once before."""
    used = counts(taken)
    for allowed in (0, 1):
        nouns = [n for n in NOUNS[kind] if used[n.lower()] <= allowed]
        adjectives = [a for a in ADJECTIVES if used[a.lower()] <= allowed]
        if nouns and adjectives:
            return "%s %s" % (rng.choice(adjectives), rng.choice(nouns))
    raise ValueError("no title left for a %s" % kind)
