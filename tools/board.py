"""Board geometry shared by the level generator and the level checker."""

ROWS = 200


def row_width(row):
    """Even rows hold 11 cells, odd rows 10 (shifted half a cell right)."""
    return 11 if row % 2 == 0 else 10


def is_valid(row, col):
    return 0 <= row < ROWS and 0 <= col < row_width(row)


def neighbours(row, col):
    """The six cells around a cell that lie on the board."""
    if row % 2 == 0:
        cand = [(row - 1, col - 1), (row - 1, col), (row, col - 1), (row, col + 1), (row + 1, col - 1),
                (row + 1, col)]
    else:
        cand = [(row - 1, col), (row - 1, col + 1), (row, col - 1), (row, col + 1), (row + 1, col),
                (row + 1, col + 1)]
    return [(r, c) for r, c in cand if is_valid(r, c)]
