import os
"""Small SVG toolkit for the long-gun art: shared defs, metal, wood, screws."""
import math, random, re, os, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import *  # noqa: E402,F401

class Weapon:
    def __init__(self, key, w, h):
        self.key, self.w, self.h = key, w, h
        self.defs = {}          # id -> xml
        self.order = []         # def ids in insertion order
        self.parts = []         # (name, [elements], meta)
        self.n = 0

    def uid(self, base):
        self.n += 1
        return '%s_%s%d' % (self.key, base, self.n)

    def add_def(self, id_, xml):
        if id_ not in self.defs:
            self.defs[id_] = xml
            self.order.append(id_)
        return id_

    # gradients ---------------------------------------------------------
    def lin(self, name, stops, x1=0, y1=0, x2=0, y2=1, user=False, spread=None):
        id_ = '%s_%s' % (self.key, name)
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        sp = ' spreadMethod="%s"' % spread if spread else ''
        self.add_def(id_, linear(id_, stops, x1, y1, x2, y2, units + sp, num=f))
        return 'url(#%s)' % id_

    def rad(self, name, stops, cx=.5, cy=.5, r=.5, fx=None, fy=None, user=False):
        id_ = '%s_%s' % (self.key, name)
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy)) if fx is not None else ''
        self.add_def(id_, radial(id_, stops, cx, cy, r, fxy + units, num=f))
        return 'url(#%s)' % id_

    def clip(self, d, name='clip'):
        id_ = self.uid(name)
        self.add_def(id_, clip_path(id_, d))
        return 'url(#%s)' % id_

    def pattern(self, name, w, h, body, transform=''):
        id_ = '%s_%s' % (self.key, name)
        self.add_def(id_, pattern(id_, w, h, body, transform, num=f))
        return 'url(#%s)' % id_

    def part(self, name, els, **meta):
        self.parts.append((name, els, meta))

    # output ---------------------------------------------------------------
    def _used_defs(self, body):
        used, todo = [], set(re.findall(r'#(%s_[A-Za-z0-9_]+)' % self.key, body))
        seen = set()
        while todo:
            i = todo.pop()
            if i in seen or i not in self.defs:
                continue
            seen.add(i)
            todo |= set(re.findall(r'#(%s_[A-Za-z0-9_]+)' % self.key, self.defs[i]))
        return [self.defs[i] for i in self.order if i in seen]

    def svg(self, body, w=None, h=None, vb=None):
        w = w or self.w; h = h or self.h
        defs = self._used_defs(body) + ([light_filter()] if 'url(#%s)' % LIGHT_ID in body else [])
        return bare_document(w, h, body, '\n'.join(defs), vb)

    def write(self, folder, row, title, loose=()):
        """Writes one file per part, parts.json and the composed picture."""
        listing = []
        allbody = []
        for name, els, meta in self.parts:
            body = '<g id="%s">\n%s\n</g>' % (name, lit('\n'.join(els)))
            allbody.append(body)
            save_piece(folder, name, self.svg(body))
            ent = {'file': name + '.svg', 'name': name}
            ent.update(meta)
            listing.append(ent)
        lo = []
        for name, wobj, els, (lw, lh), meta in loose:
            body = '<g id="%s">\n%s\n</g>' % (name, '\n'.join(els))
            save_piece(folder, name, wobj.svg(body, lw, lh))
            ent = {'file': name + '.svg', 'name': name, 'canvas': [lw, lh]}
            ent.update(meta)
            lo.append(ent)
        js = {'row': row, 'name': title, 'px_per_unit': 100,
              'canvas': [self.w, self.h],
              'parts': listing, 'loose': lo}
        save_json(os.path.join('weapons', folder, 'parts.json'), js)
        save('scene_gun/Menu_Guns/weapon_%02d.svg' % row, self.svg('\n'.join(allbody)))

def write_fly(folder, loose):
    """The thrown rounds and cases as particles: a square picture with the part across its middle
    (a particle is drawn square, so a long picture would be squashed into it)."""
    for name, wobj, els, (lw, lh), meta in loose:
        body = '<g id="%s_fly">\n%s\n</g>' % (name, '\n'.join(els))
        vb = '0 %s %d %d' % (f(-(lw - lh) / 2), lw, lw)
        save(os.path.join('weapons', folder, name + '_fly.svg'), wobj.svg(body, lw, lw, vb))

def round_22(key, spent):
    """A .22 rimfire round (or its spent case) for the rifles' loose pieces: its own small canvas
    and defs named key + r (round) or c (case)."""
    w = Weapon(key + ('c' if spent else 'r'), 48, 14)
    brass = w.lin('brass', [(0, '#6a4a12'), (.25, '#fbe49a'), (.5, '#cf9f3e'), (1, '#4a3008')])
    lead = w.lin('lead', [(0, '#5a5e66'), (.3, '#c5c9d0'), (.6, '#7c828c'), (1, '#2c2f35')])
    e = [path('M1 1 L4 1 L4 13 L1 13 Z', brass), path('M4 2 L27 2 L27 12 L4 12 Z', brass), hl('M5 4.5 L26 4.5', .5, .9, '#fff7d6')]
    if not spent:
        e += [path('M27 2.5 L36 2.5 C42 3 46 5 46 7 C46 9 42 11 36 11.5 L27 11.5 Z', lead), line(30, 2.5, 30, 11.5, '#3c3f45', .6)]
    else:
        e.append('<ellipse cx="27" cy="7" rx="1.2" ry="4.6" fill="#1a1208"/>')
    return w, e

# The long guns' own drawing, on per-weapon defs (see Weapon). Their screws, pins, wood and
# checkering are other pictures than the handguns' (lib.py there), not copies of them.
def screw(wp, x, y, r, ang=30, kind='steel'):
    g = wp.rad('screw_' + kind, [(0, '#e6e9ee' if kind == 'steel' else '#fff1b8'),
                                 (.45, '#8a929e' if kind == 'steel' else '#c99a3a'),
                                 (1, '#262b33' if kind == 'steel' else '#5a3d0e')], .5, .5, .55, .35, .3)
    a = math.radians(ang)
    dx, dy = math.cos(a) * r * .85, math.sin(a) * r * .85
    return (circle(x, y, r + .8, '#0b0d10', 'opacity="0.7"') + circle(x, y, r, g) +
            line(x - dx, y - dy, x + dx, y + dy, '#15181d', max(.8, r * .28), 'stroke-linecap="round"') +
            line(x - dx + .5, y - dy + .6, x + dx + .5, y + dy + .6, '#ffffff', max(.3, r * .08), 'opacity="0.35"'))

def pin(wp, x, y, r, kind='steel'):
    g = wp.rad('pin_' + kind, [(0, '#f2f4f7' if kind == 'steel' else '#fff3c0'),
                               (.5, '#7d8694' if kind == 'steel' else '#b8862a'),
                               (1, '#1d2127' if kind == 'steel' else '#4a320a')], .5, .5, .6, .35, .3)
    return circle(x, y, r + .7, '#07080a', 'opacity="0.6"') + circle(x, y, r, g)

def grain_ink(rnd, pal, inks):
    """A grain line's colour, opacity and width: inks are (share up to, palette index, opacity
    range, width range), and the first whose share a random draw falls under is taken."""
    r = rnd.random()
    for upto, k, op, w in inks:
        if r < upto:
            return pal[k], rnd.uniform(*op), rnd.uniform(*w)
    upto, k, op, w = inks[-1]
    return pal[k], rnd.uniform(*op), rnd.uniform(*w)

def wood(wp, d, bbox, angle=0, seed=1, tone='walnut', density=1.0, shade=True, stroke=True):
    """Wood: base colour, grain curves along `angle`, soft top light and bottom shadow."""
    rnd = random.Random(seed)
    pal = {
        'walnut': ('#7a4524', '#a8683a', '#5a2f17', '#3b1d0c', '#c98a52'),
        'oil':    ('#8a5128', '#b87a43', '#663718', '#41200c', '#d89a5c'),
        'birch':  ('#9a6235', '#c58a52', '#754321', '#4e2a12', '#e0a96c'),
    }[tone]
    base = wp.lin('wood_' + tone, [(0, pal[1]), (.45, pal[0]), (1, pal[2])])
    cp = wp.clip(d, 'wclip')
    x0, y0, x1, y1 = bbox
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    L = math.hypot(x1 - x0, y1 - y0) * 1.2
    out = [path(d, base)]
    g = []
    n = int((y1 - y0 + (x1 - x0) * abs(math.sin(math.radians(angle)))) / 3.2 * density) + 8
    span = (y1 - y0) * 1.0 + (x1 - x0) * abs(math.sin(math.radians(angle))) + 40
    for i in range(n):
        off = -span / 2 + span * (i + rnd.random() * .8) / n
        amp = rnd.uniform(1, 7)
        fr = rnd.uniform(.004, .012)
        ph = rnd.uniform(0, 6.3)
        amp2, fr2 = rnd.uniform(0, 2.5), rnd.uniform(.02, .05)
        pts = []
        steps = 36
        for k in range(steps + 1):
            t = -L / 2 + L * k / steps
            v = off + amp * math.sin(t * fr + ph) + amp2 * math.sin(t * fr2 + ph * 2)
            a = math.radians(angle)
            pts.append((cx + t * math.cos(a) - v * math.sin(a), cy + t * math.sin(a) + v * math.cos(a)))
        dd = 'M%s %s' % (f(pts[0][0]), f(pts[0][1])) + ''.join(
            ' L%s %s' % (f(x), f(y)) for x, y in pts[1:])
        col, op, w = grain_ink(rnd, pal, ((.55, 3, (.12, .35), (.5, 1.6)), (.8, 2, (.2, .45), (1.5, 4)),
                                          (1, 4, (.12, .3), (.6, 2.2))))
        g.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" opacity="%s"/>' % (dd, col, f(w), f(op)))
    out.append('<g clip-path="%s">%s' % (cp, ''.join(g)))
    if shade:
        sh = wp.lin('wood_shade', [(0, '#fff2dc', .28), (.18, '#ffffff', .04), (.55, '#000000', 0), (1, '#000000', .45)])
        out.append(path(d, sh))
    out.append('</g>')
    if stroke:
        out.append(path(d, 'none', '#24120a', 1.4, 'stroke-opacity="0.85" stroke-linejoin="round"'))
    return out

def checkering(wp, d, spacing=4.2, angle=28, col='#2a1408'):
    """Diamond checkering clipped to a panel, with a border line."""
    pid = 'check_%s' % f(spacing).replace('.', '_')
    body = ('<path d="M0 0L0 %s" stroke="%s" stroke-width="1.3" opacity="0.75"/>'
            '<path d="M1.4 0L1.4 %s" stroke="#f0c080" stroke-width="0.5" opacity="0.25"/>' % (f(spacing), col, f(spacing)))
    p1 = wp.pattern(pid + 'a', spacing, spacing, body, 'rotate(%s)' % f(angle))
    p2 = wp.pattern(pid + 'b', spacing, spacing, body, 'rotate(%s)' % f(-angle))
    return [path(d, '#000000', extra='opacity="0.18"'), path(d, p1), path(d, p2),
            path(d, 'none', col, 1.2, 'opacity="0.8"')]

def hl(d, op=.45, w=1.2, col='#ffffff'):
    """A thin specular edge."""
    return path(d, 'none', col, w, 'stroke-opacity="%s" stroke-linecap="round"' % f(op))

def case_colours(wp, d, bbox, seed=3):
    """Case-hardening mottles over a steel base, clipped to the part."""
    rnd = random.Random(seed)
    cp = wp.clip(d, 'cclip')
    x0, y0, x1, y1 = bbox
    cols = ['#3a5d9c', '#6a4a7e', '#c08a3a', '#2b3f6b', '#9a8a70', '#d2a452', '#4f7fb8', '#1f2a44', '#b07a3a', '#5a6a80']
    g = [path(d, wp.lin('case_base', [(0, '#9aa2ad'), (.5, '#5c6470'), (1, '#2a2f38')]))]
    for i, c in enumerate(cols):
        wp.rad('cc%d' % i, [(0, c, .85), (.6, c, .35), (1, c, 0)])
    fid = wp.key + '_caseblur'
    wp.add_def(fid, '<filter id="%s" x="-10%%" y="-10%%" width="120%%" height="120%%"><feGaussianBlur stdDeviation="3"/></filter>' % fid)
    g.append('<g filter="url(#%s)" opacity="0.9">' % fid)
    for i in range(int((x1 - x0) * (y1 - y0) / 300) + 14):
        c = rnd.randrange(len(cols))
        cx, cy = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        rx, ry = rnd.uniform(5, 22), rnd.uniform(3, 12)
        g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="url(#%s_cc%d)" transform="rotate(%s %s %s)"/>'
                 % (f(cx), f(cy), f(rx), f(ry), wp.key, c, f(rnd.uniform(-40, 40)), f(cx), f(cy)))
    g.append('</g>')
    g.append(path(d, wp.lin('case_gloss', [(0, '#ffffff', .35), (.25, '#ffffff', .05), (.7, '#000000', .05), (1, '#000000', .4)])))
    return ['<g clip-path="%s">%s</g>' % (cp, ''.join(g))]

def sheen(wp, d, name='sheen'):
    """Soft horizontal reflection band across a flat metal side."""
    g = wp.lin(name, [(0, '#ffffff', 0), (.3, '#ffffff', .07), (.45, '#ffffff', .16), (.55, '#ffffff', .05), (.8, '#000000', .1), (1, '#000000', .25)], 0, 0, 1, 0)
    return path(d, g, extra='fill-rule="evenodd"')


# ---- shaped stocks ------------------------------------------------------------------------
# A buttstock is not a board: its grain runs from the butt along the wrist into the grip, its
# edges are rounded, the comb is a rounded ridge on top and the wrist or pistol grip swells out
# of the side. `stock` draws all of that from the stock's outline and two of its lines, the top
# (butt to wrist, along the comb) and the bottom (butt to the toe line and down the grip).
def _along(pts, n):
    """n + 1 points spaced evenly along a polyline."""
    segs = [math.hypot(x1 - x0, y1 - y0) for (x0, y0), (x1, y1) in zip(pts, pts[1:])]
    total = sum(segs)
    out, i, acc = [], 0, 0.0
    for k in range(n + 1):
        s = total * k / n
        while i < len(segs) - 1 and acc + segs[i] < s:
            acc += segs[i]
            i += 1
        t = (s - acc) / segs[i] if segs[i] else 0
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return out


def _extend(pts, by):
    """The polyline lengthened at both ends along its end segments (the clip trims it)."""
    def out(a, b):
        d = math.hypot(a[0] - b[0], a[1] - b[1]) or 1
        return (a[0] + (a[0] - b[0]) / d * by, a[1] + (a[1] - b[1]) / d * by)
    return [out(pts[0], pts[1])] + list(pts) + [out(pts[-1], pts[-2])]


def _polyline(pts):
    return 'M%s %s' % (f(pts[0][0]), f(pts[0][1])) + ''.join(' L%s %s' % (f(x), f(y)) for x, y in pts[1:])


def stock(wp, d, top, bottom, seed=1, tone='walnut', comb=None, swell=(), density=1.0):
    """A shaped wooden stock with outline d. top and bottom are its upper and lower lines from the
    butt forward (a few points each; the grain is drawn between them, so it bends down into a
    pistol grip where the bottom line does); comb is the comb's ridge line from the heel to its
    nose (a rounded highlight with the cheek's flat below it); swell is a list of ellipses
    (cx, cy, rx, ry, degrees) where the wrist or the grip rounds out towards the light."""
    rnd = random.Random(seed)
    pal = {
        'walnut': ('#7a4524', '#a8683a', '#5a2f17', '#3b1d0c', '#c98a52'),
        'oil':    ('#8a5128', '#b87a43', '#663718', '#41200c', '#d89a5c'),
    }[tone]
    base = wp.lin('stock_' + tone, [(0, pal[1]), (.45, pal[0]), (1, pal[2])])
    cp = wp.clip(d, 'sclip')
    K = 48
    tp, bt = _along(_extend(top, 40), K), _along(_extend(bottom, 40), K)
    out = [path(d, base), '<g clip-path="%s">' % cp]
    # Grain: lines between the top and bottom lines at a share of the width that wanders a
    # little, so that some lines run together into the long flames of figured wood.
    n = int(34 * density)
    g = []
    for i in range(n):
        s0 = (i + rnd.uniform(.1, .9)) / n
        amp, fr, ph = rnd.uniform(.01, .05), rnd.uniform(1.5, 4.5), rnd.uniform(0, 6.3)
        wob, wfr = rnd.uniform(.4, 2.2), rnd.uniform(9, 22)
        pts = []
        for k in range(K + 1):
            u = k / K
            s = min(1.04, max(-.04, s0 + amp * math.sin(u * fr + ph)))
            (x0, y0), (x1, y1) = tp[k], bt[k]
            w = math.hypot(x1 - x0, y1 - y0) or 1
            px, py = x0 + (x1 - x0) * s, y0 + (y1 - y0) * s
            # The wobble moves the line across the stock, towards the top or the bottom line.
            e = wob * math.sin(u * wfr + ph * 3)
            pts.append((px + (x1 - x0) / w * e, py + (y1 - y0) / w * e))
        col, op, sw = grain_ink(rnd, pal, ((.5, 3, (.15, .35), (.5, 1.4)), (.78, 2, (.2, .4), (1.6, 3.6)),
                                           (1, 4, (.12, .28), (.6, 2))))
        g.append(path(_polyline(pts), 'none', col, sw, 'opacity="%s" stroke-linecap="round"' % f(op)))
    # Pores: short dark ticks along the grain.
    for _ in range(int(140 * density)):
        k = rnd.randrange(2, K - 2)
        s = rnd.uniform(.05, .95)
        (x0, y0), (x1, y1) = tp[k], bt[k]
        (x2, y2), (x3, y3) = tp[k + 1], bt[k + 1]
        a = (x0 + (x1 - x0) * s, y0 + (y1 - y0) * s)
        b = (x2 + (x3 - x2) * s, y2 + (y3 - y2) * s)
        t = rnd.uniform(.2, .5)
        g.append(line(a[0], a[1], a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, pal[3], .8,
                      'opacity="%s" stroke-linecap="round"' % f(rnd.uniform(.2, .45))))
    out += g
    fid = wp.add_def(wp.key + '_soft', '<filter id="%s_soft" x="-5%%" y="-5%%" width="110%%" height="110%%">'
                     '<feGaussianBlur stdDeviation="4"/></filter>' % wp.key)
    soft = 'filter="url(#%s)"' % fid
    # The swell of the wrist or grip: a soft round light, a darker falling-off around it.
    for cx, cy, rx, ry, ang in swell:
        sw = wp.rad('swell', [(0, '#fff0d8', .3), (.5, '#ffe2b8', .08), (.78, '#000000', .12), (1, '#000000', 0)], .5, .5, .5, .38, .34)
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)" %s/>'
                   % (f(cx), f(cy), f(rx), f(ry), sw, f(ang), f(cx), f(cy), soft))
    # The comb: its rounded top catches the key light, the cheek's flat below it is in shade.
    if comb:
        ridge = _polyline([(x, y + 9) for x, y in comb])
        cheek = _polyline([(x, y + 30) for x, y in comb])
        out += [path(ridge, 'none', '#fff0d8', 10, 'opacity="0.3" stroke-linecap="round" ' + soft),
                path(cheek, 'none', '#1a0a04', 9, 'opacity="0.3" stroke-linecap="round" ' + soft)]
    # Rounded edges: the outline darkened inwards, a lit bevel on the edges that face the light
    # (the outline moved down and right shows only along the upper and left edges) and a dark one
    # on those that face away.
    out += [path(d, 'none', '#1a0a04', 18, 'opacity="0.5" ' + soft),
            path(d, 'none', '#ffe6c4', 3, 'opacity="0.45" transform="translate(2.5 3)"'),
            path(d, 'none', '#1a0a04', 4, 'opacity="0.45" transform="translate(-2.5 -3)"'),
            '</g>',
            path(d, 'none', '#24120a', 1.4, 'stroke-opacity="0.85" stroke-linejoin="round"')]
    return out


def buttplate(wp, d, face, kind='pad', spacer=None):
    """The butt's end: a rubber pad (ribbed, with a white-line spacer) or a steel plate, its face
    line (top to toe) lit along the upper edge; spacer is the spacer's outline for a pad."""
    if kind == 'pad':
        fill = wp.lin('bpad', [(0, '#34302c'), (.35, '#1c1a18'), (1, '#060505')], 0, 0, 1, 0)
    else:
        fill = wp.lin('bsteel', [(0, '#2a2e33'), (.3, '#c9cfd6'), (.5, '#f2f4f6'), (.7, '#8d949d'), (1, '#2a2e33')], 0, 0, 1, 0)
    out = [path(d, fill)]
    cp = wp.clip(d, 'bclip')
    (x0, y0), (x1, y1) = face[0], face[-1]
    g = ['<g clip-path="%s">' % cp]
    if kind == 'pad':
        for i in range(1, 12):
            t = i / 12
            y = y0 + (y1 - y0) * t
            g.append(line(x0 - 40, y, x0 + 40, y - 1, '#000', 1.6, 'opacity="0.5"'))
            g.append(line(x0 - 40, y + 1.6, x0 + 40, y + .6, '#6a625a', .7, 'opacity="0.45"'))
    else:
        # Worn steel: the heel and toe rubbed bright, a little pitting along the face.
        rnd = random.Random(len(face))
        for _ in range(40):
            t = rnd.random()
            g.append(circle(x0 + (x1 - x0) * t + rnd.uniform(-6, 6), y0 + (y1 - y0) * t, rnd.uniform(.4, 1.1), '#1b1e22', 'opacity="0.35"'))
        g.append(circle(x0, y0 + 6, 10, '#ffffff', 'opacity="0.2"'))
    g.append('</g>')
    out += g + [path(d, 'none', '#000', 1.2, 'stroke-linejoin="round"'), hl(_polyline(face), .28, 1.6)]
    if spacer:
        out.append(path(spacer, '#e8e2d4', extra='opacity="0.9"'))
    return out
