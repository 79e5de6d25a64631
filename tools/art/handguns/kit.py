"""Drawing helpers for the self-loading and single-shot pistols: bevels, wood, checkering, engraving."""
from lib import *
import math

# Diamond checkering: two crossing line sets at +-32 degrees give long diamonds, as cut by hand.
for _n, _a in (('hatch_a', 32), ('hatch_b', -32)):
    DEFS[_n] = pattern(_n, 6, 6, '<path d="M0 0.8H6" stroke="#000" stroke-opacity=".62" stroke-width="1.6"/>'
                       '<path d="M0 2.6H6" stroke="#fff" stroke-opacity=".16" stroke-width="1"/>', f'rotate({_a})')
# Slanted slide serrations: dark groove with a lit back wall.
DEFS['serr_w'] = pattern('serr_w', 9, 20, '<rect width="4" height="20" fill="#000" fill-opacity=".7"/>'
                         '<rect x="4" width="1.6" height="20" fill="#fff" fill-opacity=".22"/>')
# Moulded grip texture for polymer: fine pebbling.
DEFS['pebble'] = ('<filter id="pebble" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                  '<feTurbulence type="fractalNoise" baseFrequency="0.45" numOctaves="2" seed="5" result="n"/>'
                  '<feDiffuseLighting in="n" surfaceScale="1.6" lighting-color="#fff" result="l"><feDistantLight azimuth="235" elevation="55"/></feDiffuseLighting>'
                  '<feComposite in="l" in2="SourceGraphic" operator="arithmetic" k1="1" k2="0" k3="0" k4="0"/></filter>')
# Walnut with figure: long grain plus slow, wavy colour change.
DEFS['woodfig'] = ('<filter id="woodfig" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.004 0.06" numOctaves="4" seed="19" result="n"/>'
    '<feColorMatrix in="n" type="matrix" values="0 0 0 0 0.14  0 0 0 0 0.05  0 0 0 0 0.01  -2.8 0 0 0 1.75" result="g"/>'
    '<feTurbulence type="turbulence" baseFrequency="0.0025 0.02" numOctaves="2" seed="4" result="w"/>'
    '<feColorMatrix in="w" type="matrix" values="0 0 0 0 0.95  0 0 0 0 0.62  0 0 0 0 0.3  1.1 0 0 0 -.35" result="wl"/>'
    '<feMerge result="m"><feMergeNode in="SourceGraphic"/><feMergeNode in="wl"/><feMergeNode in="g"/></feMerge>'
    '<feComposite in="m" in2="SourceGraphic" operator="in"/></filter>')
# Moulded plastic's own skin: a faint matte stipple over the whole piece (finer than the grip's
# pebbling), so that a flat side reads as moulded, not painted.
DEFS['matte'] = ('<filter id="matte" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                 '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="1" seed="11" result="n"/>'
                 '<feDiffuseLighting in="n" surfaceScale="0.9" lighting-color="#fff" result="l"><feDistantLight azimuth="225" elevation="60"/></feDiffuseLighting>'
                 '<feComposite in="l" in2="SourceGraphic" operator="arithmetic" k1="1" k2="0" k3="0" k4="0"/></filter>')
DEFS['blur1'] = '<filter id="blur1" x="-.1" y="-.1" width="1.2" height="1.2"><feGaussianBlur stdDeviation="1.2"/></filter>'
lin('walnut_dk', [(0, '#7a4524'), (.5, '#5a2f17'), (1, '#3a1c0a')], 0, 0, 1, 1)
lin('walnut_md', [(0, '#a8683a'), (.45, '#7a4524'), (1, '#5a2f17')], 0, 0, 1, 1)
lin('nickel_v', [(0, '#5f646b'), (.1, '#b9bfc6'), (.2, '#fbfcfd'), (.28, '#e2e6ea'), (.4, '#a3a9b0'), (.7, '#80868e'), (.9, '#61666d'), (1, '#a5abb2')])
lin('nickel_f', [(0, '#f6f8fa'), (.3, '#d4d8dd'), (.65, '#aab0b7'), (1, '#8a9098')], 0, 0, .35, 1)
lin('bore_h', [(0, '#000'), (.6, '#0b0c0e'), (1, '#34383f')])
lin('orange_dk', [(0, '#e2580e'), (.5, '#c24407'), (1, '#8a2a02')], 0, 0, .3, 1)
lin('shadow_v', [(0, '#000'), (1, '#000')])
DEFS['shade_lr'] = linear('shade_lr', [(0, '#000', .35), (.25, '#000', 0), (.7, '#fff', .0), (1, '#000', .3)], 0, 0, 1, 0, num=short)
DEFS['round_sh'] = linear('round_sh', [(0, '#fff', .28), (.2, '#fff', .05), (.55, '#000', 0), (1, '#000', .45)], num=short)


class Ids:
    """Clip ids unique within a weapon, so a composed file never has two of one name."""
    def __init__(self, row):
        self.row, self.n = row, 0
    def __call__(self, tag='c'):
        self.n += 1
        return f'w{self.row}{tag}{self.n}'


def clip(cid, d, inner, rule='nonzero'):
    # The pistols' clips always name their rule, the revolvers' never do: same clip, other default.
    return clipped(cid, d, inner, rule)


def bevel(cid, d, hi=.45, lo=.5, w=3.0, o=1.6, rule='nonzero'):
    """Lit upper edges and shaded lower edges inside a shape: its own outline, shifted, clipped to it."""
    return clip(cid, d, f'<path d="{d}" fill="none" stroke="#fff" stroke-opacity="{hi}" stroke-width="{w}" transform="translate({o*.4:.2f} {o})" fill-rule="{rule}"/>'
                        f'<path d="{d}" fill="none" stroke="#000" stroke-opacity="{lo}" stroke-width="{w}" transform="translate({-o*.4:.2f} {-o})" fill-rule="{rule}"/>', rule)


def solid(ids, d, fill, hi=.45, lo=.5, sheen=.5, sw=1.3, rule='nonzero', bw=3.0):
    """A machined or moulded piece: fill, sheen, bevelled edges, dark outline."""
    fr = f' fill-rule="{rule}"'
    s = P(d, fill, None, extra=fr)
    if sheen:
        s += P(d, 'url(#sheen)', None, extra=fr + f' opacity="{sheen}"')
    s += bevel(ids(), d, hi, lo, bw, rule=rule)
    s += P(d, 'none', '#000', sw, .8, extra=fr)
    return s


def moulded(ids, d, tone, box, seams=(), pins=(), op=.3, rule='nonzero'):
    """The skin of a plastic moulding laid over a piece: the matte stipple in tone across box
    (x, y, w, h), the mould's parting seams (thin lines with a lit lip below) and the round
    marks its ejector pins leave."""
    x, y, bw, bh = box
    inner = f'<rect x="{x}" y="{y}" width="{bw}" height="{bh}" fill="{tone}" filter="url(#matte)" opacity="{op}"/>'
    for sd in seams:
        inner += P(sd, 'none', '#000', 1.1, .45) + f'<path d="{sd}" fill="none" stroke="#fff" stroke-opacity=".14" stroke-width="1" transform="translate(.6 1.2)"/>'
    for px, py, r in pins:
        inner += (f'<circle cx="{px}" cy="{py}" r="{r}" fill="#000" fill-opacity=".12" stroke="#000" stroke-opacity=".35" stroke-width="1"/>'
                  f'<path d="M{px - r * .7:.1f} {py + r * .7:.1f}A{r} {r} 0 0 0 {px + r * .7:.1f} {py + r * .7:.1f}" fill="none" stroke="#fff" stroke-opacity=".18" stroke-width="1"/>')
    return clip(ids(), d, inner, rule)


def wood(ids, d, ang, cx, cy, size=900, grad='walnut_md', hi=.35, lo=.55, filt='woodfig'):
    s = grain_fill(ids('g'), d, ang, grad, cx, cy, size, filt)
    s += P(d, 'url(#round_sh)', None)
    s += bevel(ids(), d, hi, lo, 4, 2)
    s += P(d, 'none', '#1a0a02', 1.3, .85)
    return s


def checkering(ids, d, border='#1a0b03', bop=.7):
    s = clip(ids(), d, f'<rect x="0" y="0" width="1200" height="1100" fill="url(#hatch_a)"/><rect x="0" y="0" width="1200" height="1100" fill="url(#hatch_b)"/>')
    return s + P(d, 'none', border, 1.6, bop) + HL(d, .12, 1)


def pts(path_pts):
    return 'M' + 'L'.join(f'{x:.1f} {y:.1f}' for x, y in path_pts)


def scroll(cx, cy, r, turns=1.6, a0=0.0, sgn=1, leaves=True):
    """One engraver's scroll: a spiral from the eye outward, with small leaves cut off its outer turn."""
    n = int(28 * turns)
    p = []
    for i in range(n + 1):
        t = i / n
        a = a0 + sgn * t * turns * 2 * math.pi
        rr = r * (0.15 + 0.85 * t)
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = pts(p)
    if leaves:
        for k in (0.55, 0.75, 0.92):
            i = int(k * n)
            x, y = p[i]
            a = a0 + sgn * k * turns * 2 * math.pi
            ox, oy = math.cos(a), math.sin(a)
            tx, ty = -math.sin(a) * sgn, math.cos(a) * sgn
            L = r * 0.38
            ex, ey = x + ox * L * .6 - tx * L * .5, y + oy * L * .6 - ty * L * .5
            d += f'M{x:.1f} {y:.1f}Q{x + ox*L:.1f} {y + oy*L:.1f} {ex:.1f} {ey:.1f}'
    return d


def engrave(d, op=.55, w=1.3, c='#2a2e34'):
    return (f'<path d="{d}" fill="none" stroke="{c}" stroke-opacity="{op}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#fff" stroke-opacity="{op*.55}" stroke-width="{w*.6}" stroke-linecap="round" transform="translate(.8 1)"/>')


def scroll_band(x0, x1, y, r, a0=0.0):
    """A running band of alternating scrolls between x0 and x1 on centre line y."""
    d, x, sgn = '', x0 + r, 1
    while x < x1 - r * .8:
        d += scroll(x, y, r, 1.4, a0 + (0 if sgn > 0 else math.pi), sgn)
        nx = x + r * 1.9
        d += f'M{x + r*.2:.1f} {y - sgn*r:.1f}C{x + r:.1f} {y - sgn*r*1.2:.1f} {nx - r:.1f} {y + sgn*r*1.2:.1f} {nx - r*.2:.1f} {y + sgn*r:.1f}'
        x, sgn = nx, -sgn
    return d


def screw_head(x, y, r, fin='blued', ang=30):
    return screw(x, y, r, fin, ang) + circle(x, y, r+1.2, 'none', 'stroke="#000" stroke-opacity=".35" stroke-width="1"', num=str)
