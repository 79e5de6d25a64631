import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

W = Weapon('r03', 1660, 460)
BLUE = W.lin('blue_round', [(0, '#0e131a'), (.1, '#2f3a47'), (.27, '#a9b6c6'), (.36, '#5d6a7b'), (.62, '#1f2731'), (.9, '#0b0e12'), (1, '#040506')])
TUBE = W.lin('tube', [(0, '#10151b'), (.15, '#3a4552'), (.32, '#8c99aa'), (.42, '#4b5766'), (.7, '#1a2028'), (1, '#050608')])
FLAT = W.lin('flat', [(0, '#6d7886'), (.08, '#3b4450'), (.5, '#1f252d'), (1, '#080a0d')])

# ---- stock (straight grip: the wrist runs straight back from the tang, the lever's loop hangs
# free below it, no pistol grip) ----------------------------------------------------------
stock_d = ('M560 139 L510 142 C486 144 466 156 448 166 C440 170 432 168 426 164 L72 196 L68 404 '
           'C196 364 352 294 446 262 C484 250 520 240 548 235 L552 214 L560 214 Z')
st = stock(W, stock_d, top=[(72, 196), (250, 182), (426, 164), (448, 166), (486, 144), (560, 139)],
           bottom=[(68, 404), (196, 364), (352, 294), (446, 262), (548, 235)],
           seed=31, tone='oil', comb=[(80, 196), (250, 182), (420, 165)], swell=[(492, 200, 62, 32, -16)])
pad_d = 'M72 194 L32 198 C26 199 24 204 24 210 L22 396 C22 402 26 406 34 406 L68 406 Z'
st += buttplate(W, pad_d, [(28, 201), (25, 402)], 'steel')
# Checkering on both sides of the wrist, and the tang screw through it.
st += checkering(W, 'M446 176 C474 170 504 162 534 158 L536 232 C506 238 476 246 448 256 Z', 4.0, 30, '#2a1408')
st += [screw(W, 522, 196, 2.6, 30)]
W.part('stock', st, pivot=[70, 300], moves='static')

# ---- barrel, magazine tube, fore-end, sights --------------------------------
bar = [path('M1140 168 L1548 168 L1548 190 L1140 190 Z', TUBE), hl('M1142 173 L1546 173', .25, 1),
       path('M1548 167 L1566 167 Q1571 168 1571 179 Q1571 190 1566 191 L1548 191 Z', W.lin('mcap', [(0, '#1a2029'), (.3, '#99a5b5'), (1, '#07090c')])),
       circle(1571, 179, 2, '#050607'),
       path('M810 130 L1624 134 L1624 160 L810 164 Z', BLUE), hl('M820 138 L1620 140', .35, 1.3),
       path('M1618 134 L1627 134.3 Q1630 147 1627 159.7 L1618 160 Z', W.lin('muz', [(0, '#1a2029'), (.3, '#8995a5'), (1, '#0a0d11')])),
       # barrel band at the tube end
       path('M1512 128 L1536 128 L1536 196 L1512 196 Z', W.lin('band', [(0, '#141a22'), (.3, '#6d7a8a'), (.55, '#262e38'), (1, '#050608')], 0, 0, 1, 0)),
       screw(W, 1524, 182, 3, 80),
       # rear sight: ramp and notch leaf
       path('M940 131 L990 131.5 L986 124 L976 119 L960 119 L948 125 Z', FLAT), rect(962, 112, 14, 8, '#1a1f26', 1),
       path('M966 112 L972 112 L970 117 L968 117 Z', '#000'),
       # front sight ramp with hood
       path('M1570 133.5 L1612 134 L1612 126 L1596 118 L1584 118 Z', FLAT), rect(1596, 112, 5, 8, '#d9c28a'),
       path('M1590 112 Q1598 104 1607 112 L1607 120 L1590 120 Z', 'none', '#2b323c', 2.4)]
fe_d = ('M826 156 L1128 158 C1134 158 1138 164 1138 178 C1138 194 1134 202 1128 202 L826 206 Z')
bar += wood(W, fe_d, (820, 150, 1142, 210), angle=0.5, seed=37, tone='oil', density=1.2)
bar += [path('M1126 156 L1146 156 L1146 204 L1126 204 Z', W.lin('fecap', [(0, '#1a2029'), (.35, '#7d8a9a'), (.6, '#2a323c'), (1, '#050608')], 0, 0, 1, 0)),
        screw(W, 1136, 168, 2.6, 20), hl('M830 160 L1124 162', .25, 1.4, '#ffe0b0')]
W.part('barrel', bar, pivot=[810, 147], moves='static')

# ---- bolt (top-right of the receiver, slides back when the lever opens) ----
bolt_d = 'M548 129 L800 129 L800 151 L548 151 Z'
bolt = [path(bolt_d, W.lin('boltg', [(0, '#c8d0da'), (.3, '#eef1f4'), (.6, '#8b95a2'), (1, '#343b45')])),
        line(560, 140, 790, 140, '#4b525c', 1), rect(700, 134, 40, 5, '#3b424c', 2),
        path('M786 129 L800 129 L800 151 L786 151 Z', '#a5aeb9'), line(786, 129, 786, 151, '#555c66', 1)]
W.part('bolt', bolt, pivot=[674, 140], moves='slide', travel=[-100, 0], follows='lever')

# ---- hammer (behind the receiver's rear wall) ------------------------------
ham_d = ('M552 176 C540 168 532 150 526 132 C522 122 516 114 506 112 L498 111 C496 104 502 99 512 100 '
         'C528 102 540 112 548 126 C556 140 562 154 566 166 C568 176 560 182 552 176 Z')
hm = case_colours(W, ham_d, (495, 98, 570, 182), seed=9)
hm += [path(ham_d, 'none', '#000', 1.1)]
for i in range(6):
    a = 0.15 * i
    hm.append(line(500 + i * 4, 101 + i * 1.2, 503 + i * 4, 110 + i * 0.8, '#000', 1, 'opacity="0.6"'))
hm.append(pin(W, 556, 170, 3.4))
W.part('hammer', hm, pivot=[556, 170], moves='rotate', angle=[0, -32], half_cock=-14, rig='oroz',
       note='down = 0; half cock -14; full cock -32 degrees')

# ---- receiver (case coloured) ----------------------------------------------
recv_d = ('M826 128 L586 126 C572 126 564 132 560 142 L546 150 C530 152 508 150 486 148 L486 143 '
          'C500 142 520 138 540 134 C552 128 560 118 574 116 L580 116 L580 126 L826 126 Z')
recv_d = ('M826 127 L592 126 C576 126 568 134 566 150 L562 178 C546 182 520 180 486 152 L486 144 '
          'C506 143 524 140 538 134 C546 130 552 126 560 126 L576 126 L826 127 L826 212 L560 212 L556 200 L568 190 L826 190 Z')
recv_d = ('M826 127 L580 126 C568 126 562 130 556 136 C540 142 512 146 486 146 L486 152 C512 154 540 160 556 176 '
          'L556 212 L826 212 Z '
          'M600 129 L780 129 L780 151 L600 151 Z')
rv = case_colours(W, recv_d, (486, 124, 830, 214), seed=5)
rv += [path(recv_d, 'none', '#000', 1.2, 'fill-rule="evenodd"'),
       path('M600 129 L780 129 L780 131.5 L600 131.5 Z', '#000', extra='opacity="0.6"'),
       hl('M824 129.5 L582 128.5', .45, 1.2),
       # hammer slot shadow
       path('M540 142 L566 134 L566 138 L546 146 Z', '#000', extra='opacity="0.4"'),
       screw(W, 618, 170, 4.4, 30), screw(W, 800, 165, 4.4, 60), pin(W, 690, 200, 2.6),
       screw(W, 506, 149, 3, 10), line(826, 127, 826, 212, '#000', 1.5, 'opacity="0.5"')]
W.part('receiver', rv, pivot=[690, 170], moves='static')

# ---- loading gate ----------------------------------------------------------
gate_d = 'M724 178 L796 176 Q806 176 806 186 L806 194 Q806 202 796 202 L730 202 Q718 200 718 190 Q718 180 724 178 Z'
gt = [path(gate_d, W.lin('gate', [(0, '#6e7886'), (.3, '#3a434f'), (1, '#0c0f13')])), path(gate_d, 'none', '#000', 1),
      hl('M726 180 L796 178', .35, 1), screw(W, 732, 190, 3.4, 45)]
W.part('loading_gate', gt, pivot=[732, 190], moves='rotate', angle=[0, 6], note='pressed in when a round is pushed through')

# ---- trigger ---------------------------------------------------------------
trig_d = 'M594 210 L608 210 C610 226 612 240 624 252 C614 255 604 249 598 238 C593 228 592 220 594 210 Z'
tr = [path(trig_d, W.lin('trig', [(0, '#c9a85e'), (.4, '#8c6a2a'), (1, '#3a2a0c')], 0, 0, 1, 0)),
      path(trig_d, 'none', '#000', 1), pin(W, 601, 214, 2.2)]
W.part('trigger', tr, pivot=[601, 214], moves='rotate', angle=[0, -12], rig='trigger')

# ---- big-loop lever ----------------------------------------------------------
lev_d = ('M808 200 C818 202 822 214 816 222 C810 228 800 226 790 224 L664 222 '
         'C664 258 660 296 640 318 C620 338 572 338 548 318 C532 302 530 260 536 232 L540 214 L552 210 L700 212 L790 204 C796 200 802 198 808 200 Z '
         'M648 228 C650 262 644 292 628 306 C610 322 578 322 564 308 C552 294 552 262 556 232 C586 226 620 226 648 228 Z')
lv = [path(lev_d, W.lin('lev', [(0, '#55606e'), (.2, '#8896a6'), (.45, '#2b333d'), (1, '#06080a')]), extra='fill-rule="evenodd"'),
      path(lev_d, 'none', '#000', 1.2, 'fill-rule="evenodd"'),
      hl('M790 207 L700 215', .35, 1), hl('M660 226 C660 262 656 296 636 316', .3, 1.2),
      screw(W, 802, 212, 4, 100)]
W.part('lever', lv, pivot=[802, 212], moves='rotate', angle=[0, -48], rig='Repertir',
       note='closed = 0, open = -48 degrees (the loop swings down)')

# ---- loose pieces --------------------------------------------------------------
def cart(spent):
    w = Weapon('r03' + ('c' if spent else 'r'), 124, 30)
    brass = w.lin('brass', [(0, '#6a4a12'), (.22, '#fbe49a'), (.5, '#cf9f3e'), (1, '#4a3008')])
    lead = w.lin('lead', [(0, '#5a5e66'), (.3, '#c5c9d0'), (.6, '#7c828c'), (1, '#2c2f35')])
    e = [path('M2 2 L7 2 L7 28 L2 28 Z', brass), path('M7 5 L10 5 L10 25 L7 25 Z', '#8a6420'),
         path('M10 4 L96 4.5 L96 25.5 L10 26 Z', brass), hl('M12 9 L95 9.5', .5, 1.4, '#fff7d6'),
         line(96, 4.5, 96, 25.5, '#5a3d0e', 1)]
    if spent:
        e.append('<ellipse cx="96" cy="15" rx="2.5" ry="9.5" fill="#1a1208"/>')
        e.append(circle(3.5, 15, 2.5, '#b0883a'))
    else:
        e += [path('M96 5 L108 5.5 C116 6.5 121 10 121 15 C121 20 116 23.5 108 24.5 L96 25 Z', lead),
              path('M116 8 Q121 11 121 15 Q121 19 116 22 Z', '#9aa0a8', extra='opacity="0.7"')]
    return w, e
wr, re_ = cart(False)
wc, ce = cart(True)
loose = [('cartridge', wr, re_, (124, 30), {'pivot': [62, 15], 'place': [590, 132], 'note': '.45-70 round; place = top-left when chambered'}),
         ('casing', wc, ce, (124, 30), {'pivot': [50, 15], 'place': [640, 130], 'note': 'fired case thrown from the top-right port'})]
W.write('row03_ostra', 3, 'OSTRA LEVER', loose)
write_fly('row03_ostra', loose)
