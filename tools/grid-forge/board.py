"""A grid board being drawn: 22 rows of 58 cells inside the border.

Coordinates are (row, column) of the inner area, row 0 at the top; the
border of BorderWall around it is added when the board is written. The tile
characters are those of levels/README.md.
"""

ROWS = 22
COLUMNS = 58
PORTS = "><v^}V{A|-x"


class Board:
    def __init__(self, title, fill="S", gravity=0, needed="all"):
        self.title = title
        self.gravity = gravity
        self.needed = needed
        self.cells = [[fill] * COLUMNS for _ in range(ROWS)]

    def inside(self, r, c):
        return 0 <= r < ROWS and 0 <= c < COLUMNS

    def set(self, r, c, ch):
        if not self.inside(r, c):
            raise ValueError("%s: cell %d,%d is off the board" % (self.title, r, c))
        self.cells[r][c] = ch

    def get(self, r, c):
        return self.cells[r][c] if self.inside(r, c) else "="

    def rect(self, r0, c0, r1, c1, ch):
        """Fills rows r0..r1 and columns c0..c1, both inclusive."""
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                self.set(r, c, ch)

    def hline(self, r, c0, c1, ch):
        self.rect(r, c0, r, c1, ch)

    def vline(self, c, r0, r1, ch):
        self.rect(r0, c, r1, c, ch)

    def frame(self, r0, c0, r1, c1, ch):
        self.hline(r0, c0, c1, ch)
        self.hline(r1, c0, c1, ch)
        self.vline(c0, r0, r1, ch)
        self.vline(c1, r0, r1, ch)

    def text(self, r, c, block):
        """Places a block of lines; a '~' leaves the cell under it as it is."""
        for dr, line in enumerate(block.strip("\n").split("\n")):
            for dc, ch in enumerate(line):
                if ch != "~":
                    self.set(r + dr, c + dc, ch)

    def every(self, r, c0, c1, step, ch):
        for c in range(c0, c1 + 1, step):
            self.set(r, c, ch)

    def count(self, ch):
        return sum(row.count(ch) for row in self.cells)

    def ports(self):
        """The number of port tiles, which the status line shows as the ports value."""
        return sum(self.count(ch) for ch in PORTS)

    def source(self):
        settings = ['level "%s"' % self.title, "gravity=%d" % self.gravity,
                    "ports=%d" % self.ports(), "needed=%s" % self.needed]
        lines = [" ".join(settings), "=" * (COLUMNS + 2)]
        lines += ["=" + "".join(row) + "=" for row in self.cells]
        lines += ["=" * (COLUMNS + 2), "end", ""]
        return "\n".join(lines)

    def check(self):
        players = self.count("@")
        if players != 1:
            raise ValueError("%s: %d players" % (self.title, players))
        if self.count("E") < 1:
            raise ValueError("%s: no exit" % self.title)
        if len(self.title) > 22:
            raise ValueError("%s: title longer than 22 characters" % self.title)
