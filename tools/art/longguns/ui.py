import sys, os, math, random; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

# ---- tool-button icons ---------------------------------------------------------
BTN_DEFS = (linear('bg', [(0, '#3a424c'), (.5, '#20252b'), (1, '#111417')])
            + linear('gl', [(0, '#ffffff', .22), (1, '#ffffff', 0)]))
def button(glyph, dim=False):
    b = ('<rect x="2" y="2" width="60" height="60" rx="13" fill="url(#bg)"/>'
         '<rect x="2.75" y="2.75" width="58.5" height="58.5" rx="12.5" fill="none" stroke="#6c7884" stroke-width="1.5"/>'
         '<path d="M6 16 Q6 6 16 6 L48 6 Q58 6 58 16 L58 24 Q32 30 6 24 Z" fill="url(#gl)"/>')
    if dim:
        return bare_document(64, 64, '<g opacity="0.35">%s</g>' % b, BTN_DEFS)
    return bare_document(64, 64, b + '<g fill="#f2f4f6" stroke="none">%s</g>' % glyph, BTN_DEFS)

W_ = '#f2f4f6'
icons = {}
# 00 fire: round leaving a muzzle burst
burst = []
for i in range(16):
    a = math.pi * 2 * i / 16
    r = 12 if i % 2 == 0 else 5.5
    burst.append((47 + r * math.cos(a), 32 + r * math.sin(a)))
icons['00'] = (path('M10 26 L30 26 C36 26 40 29 42 32 C40 35 36 38 30 38 L10 38 Z', W_) +
               path('M13 26 L13 38', 'none', '#20252b', 2) + path(poly(burst), '#ffcf5a') + circle(47, 32, 3.5, '#fff6d8'))
# 01 reload: slide block with arrows back and forth
icons['01'] = (rect(14, 27, 36, 10, W_, 3) + rect(40, 29, 6, 6, '#20252b', 1) +
               path('M12 19 L24 12 L24 16.5 L48 16.5 L48 21.5 L24 21.5 L24 26 Z', W_) +
               path('M52 45 L40 52 L40 47.5 L16 47.5 L16 42.5 L40 42.5 L40 38 Z', W_))
# 02 lock: padlock
icons['02'] = (path('M22 30 L22 22 C22 14 27 10 32 10 C37 10 42 14 42 22 L42 30', 'none', W_, 5, 'stroke-linecap="round"') +
               rect(16, 29, 32, 24, W_, 4) + circle(32, 39, 4, '#20252b') + path('M30 40 L34 40 L35 47 L29 47 Z', '#20252b'))
# 03 magazine: curved box with a round on top
icons['03'] = (path('M24 16 L40 16 L40 30 C40 38 42 46 46 54 L32 56 C28 48 25 40 24 30 Z', W_) +
               path('M27 24 L37 24 M27.5 32 L37.5 32 M29 40 L39.5 40 M31 48 L42 48', 'none', '#20252b', 1.6) +
               path('M26 9 L38 9 Q43 9 43 12 Q43 15 38 15 L26 15 Z', '#ffcf5a') + rect(22, 9, 5, 6, '#ffcf5a', 1))
# 04 add a round: upright cartridge with plus
icons['04'] = (path('M18 24 C18 16 20 11 23 8 C26 11 28 16 28 24 Z', '#ffcf5a') + rect(17, 25, 12, 24, W_, 1) + rect(15, 49, 16, 5, W_, 1) +
               path('M42 24 L48 24 L48 33 L57 33 L57 39 L48 39 L48 48 L42 48 L42 39 L33 39 L33 33 L42 33 Z', W_))
# 05 moon clip: ring of six rounds with plus
mc = '<circle cx="26" cy="32" r="15" fill="none" stroke="%s" stroke-width="3"/>' % W_
for i in range(6):
    a = math.pi * 2 * i / 6 - math.pi / 2
    mc += circle(26 + 13 * math.cos(a), 32 + 13 * math.sin(a), 5.2, '#ffcf5a', 'stroke="#20252b" stroke-width="1.2"')
    mc += circle(26 + 13 * math.cos(a), 32 + 13 * math.sin(a), 1.6, '#8a6a20')
icons['05'] = mc + path('M47 12 L52 12 L52 19 L59 19 L59 24 L52 24 L52 31 L47 31 L47 24 L40 24 L40 19 L47 19 Z', W_)
# 06 percussion cap onto a nipple
icons['06'] = (path('M22 30 L22 18 Q22 11 32 11 Q42 11 42 18 L42 30 Z', '#f4a66e') + rect(18, 27, 28, 4, '#f4a66e', 1.5) +
               path('M32 33 L32 38', 'none', W_, 2.5) + path('M27 37 L37 37 L32 42 Z', W_) +
               path('M26 44 L38 44 L36 54 L28 54 Z', W_) + rect(22, 54, 20, 4, W_, 1))
# 07 powder flask pouring grains
icons['07'] = (path('M30 20 C20 21 14 30 14 38 C14 47 21 53 30 53 C39 53 46 47 46 38 C46 30 40 21 30 20 Z', W_) +
               path('M25 13 L35 13 L37 21 L23 21 Z', W_) + path('M35 8 L46 4 L48 8 L37 12 Z', W_) +
               path('M22 32 C20 36 20 42 23 46', 'none', '#20252b', 2, 'stroke-linecap="round"') +
               circle(50, 12, 1.6, '#ffcf5a') + circle(52, 18, 1.6, '#ffcf5a') + circle(49, 23, 1.6, '#ffcf5a') + circle(53, 27, 1.4, '#ffcf5a'))
# 08 ramrod going into a muzzle
icons['08'] = (path('M22 38 L22 58 M42 38 L42 58', 'none', W_, 4, 'stroke-linecap="round"') +
               rect(29.5, 10, 5, 40, W_, 1.5) + path('M27 8 L37 8 L36 14 L28 14 Z', W_) +
               path('M46 14 L46 28 M42 24 L46 29 L50 24', 'none', '#ffcf5a', 2.6, 'stroke-linecap="round" stroke-linejoin="round"'))
for k, g in icons.items():
    save('scene_gun/Menu_Guns/%s.svg' % k, button(g))
save('scene_gun/Menu_Guns/xx.svg', button('', True))

# ---- backdrops -----------------------------------------------------------------
def bokeh(rnd, n, x0, x1, y0, y1, cols, rmin, rmax, opmax):
    out = []
    for i in range(n):
        c = rnd.choice(cols)
        out.append('<circle cx="%d" cy="%d" r="%d" fill="url(#%s)" opacity="%s"/>' % (
            rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax), c, f(rnd.uniform(.25, opmax))))
    return ''.join(out)

rnd = random.Random(5)
defs = (linear('wall', [(0, '#1c1814'), (.45, '#2a2119'), (.62, '#17130f'), (1, '#0b0a09')])
        + linear('floor', [(0, '#2b241c'), (1, '#0d0b09')])
        + radial('bw', [(0, '#ffd89a', .9), (.7, '#ffb45a', .35), (1, '#ff9a3a', 0)], None)
        + radial('bo', [(0, '#ffb070', .7), (.75, '#e07a3a', .25), (1, '#c05a20', 0)], None)
        + radial('bc', [(0, '#fff4e0', .8), (.6, '#ffe0b0', .3), (1, '#ffd090', 0)], None)
        + radial('lamp', [(0, '#fff0d0', .85), (.35, '#ffc878', .35), (1, '#ff9a40', 0)])
        + radial('vig', [(.45, '#000', 0), (1, '#000', .75)], .5, .45, .75)
        + '<filter id="soft" x="-5%" y="-5%" width="110%" height="110%"><feGaussianBlur stdDeviation="14"/></filter>')
lanes = []
vx, vy = 960, 470
for i in range(-7, 8):
    xb = 960 + i * 300
    lanes.append('<path d="M%d 1080 L%d %d" stroke="#6a5a44" stroke-width="10" opacity="0.5"/>' % (xb, vx + i * 48, vy + 40))
for i in range(-6, 7):
    x = 960 + i * 170
    lanes.append('<rect x="%d" y="300" width="26" height="210" fill="#0c0a08" opacity="0.8"/>' % (x - 13))
for i in range(-5, 6):
    x = 960 + i * 170 + 85
    lanes.append('<rect x="%d" y="380" width="54" height="70" fill="#d8cbb0" opacity="0.55"/>' % (x - 27))
    lanes.append('<circle cx="%d" cy="412" r="16" fill="#201a14" opacity="0.7"/>' % x)
body = ('<rect width="1920" height="1080" fill="url(#wall)"/>'
        '<path d="M0 520 L1920 520 L1920 1080 L0 1080 Z" fill="url(#floor)"/>'
        '<g filter="url(#soft)">' + ''.join(lanes) +
        '<rect x="0" y="150" width="1920" height="40" fill="#3a2e22"/></g>')
for i in range(9):
    x = 120 + i * 210
    body += '<ellipse cx="%d" cy="170" rx="150" ry="70" fill="url(#lamp)"/>' % x
body += bokeh(rnd, 60, 0, 1920, 60, 560, ['bw', 'bo', 'bc'], 18, 70, .55)
body += bokeh(rnd, 14, 0, 1920, 600, 1000, ['bo', 'bw'], 40, 110, .25)
body += '<rect width="1920" height="1080" fill="#000" opacity="0.25"/><rect width="1920" height="1080" fill="url(#vig)"/>'
save('scene_gun/Menu_Guns/blur.svg', bare_document(1920, 1080, body, defs))

rnd = random.Random(9)
defs2 = (linear('sky', [(0, '#1b2b44'), (.45, '#4a6a8a'), (.62, '#c8a27a'), (.66, '#7a6a50')])
         + linear('field', [(0, '#5a5a32'), (.35, '#3a4024'), (1, '#11140c')])
         + radial('sun', [(0, '#fff2d0', .9), (.25, '#ffd8a0', .5), (1, '#ffb070', 0)])
         + radial('bl', [(0, '#fff0c8', .6), (.7, '#ffd890', .2), (1, '#ffd890', 0)], None)
         + radial('bg2', [(0, '#c8e0a0', .35), (1, '#90b060', 0)], None)
         + radial('vig', [(.45, '#000', 0), (1, '#000', .7)], .5, .45, .75)
         + '<filter id="soft" x="-5%" y="-5%" width="110%" height="110%"><feGaussianBlur stdDeviation="16"/></filter>')
trees = []
for layer, (yb, col, amp) in enumerate([(640, '#2c3a34', 60), (690, '#1c2620', 110)]):
    pts = [(0, 1080), (0, yb)]
    x = 0
    while x < 1920:
        x += rnd.uniform(30, 90)
        pts.append((x, yb - rnd.uniform(10, amp)))
    pts += [(1920, yb), (1920, 1080)]
    trees.append('<path d="%s" fill="%s"/>' % (poly(pts), col))
for i in range(7):
    x = rnd.uniform(100, 1820); h = rnd.uniform(200, 330)
    trees.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#141c16"/>' % (x, 700 - h / 2, h * .35, h / 2))
    trees.append('<rect x="%d" y="%d" width="14" height="%d" fill="#141a14"/>' % (x - 7, 700 - h * .2, h * .3))
body2 = ('<rect width="1920" height="1080" fill="url(#sky)"/>'
         '<ellipse cx="1380" cy="600" rx="420" ry="300" fill="url(#sun)"/>'
         '<g filter="url(#soft)">'
         '<ellipse cx="500" cy="260" rx="380" ry="60" fill="#8aa0b8" opacity="0.35"/><ellipse cx="1300" cy="200" rx="300" ry="45" fill="#9ab0c8" opacity="0.3"/>'
         + ''.join(trees) + '<path d="M0 700 L1920 690 L1920 1080 L0 1080 Z" fill="url(#field)"/>'
         '<path d="M0 820 Q960 760 1920 830" stroke="#6a6a3a" stroke-width="30" fill="none" opacity="0.5"/></g>')
body2 += bokeh(rnd, 30, 900, 1920, 380, 760, ['bl'], 20, 80, .6)
body2 += bokeh(rnd, 16, 0, 1920, 780, 1060, ['bg2'], 40, 120, .5)
body2 += '<rect width="1920" height="1080" fill="#000" opacity="0.3"/><rect width="1920" height="1080" fill="url(#vig)"/>'
save('scene_gun/Menu_Guns/blur2.svg', bare_document(1920, 1080, body2, defs2))

# ---- engine test sprite --------------------------------------------------------------
t = ''
for r, c in [(120, '#f4f1ea'), (100, '#1c1c1c'), (80, '#f4f1ea'), (60, '#c62828'), (40, '#f4f1ea'), (20, '#c62828')]:
    t += circle(128, 128, r, c)
t += '<path d="M128 4 L128 252 M4 128 L252 128" stroke="#6a6a6a" stroke-width="1.5" opacity="0.6"/>'
t += path('M150 112 L212 112 L212 92 L250 128 L150 128 Z', '#ffc107', '#3a2a00', 2, 'stroke-linejoin="round"')   # barb only on top: flips show
t += rect(8, 8, 28, 28, '#1e88e5', 4) + circle(22, 22, 7, '#ffffff')
save('test/test_sprite.svg', bare_document(256, 256, t))

# ---- UI pieces --------------------------------------------------------------------------
g_btn = (linear('b', [(0, '#46505c'), (.5, '#262c33'), (1, '#15181c')])
         + linear('g', [(0, '#fff', .25), (1, '#fff', 0)]))
save('ui/button.svg', bare_document(240, 64, '<rect x="1.5" y="1.5" width="237" height="61" rx="14" fill="url(#b)" stroke="#7c8894" stroke-width="2"/>'
                      '<path d="M8 20 Q8 6 22 6 L218 6 Q232 6 232 20 L232 26 Q120 34 8 26 Z" fill="url(#g)"/>'
                      '<rect x="1.5" y="1.5" width="237" height="61" rx="14" fill="none" stroke="#000" stroke-opacity="0.5" stroke-width="0.8"/>', g_btn))
save('ui/panel.svg', bare_document(512, 512, '<rect x="2" y="2" width="508" height="508" rx="26" fill="#0e1216" stroke="#ffffff" stroke-opacity="0.16" stroke-width="3"/>'
                     '<rect x="10" y="10" width="492" height="492" rx="20" fill="none" stroke="#000" stroke-opacity="0.4" stroke-width="2"/>'))
kn = radial('k', [(0, '#ffffff'), (.6, '#c9ced4'), (1, '#6e757e')], .4, .35, .7)
save('ui/toggle_on.svg', bare_document(64, 64, '<rect x="4" y="18" width="56" height="28" rx="14" fill="#2e9d4a" stroke="#164d24" stroke-width="1.5"/>'
                         '<rect x="6" y="20" width="52" height="10" rx="5" fill="#fff" opacity="0.18"/>' + circle(46, 32, 12, 'url(#k)', 'stroke="#3a4048" stroke-width="1"'), kn))
save('ui/toggle_off.svg', bare_document(64, 64, '<rect x="4" y="18" width="56" height="28" rx="14" fill="#3a4048" stroke="#1a1d21" stroke-width="1.5"/>'
                          '<rect x="6" y="20" width="52" height="10" rx="5" fill="#fff" opacity="0.08"/>' + circle(18, 32, 12, 'url(#k)', 'stroke="#22262b" stroke-width="1"'), kn))
save('ui/slider_track.svg', bare_document(400, 24, '<rect x="2" y="6" width="396" height="12" rx="6" fill="#0c0e11" stroke="#5a6470" stroke-width="1.5"/>'
                            '<rect x="4" y="14" width="392" height="3" rx="1.5" fill="#fff" opacity="0.12"/>'))
save('ui/slider_knob.svg', bare_document(40, 40, circle(20, 21, 17, '#000', 'opacity="0.35"') + circle(20, 20, 16, 'url(#k)', 'stroke="#3a4048" stroke-width="1.5"') +
                           circle(20, 20, 5, '#8a929c'), kn))
cb = (linear('p', [(0, '#2d333a'), (1, '#0f1215')])
      + linear('r', [(0, '#f2d68a'), (.5, '#b08a3a'), (1, '#5a3f10')]))
riv = ''.join(circle(x, y, 3, 'url(#r)') for x, y in [(12, 12), (188, 12), (12, 48), (188, 48)])
save('ui/counter_bg.svg', bare_document(200, 60, '<rect x="1.5" y="1.5" width="197" height="57" rx="10" fill="url(#r)"/>'
                          '<rect x="5" y="5" width="190" height="50" rx="7" fill="url(#p)"/>'
                          '<rect x="9" y="9" width="182" height="42" rx="5" fill="#000" opacity="0.35"/>' + riv, cb))
ar = radial('a', [(0, '#4a545f'), (1, '#15181c')], .5, .35, .7)
base = '<circle cx="48" cy="48" r="44" fill="url(#a)" fill-opacity="0.9" stroke="#8a96a2" stroke-width="2.5"/>'
save('ui/arrow_right.svg', bare_document(96, 96, base + '<path d="M40 26 L62 48 L40 70" fill="none" stroke="#f2f4f6" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>', ar))
save('ui/arrow_left.svg', bare_document(96, 96, base + '<path d="M56 26 L34 48 L56 70" fill="none" stroke="#f2f4f6" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>', ar))
