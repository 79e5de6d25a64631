import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

W = Weapon('r10', 1950, 360)
BRIGHT = W.lin('bright', [(0, '#4e545c'), (.12, '#9aa2ac'), (.3, '#f4f6f8'), (.42, '#b7bec7'), (.7, '#6d747e'), (.92, '#3b4047'), (1, '#22262b')])
BANDG = W.lin('bandg', [(0, '#3b4047'), (.3, '#c9cfd6'), (.5, '#f2f4f6'), (.7, '#8d949d'), (1, '#2a2e33')], 0, 0, 1, 0)

# ---- stock (walnut, full length, butt plate, trigger guard) ------------------
stock_d = ('M1806 142 L1812 146 L1812 172 C1812 176 1808 178 1802 178 L700 182 L600 194 L566 206 '
           'C520 208 480 210 440 210 C410 211 392 212 380 216 C300 250 160 296 30 330 L34 168 '
           'C160 164 300 158 400 150 C430 148 450 146 470 142 L560 140 Z')
st = stock(W, stock_d, top=[(34, 168), (400, 150), (470, 142), (560, 140), (1806, 142)],
           bottom=[(30, 330), (380, 216), (440, 210), (566, 206), (700, 182), (1802, 178)],
           seed=51, tone='oil', comb=[(40, 168), (200, 161), (392, 151)], swell=[(440, 180, 56, 24, -6)], density=1.2)
bp_d = 'M34 166 L24 166 Q18 167 18 174 L16 326 Q16 334 26 333 L32 330 Z'
st += buttplate(W, bp_d, [(21, 170), (19, 328)], 'steel') + [screw(W, 25, 190, 2.6, 30), screw(W, 22, 310, 2.6, 100)]
nose_d = 'M1790 140 L1814 141 Q1820 142 1820 150 L1820 172 Q1820 179 1812 179 L1790 179 Z'
st += [path(nose_d, BANDG), path(nose_d, 'none', '#1b1e22', 1)]
# iron trigger guard with bow and long tangs
guard_d = ('M380 212 L560 204 L566 208 L546 212 C540 232 526 248 500 250 L470 250 C452 250 440 240 436 218 L384 218 Z '
           'M448 218 C452 234 460 242 474 242 L498 242 C514 242 528 232 532 213 Z')
st += [path(guard_d, BANDG, extra='fill-rule="evenodd"'), path(guard_d, 'none', '#1b1e22', 1, 'fill-rule="evenodd"'),
       screw(W, 396, 215, 2.4, 0), screw(W, 556, 208, 2.4, 40),
       circle(480, 258, 7, 'none', 'stroke="#9aa2ac" stroke-width="2.5"'), rect(476, 248, 8, 6, '#7b828b')]
W.part('stock', st, pivot=[30, 250], moves='static')

# ---- barrel with bolster, nipple and sights ------------------------------------
bar = [path('M560 120 L1924 128 L1924 152 L560 160 Z', BRIGHT), hl('M566 126 L1920 132', .55, 1.4),
       path('M1918 128 L1928 128.2 Q1931 140 1928 151.8 L1918 152 Z', W.lin('muz', [(0, '#3b4047'), (.3, '#dde2e8'), (1, '#2a2e33')])),
       # breech plug tang going back along the wrist
       path('M562 122 L470 134 L470 142 L562 140 Z', BRIGHT), screw(W, 488, 137, 2.6, 60),
       # bolster with clean-out screw and nipple
       path('M560 124 L618 124 L618 156 L576 160 L560 160 Z', BRIGHT), path('M560 124 L618 124 L618 156 L576 160 L560 160 Z', 'none', '#2a2e33', 1),
       screw(W, 606, 145, 3.4, 20),
       path('M587 124 L599 124 L596 112 L590 112 Z', W.lin('nip', [(0, '#2a2e33'), (.5, '#aab1ba'), (1, '#2a2e33')], 0, 0, 1, 0)),
       rect(588.5, 109, 9, 4, '#6d747e', 1),
       # rear sight leaf and base
       path('M690 123 L740 123.5 L738 117 L692 117 Z', BRIGHT), path('M700 117 L724 117 L718 104 L706 104 Z', '#6d747e'),
       path('M708 104 L716 104 L715 107 L709 107 Z', '#1b1e22'), screw(W, 731, 120, 1.8, 0),
       # bayonet-lug front sight
       path('M1898 128 L1912 128 L1910 120 L1902 120 Z', '#8d949d')]
W.part('barrel', bar, pivot=[560, 140], moves='static')

# ---- ramrod (tulip head forward) ---------------------------------------------
rr = [path('M700 176 L1900 176 L1900 184 L700 184 Z', W.lin('rod', [(0, '#5a6068'), (.3, '#f0f2f4'), (.6, '#8d949d'), (1, '#2f3338')])),
      path('M1880 175 L1900 173 C1906 173 1912 174 1916 172 L1918 172 L1918 188 L1916 188 C1912 186 1906 187 1900 187 L1880 185 Z',
           W.lin('tulip', [(0, '#4a5058'), (.3, '#e6e9ec'), (.6, '#8d949d'), (1, '#2a2e33')])),
      line(1890, 174, 1890, 186, '#2a2e33', 1, 'opacity="0.6"'), line(1900, 173.5, 1900, 186.5, '#2a2e33', 1, 'opacity="0.6"')]
W.part('ramrod', rr, pivot=[1918, 180], moves='slide', travel=[1300, 0], rig='ramrod',
       note='draws forward out of the pipes; pivot = tip of the tulip head')

# ---- barrel bands with springs -------------------------------------------
bd = []
for x, w in [(1000, 22), (1380, 22), (1752, 34)]:
    d = 'M%s 116 L%s 116 L%s 190 L%s 190 Z' % (x, x + w, x + w, x)
    bd += [path(d, BANDG), path(d, 'none', '#1b1e22', 1), hl('M%s 119 L%s 119' % (x + 2, x + w - 2), .5, 1)]
    bd += [path('M%s 150 L%s 148 L%s 152 Z' % (x - 36, x - 2, x - 2), '#aab1ba'), path('M%s 150 L%s 148 L%s 152 Z' % (x - 36, x - 2, x - 2), 'none', '#2a2e33', .8)]
bd += [circle(1391, 200, 7, 'none', 'stroke="#9aa2ac" stroke-width="2.5"'), rect(1387, 188, 8, 6, '#7b828b'), screw(W, 1769, 180, 2.4, 90)]
W.part('bands', bd, pivot=[1380, 150], moves='static')

# ---- lock plate (case coloured) -------------------------------------------------
lock_d = 'M404 176 C420 164 460 156 520 154 L626 154 C634 156 636 164 632 174 C626 188 600 196 560 198 L480 200 C440 200 414 192 404 176 Z'
lk = case_colours(W, lock_d, (400, 154, 640, 204), seed=17)
lk += [path(lock_d, 'none', '#1b1e22', 1.2), screw(W, 450, 184, 3, 10), screw(W, 600, 180, 3, 80),
       hl('M420 172 C450 162 490 159 520 158 L624 158', .4, 1.2)]
W.part('lock', lk, pivot=[520, 178], moves='static')

# ---- hammer -------------------------------------------------------------
ham_d = ('M512 188 C500 182 498 166 502 152 C504 138 500 122 490 110 C484 104 484 96 492 96 C504 94 514 98 522 103 '
         'C540 93 562 88 588 90 C598 90 604 96 603 104 L601 108 L584 108 C568 108 550 116 540 132 C533 146 534 166 530 178 C526 188 518 192 512 188 Z')
hm = case_colours(W, ham_d, (482, 88, 606, 194), seed=23)
hm += [path(ham_d, 'none', '#111', 1.1), pin(W, 520, 174, 4)]
for i in range(5):
    hm.append(line(489 + i * 3.2, 98 + i * 1.4, 492 + i * 3.2, 105 + i * 1.8, '#000', .9, 'opacity="0.6"'))
W.part('hammer', hm, pivot=[520, 174], moves='rotate', angle=[0, -52], half_cock=-30, rig='hammer',
       note='resting on the nipple = 0; half cock -30; full cock -52 degrees')

# ---- trigger ---------------------------------------------------------------------
trig_d = 'M474 200 L486 200 C488 212 492 222 502 230 C492 233 482 227 478 218 C474 212 472 206 474 200 Z'
tr = [path(trig_d, BANDG), path(trig_d, 'none', '#1b1e22', 1), pin(W, 480, 202, 2.2)]
W.part('trigger', tr, pivot=[480, 202], moves='rotate', angle=[0, -12], rig='trigger')

# ---- loose pieces -----------------------------------------------------------------
wcap = Weapon('r10p', 14, 12)
copper = wcap.lin('cu', [(0, '#5a2a10'), (.3, '#f0a070'), (.55, '#c0683a'), (1, '#4a200a')], 0, 0, 1, 0)
cap = [path('M3 11 L3 4 Q3 1 7 1 Q11 1 11 4 L11 11 Z', copper), path('M1 9.5 L13 9.5 L13 11.5 L1 11.5 Z', copper),
       line(5, 2.5, 5, 9.5, '#ffd8b8', .7, 'opacity="0.6"')]
wball = Weapon('r10b', 44, 26)
lead = wball.lin('lead', [(0, '#4a4e55'), (.3, '#c8ccd2'), (.6, '#80868f'), (1, '#2a2d32')])
ball = [path('M2 3 L20 2 C32 2 42 8 42 13 C42 18 32 24 20 24 L2 23 Q1 13 2 3 Z', lead),
        line(7, 2.7, 7, 23.3, '#2a2d32', 1.6, 'opacity="0.7"'), line(12, 2.4, 12, 23.6, '#2a2d32', 1.6, 'opacity="0.7"'),
        line(17, 2.1, 17, 23.9, '#2a2d32', 1.6, 'opacity="0.7"'), path('M2 3 Q6 13 2 23', 'none', '#1a1c20', 1.5)]
wfl = Weapon('r10f', 140, 200)
fb = wfl.rad('flask', [(0, '#ffe6a8'), (.3, '#d9a441'), (.7, '#9a6a1c'), (1, '#4a3008')], .38, .55, .6, .3, .45)
fl_d = 'M70 46 C40 50 16 84 14 122 C12 164 40 192 70 192 C100 192 128 164 126 122 C124 84 100 50 70 46 Z'
flask = [path(fl_d, fb), path(fl_d, 'none', '#3a2606', 1.5),
         path('M70 70 C52 90 46 120 52 150 C58 170 82 170 88 150 C94 120 88 90 70 70 Z', 'none', '#6a4610', 2, 'opacity="0.6"'),
         path('M70 84 C60 100 58 124 62 144 M70 84 C80 100 82 124 78 144', 'none', '#fff0c0', 1.2, 'opacity="0.4"'),
         path('M58 28 L82 28 L86 48 L54 48 Z', wfl.lin('col', [(0, '#4a3008'), (.4, '#f0cc70'), (1, '#4a3008')], 0, 0, 1, 0)),
         path('M64 4 L76 4 L78 28 L62 28 Z', wfl.lin('spout', [(0, '#4a3008'), (.45, '#ffe0a0'), (1, '#4a3008')], 0, 0, 1, 0)),
         rect(60, 16, 20, 4, '#7a5416'), circle(30, 62, 6, 'none', 'stroke="#c8a050" stroke-width="2.5"'),
         circle(110, 62, 6, 'none', 'stroke="#c8a050" stroke-width="2.5"'), path('M40 96 C36 110 36 130 42 150', 'none', '#ffffff', 3, 'opacity="0.25" stroke-linecap="round"')]
loose = [('cap', wcap, cap, (14, 12), {'pivot': [7, 11], 'place': [586, 104], 'note': 'copper cap; place = top-left on the nipple'}),
         ('ball', wball, ball, (44, 26), {'pivot': [22, 13], 'place': [1924, 127], 'note': 'Minie ball, nose right; seated at the muzzle'}),
         ('powder_flask', wfl, flask, (140, 200), {'pivot': [70, 4], 'note': 'spout up; pivot = spout tip, tilt it over the muzzle to pour'})]
W.write('row10_marlow', 10, 'MARLOW Musket', loose)
