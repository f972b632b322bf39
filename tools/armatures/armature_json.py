"""Builds armature files (docs/formats/armature.md) from a few calls and writes them byte-stable."""
import json
import os

POSE_KEYS = ("x", "y", "rotation", "scaleX", "scaleY", "opacity")


def _num(v):
    """Numbers as the file keeps them: integers where whole, else rounded to 3 places."""
    if isinstance(v, bool) or isinstance(v, int):
        return v
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def _pose(values):
    out = {}
    for k in POSE_KEYS:
        if k in values:
            v = values[k]
            out[k] = int(round(v)) if k == "opacity" else _num(v)
    if "scale" in values:
        out["scaleX"] = out["scaleY"] = _num(values["scale"])
    return out


def key(frame, ease=None, display=None, **values):
    """One key of a track; `scale` sets both scales."""
    k = {"frame": int(frame)}
    k.update(_pose(values))
    if display is not None:
        k["display"] = display
    if ease:
        k["ease"] = ease
    return k


class Armature:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.animations = []
        self._bone_names = set()

    def bone(self, name, parent=None, image=None, images=None, z=None, empty=False, anchor=None, **setup):
        """Adds a bone showing `image` (or the slots `images`), an empty slot, or nothing."""
        assert name not in self._bone_names, name
        b = {"name": name}
        if parent:
            assert parent in self._bone_names, parent
            b["parent"] = parent
        b.update(_pose(setup))
        if z is not None:
            b["z"] = z
        slots = []
        for img in ([image] if image else []) + list(images or []):
            d = {"type": "image", "image": img}
            if anchor:
                d["anchor"] = [_num(anchor[0]), _num(anchor[1])]
            slots.append(d)
        if empty:
            slots.append({"type": "empty"})
        if slots:
            b["displays"] = slots
        self.bones.append(b)
        self._bone_names.add(name)
        return name

    def animation(self, name, frames, tracks, loop=False, events=()):
        """`tracks` maps bone names to lists of keys; `events` holds (frame, name) pairs."""
        assert all(a["name"] != name for a in self.animations), name
        a = {"name": name, "frames": int(frames)}
        if loop:
            a["loop"] = True
        a["tracks"] = []
        for bone, keys in tracks.items():
            assert bone in self._bone_names, (name, bone)
            frames_seen = [k["frame"] for k in keys]
            assert frames_seen == sorted(set(frames_seen)) and frames_seen[-1] <= frames, (name, bone, frames_seen)
            a["tracks"].append({"bone": bone, "keys": keys})
        if events:
            a["events"] = [{"frame": int(f), "name": n} for f, n in events]
        self.animations.append(a)

    def to_json(self):
        return {"name": self.name, "bones": self.bones, "animations": self.animations}


def write_file(path, armatures):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    doc = {"version": 1, "armatures": [a.to_json() for a in armatures]}
    text = json.dumps(doc, separators=(",", ":"), sort_keys=False)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text + "\n")
