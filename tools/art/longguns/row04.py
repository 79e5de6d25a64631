import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

W = Weapon('r04', 1640, 420)
BLUE = W.lin('blue_round', [(0, '#0e131a'), (.1, '#2f3a47'), (.27, '#a9b6c6'), (.36, '#5d6a7b'), (.62, '#1f2731'), (.9, '#0b0e12'), (1, '#040506')])
ANOD = W.lin('anod', [(0, '#6a717b'), (.07, '#3d434b'), (.3, '#24282e'), (.85, '#121417'), (1, '#08090b')])
POLY = W.lin('poly', [(0, '#3a3d42'), (.4, '#1c1e21'), (1, '#070809')])

# ---- magazine (flush rotary box, drops down out of the well) -------------
mag_d = 'M772 168 L834 168 L834 220 Q834 226 828 226 L778 226 Q772 226 772 220 Z'
mg = [path(mag_d, POLY), path(mag_d, 'none', '#000', 1),
      rect(780, 172, 46, 30, W.lin('magwin', [(0, '#6b6f78', .9), (1, '#23262b', .9)]), 4),
      circle(803, 187, 11, '#0d0e10', 'opacity="0.8"'), circle(803, 187, 4, '#9a7a3a'),
      path('M774 217 L832 217 L832 225 L774 225 Z', '#2c2f34'), hl('M776 218.5 L830 218.5', .3, 1)]
W.part('magazine', mg, pivot=[803, 197], moves='slide', travel=[0, 90], note='drops 90 px straight down when released')

# ---- stock (one-piece walnut, carbine profile) -----------------------------
stock_d = ('M1212 150 C1224 154 1230 176 1226 194 C1222 208 1212 214 1196 215 L600 219 '
           'C575 222 548 228 530 244 C515 258 505 278 498 292 L486 298 C400 315 250 345 62 382 L66 174 L150 168 L380 150 '
           'C400 148 414 154 426 156 C450 150 480 138 520 132 L520 160 L800 164 L800 150 Z')
st = stock(W, stock_d, top=[(66, 174), (150, 168), (380, 150), (426, 156), (480, 140), (520, 140), (600, 162), (800, 160), (1212, 152)],
           bottom=[(62, 382), (250, 345), (486, 298), (520, 252), (600, 219), (1000, 217), (1196, 215)],
           seed=41, tone='walnut', comb=[(74, 172), (150, 166), (376, 149)],
           swell=[(556, 244, 48, 28, -24), (450, 190, 56, 30, -10)], density=1.2)
pad_d = 'M66 172 L34 175 C28 176 26 180 26 186 L24 372 C24 378 28 382 34 382 L62 382 Z'
st += buttplate(W, pad_d, [(30, 178), (27, 378)], 'pad') + [screw(W, 46, 200, 3.2, 40), screw(W, 44, 355, 3.2, 100)]
st += checkering(W, 'M540 234 C560 228 578 226 594 226 L592 252 C570 256 546 264 528 276 C520 262 526 246 540 234 Z', 3.8, 28)
st += checkering(W, 'M880 206 L1100 203 L1112 190 L1100 178 L880 182 L868 194 Z', 3.8, 28)
W.part('stock', st, pivot=[62, 280], moves='static')

# ---- barrel with band and sights -------------------------------------------
bar = [path('M792 134 L1600 138 L1600 161 L792 166 Z', BLUE), hl('M800 142 L1596 143.5', .35, 1.3),
       path('M1594 138 L1603 138.3 Q1606 149.5 1603 160.7 L1594 161 Z', W.lin('muz', [(0, '#1a2029'), (.3, '#8995a5'), (1, '#0a0d11')])),
       path('M1570 138 L1590 138 L1588 128 L1576 128 Z', '#1b2028'), circle(1582, 127, 2.6, W.rad('bead', [(0, '#fffbe8'), (.5, '#d8c58a'), (1, '#6f5a23')], .5, .5, .6, .35, .3)),
       path('M920 136 L962 136.5 L958 130 L950 124 L934 124 L926 130 Z', '#1b2028'), rect(936, 117, 12, 8, '#15191f', 1),
       path('M940 117 L944 117 L943 121 L941 121 Z', '#000')]
band_d = 'M1146 130 L1166 130 L1166 218 L1146 218 Z'
bar += [path(band_d, W.lin('band', [(0, '#0b0e12'), (.35, '#5f6b7a'), (.55, '#2a323c'), (1, '#050608')], 0, 0, 1, 0)),
        path(band_d, 'none', '#000', 1), screw(W, 1156, 206, 3, 90)]
W.part('barrel', bar, pivot=[792, 150], moves='static')

# ---- bolt (seen in the port) and its charging handle (in a slot under the port) ---------------
bt = [rect(620, 140, 130, 24, W.lin('boltg', [(0, '#d9dee5'), (.3, '#f4f6f8'), (.6, '#8e97a4'), (1, '#3b424c')])),
      line(620, 150, 750, 150, '#5b626c', 1), circle(690, 152, 3, '#3b424c')]
W.part('bolt', bt, pivot=[716, 169], moves='slide', travel=[-90, 0], rig='rel_button', note='bolt, moves with its handle')
hd_d = 'M728 158 L752 158 Q760 158 760 166 L760 170 Q760 178 752 178 L728 178 Q720 178 720 170 L720 166 Q720 158 728 158 Z'
hd = [rect(712, 164, 16, 8, '#2a2f36'), path(hd_d, W.lin('chg', [(0, '#c3cbd6'), (.35, '#7d8794'), (.7, '#3a414b'), (1, '#15181d')])),
      path(hd_d, 'none', '#000', 1.2), rect(724, 160, 32, 3, '#ffffff', 1.5, 'opacity="0.5"'),
      path('M724 175 L756 175', 'none', '#000', 1.5, 'opacity="0.4"')]
W.part('handle', hd, pivot=[716, 169], moves='slide', travel=[-90, 0], rig='rel_button', note='charging handle in its slot')

# ---- receiver and trigger group -------------------------------------------
recv_d = ('M800 136 L556 130 C536 130 524 138 520 150 L520 172 L800 172 Z '
          'M664 140 L748 140 Q752 140 752 144 L752 162 L746 162 L746 180 L690 180 L690 162 L664 162 Q660 162 660 158 L660 144 Q660 140 664 140 Z')
recv_d = ('M800 136 L556 130 C536 130 524 138 520 150 L520 172 L800 172 Z '
          'M664 140 L748 140 Q752 140 752 144 L752 160 Q752 164 748 164 L664 164 Q660 164 660 160 L660 144 Q660 140 664 140 Z')
rv = [path(recv_d, ANOD, extra='fill-rule="evenodd"'), sheen(W, recv_d), path(recv_d, 'none', '#000', 1.2, 'fill-rule="evenodd"'),
      path('M664 141 L748 141', 'none', '#000', 2, 'opacity="0.8"'),
      hl('M798 138 L558 132.5 C542 132.5 530 139 524 150', .35, 1.3),
      # scope base holes and pins
      screw(W, 580, 136.5, 2.4, 10), screw(W, 620, 137.5, 2.4, 60), screw(W, 760, 139.5, 2.4, 120), screw(W, 790, 140.5, 2.4, 30),
      pin(W, 548, 162, 2.8), pin(W, 632, 164, 2.8),
      line(520, 168, 800, 168, '#000', 1, 'opacity="0.5"')]
# the slot the charging handle runs in, under the port
rv += [path('M624 164 L760 164 L760 172 L624 172 Z', '#050608'), hl('M624 172.5 L760 172.5', .25, 1)]
guard_d = ('M598 220 L742 220 L742 228 C736 230 730 234 724 242 C712 264 690 272 660 272 L632 272 C612 272 600 256 598 234 Z '
           'M614 230 C616 248 624 260 640 260 L662 260 C684 260 700 252 708 236 L710 230 Z')
rv += [path(guard_d, POLY, extra='fill-rule="evenodd"'), path(guard_d, 'none', '#000', 1, 'fill-rule="evenodd"'),
       hl('M616 267 C630 270 680 270 700 264', .2, 1),
       # magazine release lever ahead of the guard, red ring of the crossbolt safety
       path('M748 220 L764 220 L762 236 L752 236 Z', '#1e2125'),
       circle(610, 238, 5.5, '#c62828')]
W.part('receiver', rv, pivot=[660, 152], moves='static')

# ---- trigger and crossbolt safety -----------------------------------------
trig_d = 'M644 220 L656 220 C657 234 660 246 670 256 C661 258 652 253 647 244 C643 236 642 228 644 220 Z'
tr = [path(trig_d, W.lin('trig', [(0, '#7d8591'), (.4, '#3b4049'), (1, '#0c0e11')], 0, 0, 1, 0)), path(trig_d, 'none', '#000', 1), pin(W, 650, 223, 2.2)]
W.part('trigger', tr, pivot=[650, 223], moves='rotate', angle=[0, -12], rig='trigger')
saf = [circle(610, 238, 5.6, W.rad('safb', [(0, '#6c737d'), (.6, '#2a2e34'), (1, '#0a0b0d')], .45, .4, .6)),
       circle(610, 238, 5.6, 'none', 'stroke="#000" stroke-width="1"'), circle(608.5, 236.5, 1.6, '#ffffff', 'opacity="0.35"')]
W.part('safety', saf, pivot=[610, 238], moves='slide', travel=[0, 7], rig='lock',
       note='crossbolt: at rest it covers the red ring (safe); moved 7 px down-right it uncovers it (fire)')

# ---- loose: .22 LR round and case --------------------------------------------
wr, rr = round_22('r04', False); wc, cc = round_22('r04', True)
loose = [('cartridge', wr, rr, (48, 14), {'pivot': [24, 7], 'place': [660, 145], 'note': '.22 LR round'}),
         ('casing', wc, cc, (48, 14), {'pivot': [14, 7], 'place': [700, 145], 'note': 'spent .22 case thrown from the port'})]
W.write('row04_carvel', 4, 'CARVEL WOOD FINISH', loose)
