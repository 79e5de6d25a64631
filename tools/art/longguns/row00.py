import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

W = Weapon('r00', 1700, 480)
BLUE = W.lin('blue_round', [(0, '#0e131a'), (.1, '#2f3a47'), (.27, '#a9b6c6'), (.36, '#5d6a7b'), (.62, '#1f2731'), (.9, '#0b0e12'), (1, '#040506')])
RECV = W.lin('recv', [(0, '#5d6774'), (.05, '#3b434e'), (.35, '#2a3039'), (.8, '#15191e'), (1, '#0a0c0f')])
DARK = W.lin('dark', [(0, '#2c3036'), (.5, '#15181c'), (1, '#060708')])
TUBE = W.lin('tube', [(0, '#10151b'), (.15, '#3a4552'), (.32, '#8c99aa'), (.42, '#4b5766'), (.7, '#1a2028'), (1, '#050608')])

# ---- stock (buttstock with pistol grip and recoil pad) --------------------
stock_d = ('M528 146 C510 152 494 170 476 180 C462 186 446 184 436 172 L64 206 L60 416 '
           'C170 396 300 350 404 314 C440 303 456 316 466 336 L486 378 '
           'C505 386 530 382 552 372 C548 336 556 290 584 252 L590 238 L528 238 Z')
st = stock(W, stock_d, top=[(64, 206), (250, 190), (436, 174), (476, 182), (510, 156), (540, 146)],
           bottom=[(60, 416), (200, 386), (404, 314), (448, 316), (470, 345), (500, 386)],
           seed=7, tone='walnut', comb=[(72, 206), (250, 190), (430, 174)],
           swell=[(508, 318, 44, 64, 18), (470, 226, 60, 34, -12)])
pad_d = 'M64 204 L24 208 C18 209 16 214 16 220 L14 408 C14 414 18 418 26 418 L60 418 Z'
st += buttplate(W, pad_d, [(20, 209), (17, 414)], 'pad', spacer='M60 206 L64 206 L60 418 L56 418 Z')
# grip cap and checkering panel
st += [path('M486 378 C505 386 530 382 552 372 L553 381 C530 392 503 394 484 386 Z', '#0d0d0d'),
       path('M488 382 C506 388 528 386 550 376', 'none', '#6b6b6b', 1, 'opacity="0.6"')]
st += checkering(W, 'M470 298 C488 282 518 266 548 264 C540 298 538 326 540 356 C520 366 500 366 484 356 C478 336 470 318 470 298 Z')
W.part('stock', st, pivot=[60, 300], moves='static')

# ---- barrel with magazine tube ---------------------------------------------
bar = []
# receiver interior seen through the port when the bolt is back
bar.append(rect(690, 138, 140, 42, W.lin('inside', [(0, '#050607'), (.5, '#1a1d22'), (1, '#050607')]), 3))
bar.append(path('M700 176 L830 176 L830 181 L700 181 Z', '#3a3f47'))
# magazine tube
bar.append(path('M870 177 L1498 177 L1498 215 L870 215 Z', TUBE))
bar.append(hl('M880 185 L1492 185', .25, 1))
# barrel, slight taper
bar.append(path('M860 132 L1652 135 L1652 163 L860 167 Z', BLUE))
bar.append(hl('M870 140 L1648 141.5', .35, 1.2))
bar.append(path('M1646 135 L1656 135.3 Q1659 149 1656 162.7 L1646 163 Z', W.lin('muzzle', [(0, '#1a2029'), (.3, '#8995a5'), (1, '#0a0d11')])))
bar.append(circle(1638, 132, 3.2, W.rad('bead', [(0, '#fffbe8'), (.5, '#d8c58a'), (1, '#6f5a23')], .5, .5, .6, .35, .3)))
bar.append(rect(1634, 133, 8, 3, '#1a1f26'))
# barrel lug ring clamping the tube and magazine cap
bar.append(path('M1456 160 L1494 160 L1494 219 L1456 219 Z', W.lin('lug', [(0, '#1c232c'), (.3, '#6d7a8a'), (.6, '#232b35'), (1, '#07090b')])))
bar.append(path('M1458 160 L1492 160', 'none', '#000', 1.4, 'opacity="0.7"'))
bar.append(screw(W, 1475, 170, 3.2, 70))
cap_d = 'M1494 174 L1528 174 Q1544 175 1546 196 Q1544 217 1528 218 L1494 218 Z'
bar.append(path(cap_d, W.lin('capg', [(0, '#10151b'), (.25, '#7b8898'), (.45, '#3c4755'), (1, '#06080a')])))
for i in range(8):
    x = 1498 + i * 4
    bar.append(line(x, 176, x, 216, '#000', 1, 'opacity="0.45"'))
bar.append(circle(1546, 196, 2.5, '#0a0c0f'))
W.part('barrel', bar, pivot=[860, 150], moves='static')

# ---- pump: fore-end with twin action bars ----------------------------------
pump = []
pump.append(path('M700 203 L1045 203 L1045 212 L700 212 Z', W.lin('bars', [(0, '#a4afbd'), (.4, '#56616f'), (1, '#161a20')])))
pump.append(hl('M702 204.5 L1043 204.5', .4, .8))
fe_d = ('M1040 170 C1036 172 1034 180 1034 196 C1034 212 1036 220 1040 224 L1046 228 '
        'L1292 226 C1304 224 1312 214 1312 196 C1312 180 1304 170 1292 168 L1046 166 Z')
pump += wood(W, fe_d, (1030, 160, 1315, 232), angle=1.5, seed=11, tone='walnut', density=1.3)
for i in range(11):
    x = 1080 + i * 18
    pump.append(path('M%s 170 Q%s 197 %s 224' % (f(x), f(x + 3), f(x)), 'none', '#2a1409', 3.2, 'opacity="0.7"'))
    pump.append(path('M%s 171 Q%s 197 %s 223' % (f(x + 3), f(x + 6), f(x + 3)), 'none', '#f0b878', 1, 'opacity="0.3"'))
pump.append(path('M1040 172 L1046 166 L1046 228 L1040 224 Z', '#1d1d1f', extra='opacity="0.9"'))
pump.append(hl('M1048 171 L1290 173', .25, 1.4, '#ffe0b0'))
W.part('pump', pump, pivot=[1173, 196], moves='slide', travel=[-140, 0], rig='rel_button')

# ---- bolt, seen through the ejection port ----------------------------------
bolt_d = 'M598 141 L838 141 L838 176 L598 176 Z'
bolt = [path(bolt_d, W.lin('boltg', [(0, '#d6dbe2'), (.25, '#f4f6f8'), (.55, '#8d96a3'), (1, '#3b424c')])),
        path('M700 150 L838 150', 'none', '#4b525c', 1.2),
        rect(770, 155, 30, 12, '#2a2f36', 2), rect(772, 157, 26, 3, '#69717c', 1),
        path('M826 141 L838 141 L838 176 L826 176 Z', '#9aa3ae'),
        pin(W, 745, 160, 3)]
W.part('bolt', bolt, pivot=[718, 158], moves='slide', travel=[-140, 0], follows='pump')

# ---- receiver with tang safety slot and trigger guard ----------------------
recv_d = ('M886 131 L560 127 C540 127 528 136 524 150 L522 236 L876 236 Q886 236 886 226 Z '
          'M700 140 L822 140 Q830 140 830 148 L830 172 Q830 180 822 180 L700 180 Q692 180 692 172 L692 148 Q692 140 700 140 Z')
rv = [path(recv_d, RECV, extra='fill-rule="evenodd"'), sheen(W, recv_d),
      path(recv_d, 'none', '#000', 1.2, 'fill-rule="evenodd"'),
      hl('M884 133.5 L562 129.5 C546 129.5 534 136 529 148', .35, 1.4),
      path('M522 231 L886 231 L886 236 L522 236 Z', '#000', extra='opacity="0.35"'),
      # port edge bevel
      path('M700 141 L822 141 Q829 141 829 148', 'none', '#000', 2.2, 'opacity="0.8"'),
      path('M693 172 Q693 179 700 179 L822 179 Q829 179 829 172', 'none', '#8e9aa8', 1, 'opacity="0.6"'),
      # panel line and roll-mark plate
      path('M560 200 L860 200', 'none', '#000', 1, 'opacity="0.4"'),
      path('M560 201.5 L860 201.5', 'none', '#7f8a98', .7, 'opacity="0.3"'),
      screw(W, 575, 170, 4.2, 20), screw(W, 866, 218, 4.2, 110), pin(W, 610, 222, 3), pin(W, 680, 222, 3),
      # tang safety slot
      rect(556, 123, 44, 6, '#0b0d10', 2)]
guard_d = ('M580 234 L712 234 L712 240 C712 262 706 284 690 290 L610 292 C590 292 578 270 576 246 Z '
           'M594 244 C596 266 604 280 616 282 L684 280 C696 276 700 262 700 244 Z')
rv += [path(guard_d, W.lin('guard', [(0, '#3c434d'), (.5, '#1a1e24'), (1, '#08090b')]), extra='fill-rule="evenodd"'),
       path(guard_d, 'none', '#000', 1, 'fill-rule="evenodd"'),
       hl('M600 286 C610 289 670 288 688 285', .25, 1), pin(W, 700, 240, 2.4)]
W.part('receiver', rv, pivot=[704, 182], moves='static')

# ---- trigger -----------------------------------------------------------------
trig_d = 'M632 236 L646 236 C648 252 650 268 662 282 C652 284 642 278 636 266 C631 256 630 246 632 236 Z'
tr = [path(trig_d, W.lin('trig', [(0, '#9aa3ae'), (.4, '#4c535d'), (1, '#101215')], 0, 0, 1, 0)),
      path(trig_d, 'none', '#000', 1), pin(W, 640, 240, 2.4)]
for i in range(4):
    y = 254 + i * 6
    tr.append(line(636 + i * 1.2, y, 648 + i * 2.5, y - 1, '#000', .8, 'opacity="0.5"'))
W.part('trigger', tr, pivot=[640, 240], moves='rotate', angle=[0, -14], rig='trigger')

# ---- tang safety slider (forward = fire) -------------------------------------
saf = [path('M560 118 L584 118 Q590 118 590 124 L590 129 L556 129 L556 122 Q556 118 560 118 Z',
            W.lin('safg', [(0, '#4a525d'), (.5, '#1e232a'), (1, '#0a0c0f')]))]
for i in range(5):
    saf.append(line(562 + i * 5, 119.5, 562 + i * 5, 127, '#000', 1.2, 'opacity="0.7"'))
    saf.append(line(563.5 + i * 5, 119.5, 563.5 + i * 5, 127, '#8c96a2', .6, 'opacity="0.5"'))
saf.append(path('M592 124 L600 124 L600 129 L592 129 Z', '#c62828'))   # red dot uncovered when moved forward
W.part('safety', saf, pivot=[573, 124], moves='slide', travel=[0, 10], rig='lock', note='slides 10 px forward to fire; the red dot shows at fire')

# ---- loose pieces --------------------------------------------------------
def shell(spent=False):
    w = Weapon('r00' + ('c' if spent else 's'), 120, 36)
    hull = w.lin('hull', [(0, '#7d1414'), (.25, '#e04a3a'), (.5, '#b02020'), (1, '#4a0808')])
    brass = w.lin('brass', [(0, '#6a4a12'), (.25, '#f6dc8a'), (.5, '#c89a3a'), (1, '#4a3008')])
    els = [path('M26 5 L112 5 Q116 5 116 9 L116 27 Q116 31 112 31 L26 31 Z', hull),
           hl('M30 10 L112 10', .35, 1.2)]
    if spent:
        els += [path('M108 5 L116 9 L116 27 L108 31 Q112 18 108 5 Z', '#5a0b0b'),
                path('M116 9 L119 12 L119 24 L116 27 Z', '#3a0707')]
        for i in range(6):
            a = i * 30
            els.append(line(112, 18, 112 + 4 * math.cos(math.radians(a + 90)), 18 + 12 * math.sin(math.radians(a + 90)), '#2a0404', .8))
    else:
        els.append(path('M112 5 Q117 5 117 9 L117 27 Q117 31 112 31 Z', '#6e0f0f'))
        els.append(circle(116.5, 18, 4, '#5a0b0b'))
    els += [path('M4 2 L10 2 L10 34 L4 34 Q2 34 2 32 L2 4 Q2 2 4 2 Z', brass),
            path('M10 5 L46 5 L46 31 L10 31 Z', brass),
            line(46, 5, 46, 31, '#3a2606', 1.2), line(10, 3, 10, 33, '#3a2606', 1),
            hl('M12 9 L45 9', .5, 1.4, '#fff6cf')]
    return w, els
ws, shell_els = shell()
wc, case_els = shell(True)
loose = [('shell', ws, shell_els, (120, 36), {'pivot': [60, 18], 'place': [596, 141], 'note': 'live 12-gauge shell; place = top-left on the weapon canvas when chambered'}),
         ('casing', wc, case_els, (120, 36), {'pivot': [60, 18], 'place': [700, 141], 'note': 'fired hull thrown from the port'})]
W.write('row00_brask', 0, 'Brask Shotgun', loose)
write_fly('row00_brask', loose)
