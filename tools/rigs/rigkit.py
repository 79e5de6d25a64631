"""What every rig generator shares: where the rigs and their art are, the rig object (Node) placed
in canvas pixels, and the component, track and sound helpers. A generator in this folder imports
it directly (python3 puts the script's own folder on the import path):

    from rigkit import Node, sprite, volume, track, r3, OUT

Canvas pixels run x right, y down, 100 px to a unit; a rig file's positions are units relative to
the parent, y up. The committed rigs are generated: a change here must write every file byte for
byte as it was (tools/generators.sh, then git status), unless a rig is meant to change."""
import os, re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
# The weapons' split art (parts.json beside the pictures) and where the rig templates go.
ART = os.path.join(ROOT, 'assets/art/weapons')
OUT = os.path.join(ROOT, 'assets/prefabs/rigs')
# The canvas of the handguns' art.
W, H = 1200.0, 800.0


def r3(v):
    """Numbers as a rig file keeps them: four decimals (a whole number stays whole)."""
    return [round(x, 4) for x in v]


def r3f(v):
    """Numbers as floats with four decimals (a whole number is written 1.0)."""
    return [round(float(x), 4) for x in v]


def units(at, base):
    """Canvas pixels to units of a node placed at `base` (y up)."""
    return [(at[0] - base[0]) / 100.0, -(at[1] - base[1]) / 100.0]


class Node:
    """A rig object placed at `at` in canvas pixels (None: where its parent is), with its
    components and children. `to_json` writes it relative to its parent's place;
    `to_json_units` from `local`, which adds `shift`, with every number a float."""

    def __init__(self, name, at=None, comps=None, active=True):
        self.name, self.at, self.comps, self.children, self.active = name, at, comps or [], [], active
        self.z = 0.0
        self.rot = None
        self.scale = None
        self.tag = None
        self.parent = None
        self.shift = (0.0, 0.0)  # units added to this node's place only, not to its children's

    def add(self, n):
        n.parent = self
        self.children.append(n)
        return n

    def where(self):
        """The node's place in canvas pixels."""
        return self.at if self.at is not None else self.parent.where()

    def local(self):
        """The local position in units (what a position track keys)."""
        if self.parent is None:
            return [0.0, 0.0, self.z]
        a, p = self.where(), self.parent.where()
        return [(a[0] - p[0]) / 100.0 + self.shift[0], -(a[1] - p[1]) / 100.0 + self.shift[1], self.z]

    def path(self):
        """The path below the rig root, as references in a rig file name the node."""
        names, n = [], self
        while n.parent is not None:
            names.append(n.name)
            n = n.parent
        return '/'.join(reversed(names))

    def to_json_units(self):
        d = {'name': self.name}
        if not self.active:
            d['active'] = False
        d['position'] = r3f(self.local()) if self.parent is not None else [0, 0, 0]
        if self.rot:
            d['rotation'] = r3f(self.rot)
        if self.scale:
            d['scale'] = r3f(self.scale)
        d['components'] = self.comps
        d['children'] = [c.to_json_units() for c in self.children]
        return d

    def to_json(self, parent_at):
        at = self.at if self.at is not None else parent_at
        d = {'name': self.name}
        if self.tag:
            d['tag'] = self.tag
        if not self.active:
            d['active'] = False
        d['position'] = r3([(at[0] - parent_at[0]) / 100.0, -(at[1] - parent_at[1]) / 100.0, self.z])
        if self.rot:
            d['rotation'] = r3(self.rot)
        if self.scale:
            d['scale'] = r3(self.scale)
        d['components'] = self.comps
        d['children'] = [c.to_json(at) for c in self.children]
        return d


class Rig:
    """What a generator's part functions share while one rig is built: the values it is made with,
    as attributes (the table row, the art, the clips and controllers, the objects made so far)."""

    def __init__(self, **values):
        vars(self).update(values)

    def keep(self, **values):
        """Keeps what a part function made for the parts built after it."""
        vars(self).update(values)


def trimmed_rect(path):
    """The painted rectangle (x, y, w, h) on the canvas of a part picture trimmed by
    tools/art/trim.py, and the canvas (w, h); None for a picture that fills its own canvas."""
    f = os.path.join(ROOT, 'assets/art', path + '.svg')
    if not os.path.exists(f):
        return None
    with open(f) as svg:
        head = svg.read(4096)
    m = re.search(r'<svg\b[^>]*\bviewBox="([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)"[^>]*data-canvas=', head)
    if not m:
        return None
    cv = re.search(r'data-canvas="([\d.]+) ([\d.]+)"', head)
    return tuple(float(v) for v in m.groups()), tuple(float(v) for v in cv.groups())


def sprite(path, pivot_px=None, order=0, canvas=(W, H), enabled=True, color=None, size=None):
    """A picture whose object sits at `pivot_px` on its canvas (the picture's centre when not
    given); a trimmed picture is placed where it was on its canvas."""
    c = {'type': 'SpriteRenderer', 'sprite': path, 'order': order}
    trim = trimmed_rect(path)
    if trim is not None:
        (x, y, w, h), (cw, ch) = trim
        if pivot_px is None:
            pivot_px = (cw / 2.0, ch / 2.0)
        c['pivot'] = r3f([(pivot_px[0] - x) / w, 1 - (pivot_px[1] - y) / h])
    elif pivot_px is not None:
        c['pivot'] = r3([pivot_px[0] / canvas[0], 1 - pivot_px[1] / canvas[1]])
    if not enabled:
        c['enabled'] = False
    if color:
        c['color'] = color
    if size:
        c['size'] = size
    return c


def volume(center, size, tag=None, moving=False, pickable=True):
    """A touch area (and trigger volume) in the object's units; `pickable` False for a volume
    that only takes dropped parts."""
    c = {'type': 'TouchVolume', 'center': r3(center), 'size': r3(size)}
    if tag:
        c['tag'] = tag
    if moving:
        c['moving'] = True
    if not pickable:
        c['pickable'] = False
    return c


def audio(volume=1.0, clip=None):
    """A sound source, with the clip it plays when a part plays it without naming one."""
    c = {'type': 'AudioSource', 'volume': volume}
    if clip:
        c['clip'] = clip
    return c


def track(path, prop, keys, step=False):
    """An animation track of the object at `path` (below the clip's owner; '' is the owner)."""
    t = {'path': path, 'property': prop, 'keys': keys}
    if step:
        t['interpolation'] = 'step'
    return t


def theme_sounds():
    """The zombie and glass after-sounds a trigger plays by the shot-sound theme, under the
    trigger's own field names."""
    d = {'ZombieHit%d' % i: 'sounds/theme/zombie_hit_%d' % i for i in range(1, 6)}
    d.update({'ZombieAct%d' % i: 'sounds/theme/zombie_growl_%d' % i for i in range(1, 6)})
    d.update({'Glass%d' % i: 'sounds/theme/glass_break_%d' % i for i in range(1, 5)})
    return d
