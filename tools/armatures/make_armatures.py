#!/usr/bin/env python3
"""Writes every armature file of the game, with the effect pictures beside each file.

Usage: tools/armatures/make_armatures.py [assets folder]   (default: the repository's assets/)

The bubble, top-piece and bottom-piece armatures follow the kind tables in qam_CSV/ and the goal
animations follow the "goalmaps" of UI/ui_cfg.json, as those files stand; the board pieces draw with
the pictures tools/make_assets puts beside them (Centro/<armature>/<armature>.png), so run that
first. Everything else is fixed here. Same inputs give the same files, byte for byte.
"""
import csv
import json
import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # the generator leaves nothing but assets behind
HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # a run leaves nothing behind in tools/
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))
import armature_json as A  # noqa: E402
import cli  # noqa: E402
import content_kinds as K  # noqa: E402
import fx_pictures as P  # noqa: E402
import raster as R  # noqa: E402
from armature_json import key  # noqa: E402

OUT = None
_drawn = {}

# The goal-flight trigger raised by every board piece's pop (the board listens for it), and the
# end of a collected goal item (the HUD removes the item on it).
POP_EVENT = "fly"
COLLECT_EVENT = "end"

SPARK_ANGLES = [math.radians(30 + 60 * i) for i in range(6)]


# --- pictures ----------------------------------------------------------------------------------

def picture(folder, name, draw, *args):
    """Writes the picture `name` into the armature folder once and gives the name the file uses."""
    path = os.path.join(OUT, folder, name)
    if path not in _drawn:
        cache_key = (draw.__name__,) + tuple(args)
        canvas = _drawn.get(cache_key)
        if canvas is None:
            canvas = draw(*args)
            _drawn[cache_key] = canvas
        os.makedirs(os.path.dirname(path), exist_ok=True)
        R.write_png(path, canvas)
        _drawn[path] = True
    return name


def existing_picture(folder, name):
    if not os.path.isfile(os.path.join(OUT, folder, name)):
        sys.exit("make_armatures: %s/%s is missing; run tools/make_assets first" % (folder, name))
    return name


def colour_of(armature):
    for _key, n, arm, _name, colour, _sym in K.PLAIN:
        if armature in (arm, K.GEM_ARMATURE % n, "qam_maoqiu_" + _key):
            return R.rgb(*colour)
    return P.WHITE


# --- the bubble rig ----------------------------------------------------------------------------

class Rig:
    """A piece of the board: a body picture with a glow beneath, a ring and six sparks above."""

    def __init__(self, name, folder, body, colour=P.WHITE, size=1.0, sparks="spark"):
        self.a = A.Armature(name)
        self.name = name
        self.f = size
        a = self.a
        a.bone("root")
        a.bone("glow", "root", picture(folder, "glow.png", P.glow, P.WHITE, 64), z=-1, opacity=0, scale=1.3 * size)
        a.bone("body", "root", body)
        tint = "ring.png" if colour == P.WHITE else "ring_c.png"
        a.bone("ring", "root", picture(folder, tint, P.ring, colour, 64), z=1, opacity=0)
        if sparks == "chip":
            spark_pic = picture(folder, "chip.png", P.chip, colour)
        else:
            spark_pic = picture(folder, "spark.png", P.spark, P.WHITE)
        self.sparks = []
        for i in range(6):
            self.sparks.append(a.bone("spark%d" % i, "root", spark_pic, z=2, opacity=0))

    def anim(self, suffix, frames, tracks, loop=False, events=()):
        self.a.animation("%s_%s" % (self.name, suffix), frames, tracks, loop, events)

    # Resting: a slow breath, the body a little wider then a little taller; a spin turns at an even pace.
    def static(self, depth=0.03, frames=120, bob=0.0, spin=0.0, glow=0, sway=0.0):
        ease = None if spin else "sineInOut"
        body = [key(0, ease, rotation=-sway),
                key(frames // 2, ease, scaleX=1 + depth, scaleY=1 - depth, y=bob, rotation=spin / 2 + sway),
                key(frames, rotation=spin - sway)]
        tracks = {"body": body}
        if glow:
            tracks["glow"] = [key(0, "sineInOut", opacity=0), key(frames // 2, "sineInOut", opacity=glow),
                              key(frames, opacity=0)]
        self.anim("Static", frames, tracks, loop=True)

    # Ready at the launcher: a gentle hop and a shine beneath.
    def round(self):
        self.anim("Round", 60, {
            "body": [key(0, "sineOut"), key(20, "sineIn", y=3, scaleX=0.97, scaleY=1.04),
                     key(40, "quadOut", scaleX=1.05, scaleY=0.95), key(60)],
            "glow": [key(0, "sineInOut", opacity=40), key(30, "sineInOut", opacity=120), key(60, opacity=40)],
        }, loop=True)

    # Shot: stretched along the flight, then a squash and a settle where it lands.
    def moving(self, loop=False):
        if loop:
            self.anim("Moving", 12, {
                "body": [key(0, "sineInOut", scaleX=0.92, scaleY=1.08), key(6, "sineInOut", scaleX=1.04, scaleY=0.96),
                         key(12, scaleX=0.92, scaleY=1.08)],
                "glow": [key(0, opacity=160), key(6, opacity=90), key(12, opacity=160)],
            }, loop=True)
            return
        self.anim("Moving", 40, {
            "body": [key(0, "sineOut", scaleX=0.9, scaleY=1.1), key(22, "quadOut", scaleX=0.92, scaleY=1.08),
                     key(27, "sineInOut", scaleX=1.14, scaleY=0.86), key(33, "sineInOut", scaleX=0.97, scaleY=1.03),
                     key(40)],
        })

    # Arriving at the launcher: grows in, overshoots, squashes, rests.
    def add(self):
        self.anim("Add", 20, {
            "body": [key(0, "quadOut", scale=0.2, opacity=0), key(10, "sineInOut", scale=1.15),
                     key(15, "sineInOut", scaleX=1.06, scaleY=0.92), key(20)],
        })

    # Popping: a squeeze, then the body swells and fades inside a spreading ring while sparks fly out.
    def remove(self, event=True, ring=1.8, reach=46, frames=26, spin=0):
        f = self.f
        tracks = {
            "body": [key(0, "quadOut"), key(4, "quadOut", scaleX=1.16, scaleY=0.86),
                     key(11, rotation=spin, scale=1.35, opacity=0)],
            "ring": [key(0, "quadOut", scale=0.6 * f, opacity=0), key(3, "quadOut", scale=0.75 * f, opacity=230),
                     key(frames - 6, scale=ring * f, opacity=0)],
            "glow": [key(0, "quadOut", opacity=0), key(4, "quadIn", opacity=200), key(14, opacity=0)],
        }
        for i, b in enumerate(self.sparks):
            a = SPARK_ANGLES[i]
            r = reach * f * (1.0 if i % 2 == 0 else 0.8)
            tracks[b] = [key(0, "quadOut", scale=0.4, opacity=0), key(4, "sineOut", scale=1.0, opacity=255),
                         key(frames, x=r * math.cos(a), y=r * math.sin(a), rotation=180, scale=0.5, opacity=0)]
        self.anim("Remove", frames, tracks, events=[(4, POP_EVENT)] if event else ())

    # A knock: squashed flat, a flash, then back.
    def hit(self, suffix="Hit", strength=1.0, frames=20):
        s = 0.18 * strength
        self.anim(suffix, frames, {
            "body": [key(0, "quadOut"), key(4, "sineInOut", scaleX=1 + s, scaleY=1 - s),
                     key(10, "sineInOut", scaleX=1 - s / 2, scaleY=1 + s / 2), key(frames)],
            "glow": [key(0, "quadOut", opacity=0), key(4, "quadIn", opacity=220), key(frames, opacity=0)],
            "ring": [key(0, "quadOut", scale=0.7 * self.f, opacity=200),
                     key(frames - 4, scale=1.4 * self.f, opacity=0)],
        })

    # A goal item on its way to the HUD: rocks and twinkles.
    def fly(self, suffix="Fly"):
        self.anim(suffix, 30, {
            "body": [key(0, "sineInOut", rotation=-12), key(15, "sineInOut", rotation=12, scale=1.08),
                     key(30, rotation=-12)],
            "glow": [key(0, opacity=150), key(15, opacity=230), key(30, opacity=150)],
            self.sparks[0]: [key(0, x=-20, y=-10, opacity=0), key(10, x=-26, y=-14, opacity=255),
                             key(30, x=-34, y=-22, scale=0.4, opacity=0)],
            self.sparks[3]: [key(0, x=14, y=-18, opacity=0), key(15, x=18, y=-24, opacity=255),
                             key(30, x=22, y=-32, scale=0.4, opacity=0)],
        }, loop=True)

    # A goal item arriving: a bright swell and gone; the HUD removes it on the end event.
    def collect(self, suffix="Collect"):
        self.anim(suffix, 24, {
            "body": [key(0, "quadOut"), key(8, "quadIn", scale=1.4), key(24, scale=0.2, opacity=0)],
            "ring": [key(0, "quadOut", scale=0.5 * self.f, opacity=255), key(18, scale=1.6 * self.f, opacity=0)],
            "glow": [key(0, "quadOut", opacity=255), key(24, opacity=0)],
        }, events=[(24, COLLECT_EVENT)])


def full_set(rig, static=None, moving_loop=False, remove=None):
    rig.static(**(static or {}))
    rig.round()
    rig.moving(loop=moving_loop)
    rig.add()
    rig.remove(**(remove or {}))


def goal_set(rig, look):
    """The goal animations a "goalmaps" entry names for this armature, where the rig lacks them."""
    have = {a["name"] for a in rig.a.animations}
    prefix = rig.name + "_"
    makers = {"static": lambda s: rig.static(), "fly": rig.fly, "collect": rig.collect,
              "remove": lambda s: rig.remove()}
    for field in ("static", "fly", "collect", "remove"):
        name = look.get(field, "")
        if not name or name in have:
            continue
        if not name.startswith(prefix):
            sys.exit("make_armatures: goal animation %s does not start with %s" % (name, prefix))
        makers[field](name[len(prefix):])


# --- tables ------------------------------------------------------------------------------------

def read_rows(name):
    path = os.path.join(OUT, "qam_CSV", name)
    if not os.path.isfile(path):
        return []
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.reader(f))[1:]


def read_ui_cfg():
    path = os.path.join(OUT, "UI", "ui_cfg.json")
    if not os.path.isfile(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def files_of(pattern, count):
    if count < 1:
        return [(pattern, None)]
    return [(pattern % (n, n), n) for n in range(1, count + 1)]


def to_int(text):
    try:
        return int(text)
    except ValueError:
        return 0


# --- board pieces ------------------------------------------------------------------------------

def picture_width(folder, name):
    with open(os.path.join(OUT, folder, name), "rb") as f:
        return struct.unpack(">I", f.read(24)[16:20])[0]


def board_rig(name, file):
    folder = os.path.dirname(file)
    body = existing_picture(folder, name + ".png")
    size = picture_width(folder, body) / 64.0  # effects are drawn for a 64-pixel bubble
    sparks = "chip" if name == "qam_shitou" or size > 1.5 else "spark"
    colour = R.rgb(150, 140, 130) if name == "qam_shitou" else colour_of(name)
    return Rig(name, folder, body, colour, size, sparks)


def kind_armature(name, file, looks):
    rig = board_rig(name, file)
    if name == "heidong":
        rig.static(depth=0.0, frames=240, spin=360, glow=70)
        rig.round()
        rig.moving()
        rig.add()
        rig.remove(spin=270, ring=1.4)
        rig.hit("Hit", 1.0)
        rig.anim("Static01", 180, {"body": [key(0, rotation=0, scale=0.96), key(180, rotation=360, scale=0.96)],
                                   "glow": [key(0, "sineInOut", opacity=60), key(90, "sineInOut", opacity=140),
                                            key(180, opacity=60)]}, loop=True)
        rig.hit("Hit01", 1.5, 24)
        rig.anim("Static02", 120, {"body": [key(0, "sineInOut", rotation=0, scale=0.92),
                                            key(60, "sineInOut", rotation=180, scale=0.98),
                                            key(120, rotation=360, scale=0.92)],
                                   "glow": [key(0, "sineInOut", opacity=120), key(60, "sineInOut", opacity=230),
                                            key(120, opacity=120)]}, loop=True)
    elif name == "qam_kongqi":
        full_set(rig, static={"depth": 0.04, "frames": 150, "bob": 3})
    elif name == "qam_shandian":
        full_set(rig, static={"frames": 90, "glow": 150})
    elif name == "qam_shitou":
        full_set(rig, static={"depth": 0.008, "frames": 180}, remove={"reach": 34, "ring": 1.3})
    elif name == "qam_cat":
        full_set(rig, static={"depth": 0.02, "frames": 100, "sway": 5})
    else:
        full_set(rig, remove={"ring": 2.2, "reach": 60} if rig.f > 1 else None)
    if name in looks:
        goal_set(rig, looks[name])
    return rig.a


def piece_armature(name, file, looks, bottom):
    rig = board_rig(name, file)
    if bottom:
        rig.anim("Static", 120, {
            "body": [key(0, "sineInOut", rotation=-4), key(60, "sineInOut", rotation=4, scale=1.04),
                     key(120, rotation=-4)],
            rig.sparks[0]: [key(0, x=14, y=14, opacity=0, scale=0.3),
                            key(50, "sineOut", x=14, y=14, opacity=0, scale=0.3),
                            key(62, "sineIn", x=14, y=14, opacity=255, scale=1.0, rotation=90),
                            key(76, x=14, y=14, opacity=0, scale=0.3, rotation=180)],
        }, loop=True)
        rig.hit("Hit", 1.0)
    else:
        rig.anim("Static", 180, {"body": [key(0, "sineInOut", x=-2), key(90, "sineInOut", x=2, y=1), key(180, x=-2)]},
                 loop=True)
        rig.anim("Remove", 30, {
            "body": [key(0, "sineOut"), key(30, y=14, scale=1.35, opacity=0)],
        })
    if name in looks:
        goal_set(rig, looks[name])
    return rig.a


# --- skills, furballs and effects ----------------------------------------------------------------

def special_shot(name, folder):
    rig = Rig(name, folder, existing_picture(folder, name + ".png"), colour_of(name))
    if name == "qam_fireball":
        rig.static(depth=0.05, frames=20, glow=200)
        rig.anim("Round", 20, {"body": [key(0, "sineInOut"), key(10, "sineInOut", scaleX=1.05, scaleY=0.95, rotation=4),
                                        key(20)],
                               "glow": [key(0, opacity=160), key(10, opacity=255), key(20, opacity=160)]}, loop=True)
        rig.moving(loop=True)
        rig.add()
        rig.remove(event=False, ring=2.4, reach=56)
    elif name == "qam_zhadan":
        rig.static(depth=0.02, frames=90)
        rig.anim("Round", 40, {"body": [key(0, "sineInOut", rotation=-6), key(10, "sineInOut", rotation=6, scale=1.05),
                                        key(20, "sineInOut", rotation=-6), key(30, "sineInOut", rotation=6),
                                        key(40, rotation=-6)],
                               "glow": [key(0, opacity=0), key(20, opacity=180), key(40, opacity=0)]}, loop=True)
        rig.moving()
        rig.add()
        rig.remove(event=False, ring=3.2, reach=80, frames=30)
    else:
        rig.static(depth=0.02, frames=120, spin=360)
        rig.anim("Round", 90, {"body": [key(0, rotation=0), key(90, rotation=360)],
                               "glow": [key(0, opacity=60), key(45, opacity=180), key(90, opacity=60)]}, loop=True)
        rig.moving()
        rig.add()
        rig.remove(event=False, ring=2.4, reach=64, spin=180)
    return rig.a


def furball(colour_key):
    name = "qam_maoqiu_" + colour_key
    folder = "Centro/" + name
    rig = Rig(name, folder, existing_picture(folder, name + ".png"), colour_of(name))
    # Dropping onto its perch with a squash.
    rig.anim("Add", 26, {
        "body": [key(0, "quadIn", y=46, opacity=0, scale=0.7), key(12, "sineOut", scaleX=1.2, scaleY=0.8),
                 key(18, "sineInOut", scaleX=0.94, scaleY=1.06), key(26)],
        "glow": [key(0, opacity=0), key(12, opacity=180), key(26, opacity=0)],
    })
    # Skipping a colour: a spin and a flash.
    rig.anim("Add02", 36, {
        "body": [key(0, "quadOut", scale=0.3, opacity=0), key(16, "sineInOut", rotation=360, scale=1.25),
                 key(24, "sineInOut", rotation=360, scaleX=1.1, scaleY=0.9), key(36, rotation=360)],
        "glow": [key(0, opacity=0), key(16, opacity=255), key(36, opacity=0)],
        "ring": [key(12, "quadOut", scale=0.6, opacity=230), key(32, scale=1.8, opacity=0)],
    })
    rig.static(depth=0.05, frames=90)
    rig.hit("Hit", 1.2, 18)
    rig.remove(event=False)
    return rig.a


def tube(name, colour):
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, colour, 64), opacity=0, y=10, scale=1.6)
    pic = picture(folder, "puff.png", P.puff, P.WHITE)
    spk = picture(folder, "spark.png", P.spark, P.WHITE)
    for i in range(3):
        a.bone("puff%d" % i, "root", pic, opacity=0, z=1)
    for i in range(3):
        a.bone("spark%d" % i, "root", spk, opacity=0, z=2)
    tracks = {"glow": [key(0, "quadOut", opacity=0), key(6, opacity=230), key(30, opacity=0)]}
    for i, dx in enumerate((-18, 0, 18)):
        d = 3 * i
        tracks["puff%d" % i] = [key(d, "quadOut", x=dx * 0.3, y=0, scale=0.3, opacity=0),
                                key(d + 6, "sineOut", x=dx * 0.6, y=26, scale=0.8, opacity=230),
                                key(d + 24, x=dx, y=70, scale=1.25, opacity=0)]
        tracks["spark%d" % i] = [key(d + 2, "quadOut", x=0, y=4, opacity=0),
                                 key(d + 8, x=dx * 1.5, y=50, opacity=255, rotation=90),
                                 key(d + 22, x=dx * 2.2, y=86, opacity=0, rotation=200, scale=0.4)]
    a.animation(name + "_emit", 32, tracks)
    return a


def flash_effect(name, anim, frames=22, size=1.0, loop=False, rays=False):
    """A burst of light: a glow that swells and fades inside a ring, optionally with turning rays."""
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    if rays:
        a.bone("rays", "root", picture(folder, "rays.png", P.rays), opacity=0, scale=size)
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 248, 210), 64), opacity=0)
    a.bone("ring", "root", picture(folder, "ring.png", P.ring, P.WHITE, 64), opacity=0)
    if loop:
        tracks = {"glow": [key(0, "sineInOut", scale=1.2 * size, opacity=150),
                           key(frames // 2, "sineInOut", scale=1.5 * size, opacity=240),
                           key(frames, scale=1.2 * size, opacity=150)],
                  "ring": [key(0, "quadOut", scale=0.6 * size, opacity=200), key(frames, scale=1.8 * size, opacity=0)]}
        if rays:
            tracks["rays"] = [key(0, rotation=0, opacity=200), key(frames, rotation=90, opacity=200)]
    else:
        tracks = {"glow": [key(0, "quadOut", scale=0.4 * size, opacity=0),
                           key(5, "sineOut", scale=1.3 * size, opacity=255),
                           key(frames, scale=1.6 * size, opacity=0)],
                  "ring": [key(0, "quadOut", scale=0.4 * size, opacity=230),
                           key(frames - 2, scale=1.9 * size, opacity=0)]}
        if rays:
            tracks["rays"] = [key(0, "quadOut", rotation=0, scale=0.5 * size, opacity=0),
                              key(6, rotation=20, scale=size, opacity=220), key(frames, rotation=60, opacity=0)]
    a.animation(anim, frames, tracks, loop=loop)
    return a


def lightning_end():
    name = "qam_shandianEnd"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("halo", "root", picture(folder, "glow.png", P.glow, R.rgb(150, 210, 255), 64), opacity=0)
    a.bone("bolt", "root", picture(folder, "bolt.png", P.bolt), opacity=0, z=1)
    flicker = [key(0, "quadOut", scaleX=0.1, scaleY=1.2, opacity=0), key(5, scaleX=2.9, scaleY=1.1, opacity=255)]
    for i, f in enumerate(range(8, 30, 3)):
        flicker.append(key(f, scaleX=2.9, scaleY=0.8 if i % 2 else 1.15, opacity=110 if i % 2 else 255))
    flicker.append(key(36, scaleX=3.0, scaleY=0.4, opacity=0))
    a.animation(name + "_Add", 36, {
        "bolt": flicker,
        "halo": [key(0, scaleX=1, scaleY=1, opacity=0), key(5, scaleX=12, scaleY=2.2, opacity=200),
                 key(36, scaleX=12, scaleY=1.6, opacity=0)]})
    return a


def coin_rain():
    name = "qam_coin"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    pic = existing_picture(folder, "coin.png")
    spk = picture(folder, "spark.png", P.spark, P.WHITE)
    falls = [(-90, -330, 0), (-40, -420, 4), (0, -380, 8), (50, -450, 2), (100, -350, 6), (-120, -470, 10),
             (130, -480, 12)]
    tracks = {}
    for i, (dx, dy, d) in enumerate(falls):
        c = a.bone("coin%d" % i, "root", pic, opacity=0)
        s = a.bone("glint%d" % i, c, spk, opacity=0, x=8, y=8)
        tracks[c] = [key(d, "quadOut", x=0, y=-10, scale=0.4, opacity=0),
                     key(d + 12, "quadIn", x=dx * 0.6, y=40 - 20 * (i % 3), scale=1.1, opacity=255,
                         rotation=90 * (i - 3)),
                     key(d + 48, x=dx, y=dy, rotation=240 * (i - 3), scale=0.9, opacity=0)]
        tracks[s] = [key(d + 12, opacity=0), key(d + 18, opacity=255, rotation=90),
                     key(d + 26, opacity=0, rotation=180)]
    a.animation("qam_coin_add", 62, tracks)
    return a


def goal_star():
    name = "qam_GoalStar"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 236, 150), 64), opacity=0, scale=1.4)
    a.bone("ring", "root", picture(folder, "ring.png", P.ring, R.rgb(255, 230, 120), 64), opacity=0)
    a.bone("star", "root", picture(folder, "star.png", P.star, P.GOLD, 64), z=1)
    spk = picture(folder, "spark.png", P.spark, R.rgb(255, 240, 170))
    for i in range(4):
        a.bone("spark%d" % i, "root", spk, opacity=0, z=2)
    # Born with a spin and a pop; it starts its flight at the end.
    a.animation("qam_goalStar_add", 24, {
        "star": [key(0, "quadOut", scale=0.1, rotation=-160, opacity=0), key(14, "sineInOut", scale=1.3, rotation=0),
                 key(24, scale=1.0)],
        "glow": [key(0, opacity=0), key(14, opacity=255), key(24, opacity=120)],
    }, events=[(24, "to_fly")])
    tracks = {"star": [key(0, rotation=0), key(36, rotation=360)],
              "glow": [key(0, opacity=140), key(18, opacity=220), key(36, opacity=140)]}
    for i in range(4):
        d = 9 * i
        tracks["spark%d" % i] = [key(d, "sineOut", x=0, y=0, opacity=0, scale=0.5),
                                 key(d + 4, x=-8 + 5 * i, y=-10, opacity=255, scale=1.0),
                                 key(min(d + 18, 36), x=-16 + 10 * i, y=-34, opacity=0, scale=0.3,
                                     rotation=180)]
    a.animation("qam_goalStar_fly", 36, tracks, loop=True)
    tracks = {"star": [key(0, "quadOut", scale=1.6), key(10, "sineInOut", scale=0.9), key(18)],
              "ring": [key(0, "quadOut", scale=0.5, opacity=255), key(22, scale=2.0, opacity=0)],
              "glow": [key(0, "quadOut", opacity=255), key(26, opacity=0)]}
    for i in range(4):
        ang = math.radians(45 + 90 * i)
        tracks["spark%d" % i] = [key(0, "sineOut", opacity=255, scale=0.6),
                                 key(26, x=50 * math.cos(ang), y=50 * math.sin(ang), opacity=0, rotation=180,
                                     scale=0.3)]
    a.animation("qam_goalStar_get", 26, tracks)
    return a


def win_star():
    name = "qam_win_star"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("rays", "root", picture(folder, "rays.png", P.rays), opacity=0, scale=1.4)
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 240, 170), 64), opacity=0, scale=2.2)
    spk = picture(folder, "spark.png", P.spark, R.rgb(255, 240, 170))
    spots = [(-44, 30), (40, 42), (52, -20), (-36, -38)]
    tracks = {"rays": [key(0, rotation=0, opacity=210), key(180, rotation=120, opacity=210)],
              "glow": [key(0, "sineInOut", opacity=140, scale=2.0), key(90, "sineInOut", opacity=230, scale=2.4),
                       key(180, opacity=140, scale=2.0)]}
    for i, (x, y) in enumerate(spots):
        b = a.bone("spark%d" % i, "root", spk, opacity=0, x=x, y=y, z=1)
        d = 45 * i
        tracks[b] = [key(d, "sineOut", scale=0.3, opacity=0),
                     key(d + 15, "sineIn", scale=1.2, opacity=255, rotation=90),
                     key(d + 30, scale=0.3, opacity=0, rotation=180)]
    a.animation("qam_win_star_Light", 180, tracks, loop=True)
    return a


def gift_box():
    name = "qam_libaohe1"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 236, 150), 64), opacity=0, y=10, scale=3)
    a.bone("box", "root", picture(folder, "box.png", P.gift_box), y=-10, z=1)
    a.bone("lid", "box", picture(folder, "lid.png", P.gift_lid), y=34, z=1)
    spk = picture(folder, "spark.png", P.spark, R.rgb(255, 240, 170))
    for i in range(8):
        a.bone("spark%d" % i, "root", spk, opacity=0, z=2)
    tracks = {"box": [key(0, "sineInOut", rotation=-3), key(45, "sineInOut", rotation=3, scaleX=1.03, scaleY=0.97),
                      key(90, rotation=-3)],
              "lid": [key(0), key(36, "quadOut"), key(42, "quadIn", y=44, rotation=-6), key(48, "sineOut"),
                      key(52, y=38), key(56), key(90)],
              "glow": [key(0, "sineInOut", opacity=60), key(45, "sineInOut", opacity=150), key(90, opacity=60)]}
    a.animation("qam_libaohe_Static", 90, tracks, loop=True)
    tracks = {"box": [key(0, opacity=0)],
              "glow": [key(0, "quadOut", opacity=255, scale=1.5), key(40, opacity=0, scale=4)]}
    for i in range(8):
        ang = math.radians(22.5 + 45 * i)
        r = 120 if i % 2 else 90
        tracks["spark%d" % i] = [key(0, "sineOut", opacity=255, scale=0.5),
                                 key(40, x=r * math.cos(ang), y=r * math.sin(ang) - 20, opacity=0, rotation=270,
                                     scale=1.3)]
    a.animation("qam_libaohe_Lizi", 40, tracks)
    tracks = {"box": [key(0, opacity=0)], "glow": [key(0, opacity=0)]}
    for i in range(3):
        d = 20 * i
        x, y = [(-12, 10), (14, -6), (0, 18)][i]
        tracks["spark%d" % i] = [key(d, "sineOut", x=x, y=y, opacity=0, scale=0.3),
                                 key(d + 10, "sineIn", x=x, y=y, opacity=255, scale=1.0, rotation=90),
                                 key(d + 20, x=x, y=y, opacity=0, scale=0.3, rotation=180)]
    a.animation("qam_libaohe_Shuaxin", 60, tracks, loop=True)
    return a


def whirl():
    name = "qam_UILevel_whirl"
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 240, 170), 64), opacity=0, scale=1.8)
    a.bone("swirl", "root", picture(folder, "swirl.png", P.swirl), z=1, opacity=0)
    a.animation("qam_whirl_add", 120, {
        "swirl": [key(0, rotation=0, opacity=200), key(60, rotation=180, opacity=255, scale=1.06),
                  key(120, rotation=360, opacity=200)],
        "glow": [key(0, "sineInOut", opacity=80), key(60, "sineInOut", opacity=170), key(120, opacity=80)],
    }, loop=True)
    return a


def tutorial_finger():
    name = "qam_tutorialFinger"
    folder = "UI/UI/qam_Guid/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("tap", "root", picture(folder, "ring.png", P.ring, P.WHITE, 64), opacity=0)
    # The picture's fingertip sits at the bone, so the finger points at what it touches.
    a.bone("finger", "root", picture(folder, "finger.png", P.finger), z=1, anchor=(0.41, 0.95))
    # Press, drag across to aim, let go, come back.
    a.animation(name + "_add", 120, {
        "finger": [key(0, "sineInOut", y=-20, opacity=0), key(12, "quadOut", y=0), key(18, "sineInOut", scale=0.9),
                   key(54, "sineInOut", x=-90, scale=0.9), key(84, "quadOut", x=90, scale=0.9), key(96, x=90, y=-16),
                   key(108, "sineInOut", x=90, y=-20, opacity=0), key(120, y=-20, opacity=0)],
        "tap": [key(0, opacity=0), key(17, scale=0.3, opacity=0), key(18, "quadOut", scale=0.3, opacity=230),
                key(34, scale=1.2, opacity=0), key(83, x=90, scale=0.3, opacity=0),
                key(84, x=90, scale=0.3, opacity=230), key(100, x=90, scale=1.2, opacity=0)],
    }, loop=True)
    return a


def loading():
    name = "load"
    folder = "UI/load"
    a = A.Armature(name)
    a.bone("root")
    a.bone("spin", "root")
    dot = picture(folder, "dot.png", P.dot, R.rgb(255, 220, 110), 16)
    for i in range(8):
        ang = math.radians(90 - 45 * i)
        a.bone("dot%d" % i, "spin", dot, x=34 * math.cos(ang), y=34 * math.sin(ang), opacity=255 - 26 * i,
               scale=1.2 - 0.07 * i)
    steps = [key(8 * i, "step", rotation=45 * i) for i in range(8)] + [key(64, rotation=360)]
    a.animation("add", 64, {"spin": steps}, loop=True)
    return a


def combo_label(name, bone_name, show_names):
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root", opacity=0)  # nothing shows until a combo plays
    a.bone("badge", "root", picture(folder, "badge.png", P.badge), y=-8)
    a.bone("word", "root", picture(folder, "combo.png", P.word_combo), y=62, z=1)
    # The counter is rotated a quarter turn by the HUD; the bone turns it back upright.
    a.bone(bone_name, "root", rotation=-90, empty=True, z=2)
    for show in show_names:
        a.animation(show, 72, {
            "root": [key(0, "quadOut", scale=0.3, opacity=0), key(8, "sineInOut", scale=1.25, opacity=255),
                     key(14, "sineInOut", scaleX=0.95, scaleY=1.05, opacity=255), key(20, opacity=255),
                     key(56, "quadIn", opacity=255), key(72, y=40, scale=0.9, opacity=0)],
            "badge": [key(0, rotation=-30), key(72, rotation=30)],
            "word": [key(8, "sineInOut"), key(14, y=66), key(20)],
        })
    return a


def combo_pop(name, shows, hide):
    folder = "Centro/" + name
    a = A.Armature(name)
    a.bone("root")
    a.bone("rays", "root", picture(folder, "rays.png", P.rays), opacity=0)
    a.bone("glow", "root", picture(folder, "glow.png", P.glow, R.rgb(255, 200, 230), 64), opacity=0, scale=3)
    a.bone("ring", "root", picture(folder, "ring.png", P.ring, R.rgb(255, 170, 210), 64), opacity=0, z=1)
    spk = picture(folder, "spark.png", P.spark, R.rgb(255, 240, 170))
    for i in range(8):
        a.bone("spark%d" % i, "root", spk, opacity=0, z=2)

    def burst(frames, reach, size, rest):
        tracks = {"ring": [key(0, "quadOut", scale=0.5 * size, opacity=255),
                           key(frames - 6, scale=3.2 * size, opacity=0)],
                  "glow": [key(0, "quadOut", opacity=255, scale=1.5 * size), key(frames, opacity=rest, scale=3 * size)],
                  "rays": [key(0, "quadOut", opacity=0, scale=0.5 * size),
                           key(6, "sineOut", opacity=230, scale=1.6 * size, rotation=15),
                           key(frames, opacity=rest, scale=2.0 * size, rotation=45)]}
        for i in range(8):
            ang = math.radians(45 * i + 10)
            r = reach * (1.0 if i % 2 else 0.7)
            tracks["spark%d" % i] = [key(0, "sineOut", opacity=255, scale=0.6),
                                     key(frames, x=r * math.cos(ang), y=r * math.sin(ang), opacity=0, rotation=200,
                                         scale=1.2)]
        return tracks

    # The first show stays lit until it is sent away; the big one is a single blast.
    for i, show in enumerate(shows):
        if show.endswith("_Big"):
            a.animation(show, 44, burst(44, 220, 1.4, 0))
        else:
            a.animation(show, 32, burst(32, 160, 1.0, 50 if i == 0 else 0))
    a.animation(hide, 18, {"glow": [key(0, "quadOut", opacity=50, scale=3), key(18, opacity=0, scale=3.6)],
                           "rays": [key(0, "quadIn", opacity=50, scale=2.0, rotation=45),
                                    key(18, opacity=0, scale=2.4, rotation=70)]})
    return a


# --- the whole set -------------------------------------------------------------------------------

def main(out):
    global OUT
    OUT = out
    files = {}  # path -> armatures, in making order

    def put(path, armature):
        files.setdefault(path, []).append(armature)

    cfg = read_ui_cfg()
    looks = {g["name"]: g for g in cfg.get("goalmaps", []) if isinstance(g, dict) and g.get("name")}

    for row in read_rows("qam_Bubble.csv"):
        if len(row) < 11:
            continue
        pattern, count = row[9], to_int(row[10])
        for path, n in files_of(pattern, count):
            name = row[2] % n if n is not None and "%d" in row[2] else row[2]
            put(path, kind_armature(name, path, looks))
    for table, bottom in (("qam_BubbleDown.csv", True), ("qam_BubbleUp.csv", False)):
        for row in read_rows(table):
            if len(row) < 8:
                continue
            for path, n in files_of(row[6], to_int(row[7])):
                name = row[2] % n if n is not None and "%d" in row[2] else row[2]
                put(path, piece_armature(name, path, looks, bottom))

    for colour_key in ("hong", "huang", "lan"):
        put("Centro/qam_maoqiu_%s/qam_maoqiu_%s.ExportJson" % (colour_key, colour_key), furball(colour_key))
    for name in ("qam_fireball", "qam_zhadan", "qam_caiqiu"):
        put("Centro/%s/%s.ExportJson" % (name, name), special_shot(name, "Centro/" + name))
    put("Centro/qam_tube/qam_tube.ExportJson", tube("qam_tube", R.rgb(140, 230, 255)))
    put("Centro/tube1/tube1.ExportJson", tube("tube1", R.rgb(255, 220, 120)))
    put("Centro/qam_shandianEnd/qam_shandianEnd.ExportJson", lightning_end())
    put("Centro/qam_glowEnd/qam_glowEnd.ExportJson",
        flash_effect("qam_glowEnd", "qam_glowEnd_run", 60, 1.2, True, True))
    put("Centro/qam_lightball/qam_lightball.ExportJson", flash_effect("qam_lightball", "qam_lightball", 22, 1.0))
    put("Centro/qam_coin/qam_coin.ExportJson", coin_rain())
    put("Centro/qam_GoalStar/qam_GoalStar.ExportJson", goal_star())
    put("Centro/qam_win_star/qam_win_star.ExportJson", win_star())
    put("Centro/qam_libaohe1/qam_libaohe1.ExportJson", gift_box())
    put("Centro/qam_UILevel_whirl/qam_UILevel_whirl.ExportJson", whirl())
    put("UI/UI/qam_Guid/qam_tutorialFinger/qam_tutorialFinger.ExportJson", tutorial_finger())
    put("UI/load/load.ExportJson", loading())

    # Combo counters and effects, as the UI configuration names them (with sound defaults).
    labels, pops = {}, {}
    for p in cfg.get("ComboFontParam", []):
        labels.setdefault(p["armname"], [p["exchangebone"], []])
        if p["displayname"] not in labels[p["armname"]][1]:
            labels[p["armname"]][1].append(p["displayname"])
    for p in cfg.get("ComboArmParam", []):
        pops.setdefault(p["armname"], [])
        if p["displayname"] not in pops[p["armname"]]:
            pops[p["armname"]].append(p["displayname"])
    labels = labels or {"qam_combo": ["number", ["qam_combo_Show"]]}
    pops = pops or {"qam_comboFX_pop": ["qam_comboFX_pop_Show", "qam_comboFX_pop_Big"]}
    for name, (bone_name, shows) in labels.items():
        put("Centro/%s/%s.ExportJson" % (name, name), combo_label(name, bone_name, shows))
    for name, shows in pops.items():
        put("Centro/%s/%s.ExportJson" % (name, name), combo_pop(name, shows, name + "_add"))
    for p in cfg.get("ComboArm", []):
        if p["armpath"] not in files:
            sys.exit("make_armatures: combo armature file %s is not made here" % p["armpath"])

    for path, armatures in files.items():
        A.write_file(os.path.join(OUT, path), armatures)
    print("%d armature files written to %s" % (len(files), OUT))


if __name__ == "__main__":
    main(cli.assets_folder(__doc__))
