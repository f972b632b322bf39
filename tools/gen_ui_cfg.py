#!/usr/bin/env python3
"""Writes assets/UI/ui_cfg.json, the configuration the screens dress the play with.

Usage: tools/gen_ui_cfg.py [assets folder]   (default: the repository's assets/)
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cli  # noqa: E402
import content_kinds as K  # noqa: E402

SKILL = "UI/UI/qam_skill/"
FONT = "UI/UI/font/"
GOAL = "UI/UI/qam_goal/"

# Skill numbers are positions in "skillitems": 0 bomb, 1 fireball, 2 rainbow (in play),
# 3 two extra furballs, 4 five extra shots, 5 double score (before a level).
SKILLS = [("bomb", 60), ("fire", 80), ("rainbow", 100), ("furball", 50), ("add5", 70), ("double", 90)]
PACKS = [(1, 1.0), (3, 2.6), (9, 6.5)]  # quantity, price factor

# Atlas fonts: picture, glyph width, glyph height. Glyphs are "0123456789:".
FONTS = {
    "score_small": (FONT + "font-score-small.png", 24, 34),
    "score_big": (FONT + "font-score-big.png", 36, 50),
    "shots": (FONT + "font-shots.png", 30, 42),
    "combo1": (FONT + "font-combo-1.png", 40, 56),
    "combo2": (FONT + "font-combo-2.png", 48, 64),
}

TUTORIALS = {
    1: [("guid_pic_aim", "Drag to aim, let go to shoot. Three alike pop!"),
        ("guid_pic_tile", "Free every star tile to win the level."),
        ("guid_finger", "")],
    2: [("guid_pic_colour", "Pop the number of red bubbles shown at the top.")],
    3: [("guid_pic_cat", "Cut the cats loose and they are saved.")],
    4: [("guid_pic_air", "Air bubbles burst when a shot touches them.")],
    5: [("guid_pic_rock", "Rocks crumble when a bubble beside them pops.")],
    6: [("guid_pic_lightning", "Touch a lightning bubble to clear its whole row.")],
    7: [("guid_pic_cloud", "Clouds hide bubbles; pop a neighbour to blow them away.")],
    8: [("guid_pic_gem", "Hit a gem with its own colour to break it."),
        ("guid_pic_gem2", "Any other colour repaints the gem.")],
    9: [("guid_pic_hole", "Black holes swallow three shots before they burst.")],
}

GOAL_KEYS = [K.TILE_KEY, "cat", K.GEM_GOAL_KEY] + [p[0] for p in K.PLAIN]


def goal_armature(key):
    if key == K.TILE_KEY:
        return K.TILE_ARMATURE
    if key == K.GEM_GOAL_KEY:
        return K.GEM_GOAL_ARMATURE
    if key == "cat":
        return "qam_cat"
    return K.plain_by_key(key)[2]


def score_labels(bounds, font):
    pic, w, h = FONTS[font]
    colours = [(255, 255, 255), (255, 236, 120), (255, 176, 64), (255, 110, 90)]
    out = []
    for i, bound in enumerate(bounds):
        r, g, b = colours[min(i, len(colours) - 1)]
        s = 0.8 + 0.15 * i
        out.append({"socre": bound, "setcolor": i > 0, "colorr": r, "colorg": g, "colorb": b,
                    "displaytime": 1.0 + 0.2 * i, "ydistance": 60.0 + 20 * i, "scalx": s, "scaly": s,
                    "atlaspng": pic, "width": w, "height": h})
    return out


def config():
    skillitems = []
    for n, (name, price) in enumerate(SKILLS):
        params = []
        for qty, factor in PACKS:
            cost = int(round(price * factor / 10.0)) * 10
            params.append({"beishustr": "x%d" % qty, "beishunumber": qty, "goldstr": str(cost), "goldnumber": cost,
                           "picpath": SKILL + "skill_%s.png" % name, "scal": 0.8 + 0.1 * qty ** 0.5})
        skillitems.append({"param": params, "skillth": n})
    goalmaps = []
    for key in GOAL_KEYS:
        arm = goal_armature(key)
        goalmaps.append({"key": key, "name": arm, "picpath": GOAL + "goal_%s.png" % key, "scal": 1.0,
                         "armscal": 0.6, "delay": 0.3, "static": arm + "_Static", "fly": arm + "_Fly",
                         "collect": arm + "_Collect", "remove": arm + "_Remove", "armpath": K.armature_file(arm)})
    return {
        "debug": False,
        "rated": 10,
        "noRate": 5,
        "RateloseTime": 10,
        "initgold": 300,
        "levelCount": K.LEVEL_COUNT,
        "initskill": [{"skillth": n, "num": 2 if n < 3 else 1} for n in range(len(SKILLS))],
        "guid_param": [{"picarray": [{"picname": pic, "fontsize": 30, "noticestr": text} for pic, text in pages],
                        "level": level} for level, pages in sorted(TUTORIALS.items())],
        "skillitems": skillitems,
        "selectedskill": {"first": 3, "second": 4, "three": 5, "fscal": 1.0, "sscal": 1.0, "tscal": 1.0},
        "mainskill": {"first": 0, "second": 1, "three": 2, "fscal": 0.9, "sscal": 0.9, "tscal": 0.9},
        "goalmaps": goalmaps,
        "mainadd5": {"goldnumber": 90, "addbubblenum": 5},
        "scrollviewbg": [{"page": p, "bgpath": "UI/UI/qam_bg/bg_level.jpg"}
                         for p in range(1, (K.LEVEL_COUNT + 9) // 10 + 1)],
        "scrollmenupic": [{"starnumber": s, "picpath": "UI/UI/qam_level/level_unlock.png"} for s in range(4)],
        "scoreparam": score_labels([10, 30, 60, 1000000], "score_small"),
        "bigscoreparam": score_labels([300, 600, 1000, 1000000], "score_big"),
        "encourage": [{"colorr": r, "colorg": g, "colorb": b, "displaytime": 1.2, "ydistance": 80.0, "num": n,
                       "str": s, "size": 48, "scalx": 1.0, "scaly": 1.0, "fonttype": "Arial"}
                      for n, s, (r, g, b) in ((3, "Good!", (120, 220, 255)), (5, "Great!", (140, 255, 140)),
                                              (8, "Excellent!", (255, 220, 90)), (12, "Amazing!", (255, 120, 200)))],
        "lavebubbleparam": {"atlaspng": FONTS["shots"][0], "width": FONTS["shots"][1], "height": FONTS["shots"][2],
                            "scal": 1.0},
        "lavebubblecolor": [{"num": 4, "colorr": 255, "colorg": 90, "colorb": 90, "scalx": 1.2, "scaly": 1.2},
                            {"num": 8, "colorr": 255, "colorg": 180, "colorb": 70, "scalx": 1.1, "scaly": 1.1},
                            {"num": 1000000, "colorr": 255, "colorg": 255, "colorb": 255, "scalx": 1.0,
                             "scaly": 1.0}],
        "buy_notice": [{"skillth": n, "fontsize": 26, "noticestr": text} for n, text in enumerate([
            "The bomb pops every bubble around the spot it lands.",
            "The fireball burns through every bubble it touches.",
            "The rainbow pops every bubble of the colour it hits.",
            "Two extra furballs wait above the buckets.",
            "Start the level with five more shots.",
            "Every point of the level counts twice."])],
        "selected_notice": [{"leveltype": t, "fontsize": 28, "noticestr": text} for t, text in (
            (0, "Free all the star tiles!"), (1, "Pop the bubbles shown!"), (2, "Break the gems!"))],
        "mainlvparam": {"fontsize": 34, "colorr": 255, "colorg": 255, "colorb": 255, "fonttype": "Arial"},
        "ComboFont": [{"th": th, "width": FONTS[f][1], "heigh": FONTS[f][2], "picpath": FONTS[f][0]}
                      for th, f in ((1, "combo1"), (2, "combo2"))],
        "ComboFontParam": [{"num": n, "armname": "qam_combo", "exchangebone": "number", "scalx": 1.0, "scaly": 1.0,
                            "addstr": "", "th": 1 if n < 5 else 2, "displayname": "qam_combo_Show",
                            "persetx": 0.5, "persety": 0.62} for n in (2, 3, 5, 8, 12)],
        "ComboArm": [{"th": 1, "armpath": K.armature_file("qam_combo")},
                     {"th": 2, "armpath": K.armature_file("qam_comboFX_pop")}],
        "ComboArmParam": [{"num": 3, "current": False, "armname": "qam_comboFX_pop", "displayname": "qam_comboFX_pop_Show",
                           "persetx": 0.5, "persety": 0.62},
                          {"num": 5, "current": True, "armname": "qam_comboFX_pop", "displayname": "qam_comboFX_pop_Big",
                           "persetx": 0.5, "persety": 0.62}],
    }


def main(out):
    d = os.path.join(out, "UI")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "ui_cfg.json"), "w", newline="\n") as f:
        json.dump(config(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
