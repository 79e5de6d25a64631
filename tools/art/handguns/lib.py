import re, os, math, sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import *  # noqa: E402,F401
DEFS = {}

def lin(id, stops, x1=0, y1=0, x2=0, y2=1, extra=''):
    DEFS[id] = linear(id, stops, x1, y1, x2, y2, extra)

def rad(id, stops, cx=.4, cy=.35, r=.7):
    DEFS[id] = radial(id, stops, cx, cy, r)

FIN = {
 'blued': dict(v=[(0,'#151a22'),(.1,'#3d4860'),(.2,'#8e9cb8'),(.27,'#b9c6dd'),(.36,'#4a566d'),(.6,'#1a2029'),(.86,'#0b0e13'),(1,'#262e3b')],
               f=[(0,'#46526a'),(.35,'#2b3342'),(.7,'#1a1f29'),(1,'#10141a')],
               r=[(0,'#9aa8c4'),(.5,'#3a4558'),(1,'#10141a')]),
 'black': dict(v=[(0,'#0b0c0e'),(.12,'#2c3036'),(.22,'#62676f'),(.28,'#3f434a'),(.45,'#17191c'),(.85,'#08090a'),(1,'#1d1f23')],
               f=[(0,'#3a3e45'),(.4,'#23262b'),(.75,'#15171a'),(1,'#0c0d0f')],
               r=[(0,'#7b8089'),(.5,'#2a2d33'),(1,'#0a0b0c')]),
 'ss':    dict(v=[(0,'#6a7077'),(.1,'#b8bec5'),(.2,'#f4f6f8'),(.27,'#dfe3e7'),(.38,'#9aa0a8'),(.65,'#757b83'),(.86,'#585d64'),(1,'#9ba1a8')],
               f=[(0,'#eef1f4'),(.3,'#c6cbd1'),(.7,'#9ca2a9'),(1,'#7d838b')],
               r=[(0,'#ffffff'),(.5,'#b3b9c0'),(1,'#6a7077')]),
 'brass': dict(v=[(0,'#5a3e0e'),(.12,'#b88a34'),(.22,'#f6df9a'),(.3,'#d7ad55'),(.5,'#9a6e22'),(.85,'#65450f'),(1,'#8d6620')],
               f=[(0,'#f1d488'),(.35,'#cfa24c'),(.7,'#a87a2a'),(1,'#7c5716')],
               r=[(0,'#fff0b8'),(.5,'#c99a40'),(1,'#6e4c12')]),
 'orange':dict(v=[(0,'#8e2604'),(.12,'#d9520e'),(.22,'#ff9a55'),(.3,'#f57626'),(.55,'#d64c0b'),(.88,'#9a2d04'),(1,'#bd3f08')],
               f=[(0,'#ff8c3e'),(.4,'#ee6518'),(.8,'#cf4b0a'),(1,'#b03c06')],
               r=[(0,'#ffc08a'),(.5,'#f06a1c'),(1,'#a03204')]),
 'case':  dict(v=[(0,'#4a4c50'),(.12,'#8a8e94'),(.22,'#d6dade'),(.3,'#a7abb0'),(.55,'#6d7075'),(.88,'#44464a'),(1,'#6a6d72')],
               f=[(0,'#b9bcc0'),(.4,'#8f9397'),(.8,'#6b6e73'),(1,'#55585c')],
               r=[(0,'#e8eaec'),(.5,'#8f9397'),(1,'#45474b')]),
 'steel': dict(v=[(0,'#3a3d42'),(.12,'#7b8087'),(.22,'#cdd2d8'),(.3,'#979ca3'),(.55,'#5a5e64'),(.88,'#2f3236'),(1,'#4d5157')],
               f=[(0,'#a7acb2'),(.4,'#7d8288'),(.8,'#5a5e64'),(1,'#44474c')],
               r=[(0,'#e0e3e6'),(.5,'#7d8288'),(1,'#35383c')]),
 'brown': dict(v=[(0,'#1e130c'),(.12,'#4a3020'),(.22,'#9a7356'),(.3,'#6b4a33'),(.55,'#3a2618'),(.88,'#1a100a'),(1,'#33221a')],
               f=[(0,'#5e4230'),(.4,'#43301f'),(.8,'#2d1f14'),(1,'#21170f')],
               r=[(0,'#a58466'),(.5,'#4a3322'),(1,'#1a120b')]),
}
for k, v in FIN.items():
    lin(k+'_v', v['v'])
    lin(k+'_f', v['f'], 0, 0, .35, 1)
    rad(k+'_r', v['r'])
# reversed vertical (concave, e.g. flutes / bore)
lin('hole_v', [(0,'#000'),(.5,'#111317'),(1,'#3a3f47')])
rad('bore_r', [(0,'#000'),(.7,'#07080a'),(1,'#2a2e35')], .5, .5, .5)
lin('shade_b', [(0,'#000',),(1,'#000')])
# woods
lin('walnut', [(0,'#8a4a22'),(.45,'#6e3616'),(1,'#4a220c')], 0, 0, 1, 1)
lin('walnut_l', [(0,'#a8612e'),(.5,'#8a4a22'),(1,'#5e2e12')], 0, 0, 1, 1)
lin('rosewood', [(0,'#6a2a18'),(.5,'#4e1c10'),(1,'#2e0e07')], 0, 0, 1, 1)
lin('rubber', [(0,'#2a2b2e'),(.5,'#18191b'),(1,'#0c0c0d')], 0, 0, 1, 1)
lin('orange_plastic', [(0,'#ff8a3a'),(.5,'#ec5f14'),(1,'#b8420a')], 0, 0, 1, 1)
lin('gloss', [(0,'#fff',),(1,'#fff')])
lin('fade_w', [(0,'#ffffff'),(1,'#ffffff')])
DEFS['sheen'] = linear('sheen', [(0, '#fff', .35), (.35, '#fff', 0), (.8, '#000', 0), (1, '#000', .35)], num=short)
DEFS['woodgrain'] = ('<filter id="woodgrain" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.006 0.11" numOctaves="4" seed="7" result="n"/>'
    '<feColorMatrix in="n" type="matrix" values="0 0 0 0 0.16  0 0 0 0 0.06  0 0 0 0 0.01  -2.4 0 0 0 1.55" result="g"/>'
    '<feComposite in="g" in2="SourceGraphic" operator="atop"/></filter>')
DEFS['casecolor'] = ('<filter id="casecolor" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.018 0.024" numOctaves="3" seed="11" result="n"/>'
    '<feColorMatrix in="n" type="matrix" values="1.1 -.4 0 0 .05  0 .8 -.3 0 .1  -.5 0 1.6 0 0  0 0 0 0 .34" result="c"/>'
    '<feComposite in="c" in2="SourceGraphic" operator="atop"/></filter>')
DEFS['stipple'] = ('<filter id="stipple" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
    '<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="1" seed="3" result="n"/>'
    '<feColorMatrix in="n" type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0.5 0 0 0 -.3" result="g"/>'
    '<feComposite in="g" in2="SourceGraphic" operator="atop"/></filter>')
DEFS['soft'] = '<filter id="soft" x="-.2" y="-.2" width="1.4" height="1.4"><feGaussianBlur stdDeviation="2"/></filter>'
def checker_def(id, step=7, ang=35, dark='#000', light='#fff', op=.5):
    DEFS[id] = pattern(id, step, step, f'<path d="M0 0H{step}M0 0V{step}" stroke="{dark}" stroke-opacity="{op}" stroke-width="2"/>'
                       f'<path d="M0 1.6H{step}M1.6 0V{step}" stroke="{light}" stroke-opacity="{op*.4}" stroke-width="1"/>', f'rotate({ang})')
checker_def('chk', 7, 35)
checker_def('chk_fine', 4.5, 45, op=.6)
DEFS['knurl'] = pattern('knurl', 4, 4, '<path d="M0 0H4M0 0V4" stroke="#000" stroke-opacity=".55" stroke-width="1.3"/>', 'rotate(45)')
DEFS['serr'] = pattern('serr', 5, 10, '<rect width="2.2" height="10" fill="#000" fill-opacity=".55"/>'
                       '<rect x="2.2" width="1" height="10" fill="#fff" fill-opacity=".18"/>')

# The numbers of these pictures stand as written (num=str); extra comes with its leading space.
def P(d, fill, stroke='#000', sw=1.4, so=.7, extra=''):
    more = f'stroke-opacity="{so}" stroke-linejoin="round"{extra}' if stroke else extra.lstrip()
    return path(d, fill, stroke, sw, more, num=str)

# Not the long guns' hl: the committed files have the opacity before the width here.
def HL(d, op=.45, w=2, c='#fff', cap='round'):
    return path(d, 'none', extra=f'stroke="{c}" stroke-opacity="{op}" stroke-width="{w}" stroke-linecap="{cap}"')

def SH(d, op=.4, w=2):
    return HL(d, op, w, '#000')

def screw(x, y, r, fin='blued', ang=30, slot=True):
    a = math.radians(ang); dx, dy = math.cos(a)*r*.8, math.sin(a)*r*.8
    s = circle(x, y, r, f'url(#{fin}_r)', 'stroke="#000" stroke-opacity=".75" stroke-width="1.2"', num=str)
    s += circle(x, y, r-1.2, 'none', 'stroke="#fff" stroke-opacity=".25" stroke-width="1"', num=str)
    if slot:
        s += f'<path d="M{x-dx:.1f} {y-dy:.1f}L{x+dx:.1f} {y+dy:.1f}" stroke="#000" stroke-opacity=".8" stroke-width="{max(1.2, r*.28):.1f}" stroke-linecap="round"/>'
    return s

def pin(x, y, r, fin='blued'):
    return screw(x, y, r, fin, slot=False)

def grain_fill(uid, d, ang, grad='walnut', cx=0, cy=0, size=700, filt='woodgrain'):
    """Wood: a gradient rect with grain noise, rotated so the grain runs at ang degrees, clipped to d."""
    return clipped(uid, d, f'<g transform="rotate({ang} {cx} {cy})">'
                   f'<rect x="{cx-size/2}" y="{cy-size/2}" width="{size}" height="{size}" fill="url(#{grad})" filter="url(#{filt})"/></g>')

DEFS[LIGHT_ID] = light_filter()

def used_defs(body):
    ids, todo = [], re.findall(r'url\(#([\w-]+)\)|href="#([\w-]+)"', body)
    todo = [a or b for a, b in todo]
    while todo:
        i = todo.pop(0)
        if i in ids or i not in DEFS: continue
        ids.append(i)
        todo += [a or b for a, b in re.findall(r'url\(#([\w-]+)\)|href="#([\w-]+)"', DEFS[i])]
    return ''.join(DEFS[i] for i in ids)

def svg(w, h, body, title=''):
    return document(w, h, title, used_defs(body), body)

class Weapon:
    def __init__(self, row, short, title, w, h):
        self.row, self.short, self.title, self.w, self.h = row, short, title, w, h
        self.parts, self.loose = [], []
        self.xf = (1, 0, 0)
    def tp(self, p):
        if p is None: return None
        s, tx, ty = self.xf
        return [round(p[0]*s+tx, 1), round(p[1]*s+ty, 1)]
    def wrap(self, body):
        s, tx, ty = self.xf
        if self.xf == (1, 0, 0): return body
        return f'<g transform="matrix({s} 0 0 {s} {tx} {ty})">{body}</g>'
    def part(self, name, body, pivot=None, note='', **kw):
        self.parts.append(dict(name=name, body=body, pivot=pivot, note=note, **kw))
    def item(self, name, w, h, body, pivot, note='', **kw):
        self.loose.append(dict(name=name, w=w, h=h, body=body, pivot=pivot, note=note, **kw))
    def write(self):
        folder = f'row{self.row:02d}_{self.short}'
        js = dict(weapon=self.title, row=self.row, canvas=[self.w, self.h], px_per_unit=100,
                  origin_note='pivots are canvas pixels, x right, y down, from the top-left corner', parts=[], items=[])
        for p in self.parts:
            save_piece(folder, p['name'], svg(self.w, self.h, f'<g id="{p["name"]}">{lit(self.wrap(p["body"]))}</g>', f'{self.title}: {p["name"]}'))
            e = dict(file=p['name']+'.svg', pivot=self.tp(p['pivot']))
            for k in ('motion', 'note'):
                if p.get(k): e[k] = p[k]
            js['parts'].append(e)
        for it in self.loose:
            save_piece(folder, it['name'], svg(it['w'], it['h'], f'<g id="{it["name"]}">{it["body"]}</g>', f'{self.title}: {it["name"]}'))
            e = dict(file=it['name']+'.svg', canvas=[it['w'], it['h']], pivot=it['pivot'])
            for k in ('seat', 'scale', 'chambers', 'note'):
                if it.get(k) is not None: e[k] = self.tp(it[k]) if k == 'seat' else it[k]
            js['items'].append(e)
        save_json(f'weapons/{folder}/parts.json', js)
        body = ''.join(f'<g id="{p["name"]}">{lit(self.wrap(p["body"]))}</g>' for p in self.parts)
        save(f'scene_gun/Menu_Guns/weapon_{self.row:02d}.svg', svg(self.w, self.h, body, self.title))
        return f'{ART}/weapons/{folder}'
