"""The game's kinds, shared by the table, level, configuration and picture generators."""

# Plain bubbles: key, colour number, armature name, English name, RGB, symbol drawn on the bubble.
# Colour numbers run 1..6 because the gem armatures are numbered files 1..6 filled with them.
PLAIN = [
    ("hong", 1, "qam_hong", "red", (236, 72, 86), "heart"),
    ("huang", 2, "qam_huang", "yellow", (250, 200, 50), "star"),
    ("lan", 3, "qam_lan", "blue", (64, 140, 240), "drop"),
    ("lv", 4, "qam_lv", "green", (70, 196, 98), "leaf"),
    ("zi", 5, "qam_zi", "purple", (160, 92, 220), "moon"),
    ("cheng", 6, "qam_cheng", "orange", (250, 140, 48), "square"),
]

# Special kinds on the board: key, armature name, body kind, kind code, English name.
SPECIAL = [
    ("kongqi", "qam_kongqi", "0", 1, "air"),
    ("shandian", "qam_shandian", "0", 2, "lightning"),
    ("shitou", "qam_shitou", "0", 3, "rock"),
    ("heidong", "heidong", "0", 4, "black hole"),
    ("cat", "qam_cat", "0", 5, "cat"),
]

GEM_KEY = "baoshi"           # placed gem: centre cell I = 0, six bodiless parts I = 1..6
GEM_ARMATURE = "qam_zuanshi%d"
GEM_GOAL_KEY = "zuanshi"     # goal key of gem levels: its armature is the goal picture's
GEM_GOAL_ARMATURE = "qam_zuanshi"
CLOUD_KEY = "yunduo"         # top piece laid over a bubble ("F")
CLOUD_ARMATURE = "qam_yunduo"
TILE_KEY = "star"            # bottom piece under a cell ("tile")
TILE_ARMATURE = "qam_star"

LEVEL_COUNT = 120


def armature_file(name):
    return "Centro/%s/%s.ExportJson" % (name, name)


def plain_by_key(key):
    for p in PLAIN:
        if p[0] == key:
            return p
    return None
