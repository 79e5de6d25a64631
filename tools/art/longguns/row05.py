import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *

W = Weapon('r05', 1660, 560)
ANOD = W.lin('anod', [(0, '#60666f'), (.07, '#3a3f46'), (.3, '#24282d'), (.85, '#121417'), (1, '#08090b')])
TAN = W.lin('tan', [(0, '#e0c89e'), (.08, '#cdb287'), (.45, '#b0956a'), (.85, '#80694a'), (1, '#5a4832')])
TANV = W.lin('tanv', [(0, '#5a4832'), (.15, '#8a7150'), (.45, '#c4a97e'), (.7, '#ad9168'), (1, '#5a4832')], 0, 0, 1, 0)
BLUE = W.lin('park', [(0, '#15181b'), (.15, '#3c4046'), (.3, '#7b8088'), (.42, '#474b52'), (.7, '#1e2023'), (1, '#07080a')])
stip = W.pattern('stip', 6, 6, '<circle cx="1" cy="1" r="0.7" fill="#000" opacity="0.12"/><circle cx="4" cy="3.5" r="0.6" fill="#fff" opacity="0.1"/><circle cx="2.5" cy="5" r="0.5" fill="#000" opacity="0.1"/>')

def tanpart(d, grad=TAN):
    return [path(d, grad, extra='fill-rule="evenodd"'), path(d, stip, extra='fill-rule="evenodd"'),
            path(d, 'none', '#2e2416', 1.2, 'fill-rule="evenodd" stroke-linejoin="round"')]

# ---- magazine (behind the lower, 28-round tan box) ---------------------------
mag_d = 'M606 196 L676 196 L678 300 C680 360 690 420 712 470 L644 482 C626 430 612 360 608 300 Z'
mg = tanpart(mag_d, W.lin('magg', [(0, '#6e5a3e'), (.2, '#b49a70'), (.45, '#d2b98f'), (.8, '#a08560'), (1, '#5e4b33')], 0, 0, 1, 0))
for i in range(4):
    t = 630 + i * 12
    mg.append(path('M%s 270 C%s 340 %s 400 %s 455' % (t, t + 2, t + 12, t + 30), 'none', '#3c3020', 1.3, 'opacity="0.45"'))
    mg.append(path('M%s 270 C%s 340 %s 400 %s 455' % (t + 2, t + 4, t + 14, t + 32), 'none', '#f4e2c0', .8, 'opacity="0.3"'))
mg += [path('M640 474 L714 462 L720 476 Q722 484 714 486 L650 496 Q642 497 640 490 Z', W.lin('base', [(0, '#7a6446'), (1, '#3c3020')])),
       path('M640 474 L714 462', 'none', '#f0dcb8', 1, 'opacity="0.4"')]
W.part('magazine', mg, pivot=[660, 330], moves='slide', travel=[0, 300], note='drops straight down out of the well')

# ---- buffer tube and collapsible stock ------------------------------------
stk = [path('M240 142 L444 142 L444 174 L240 174 Z', ANOD), hl('M242 147 L442 147', .3, 1.2),
       rect(426, 138, 16, 40, W.lin('nut', [(0, '#1c1f23'), (.35, '#6d737c'), (1, '#0a0b0d')]), 2)]
for i in range(4):
    stk.append(line(429 + i * 4, 139, 429 + i * 4, 177, '#000', 1, 'opacity="0.5"'))
stock_d = ('M56 124 L300 124 C318 124 332 132 342 142 L342 178 C320 182 290 186 262 192 L238 200 '
           'C200 230 120 290 56 334 Z '
           'M120 150 L270 150 Q280 150 280 160 L280 170 Q280 178 270 180 L150 200 Q130 204 124 190 L118 160 Q118 150 120 150 Z')
stk += tanpart(stock_d)
stk += [path('M120 150 L270 150 Q280 150 280 160 L280 170 Q280 178 270 180 L150 200 Q130 204 124 190 L118 160 Q118 150 120 150 Z',
             W.lin('recess', [(0, '#5b4a33'), (.3, '#8e7652'), (1, '#a88e66')])),
        path('M72 132 L104 132 L104 142 L72 142 Z', '#2a2218', extra='opacity="0.7"'),   # sling slot
        path('M236 196 L282 188 L286 200 L244 210 Z', '#3a2f20'),                        # adjustment latch
        hl('M60 126.5 L300 126.5 C314 126.5 326 132 338 140', .35, 1.4, '#fff3dc')]
pad_d = 'M56 122 L36 124 Q30 125 30 131 L30 330 Q30 338 38 338 L56 336 Z'
stk += [path(pad_d, W.lin('pad', [(0, '#2a2a2a'), (.5, '#141414'), (1, '#050505')], 0, 0, 1, 0)), path(pad_d, 'none', '#000', 1.2)]
for i in range(10):
    stk.append(line(33, 144 + i * 19, 53, 143 + i * 19, '#3a3a3a', 1.3, 'opacity="0.7"'))
W.part('stock', stk, pivot=[240, 158], moves='static')

# ---- barrel and flash hider ----------------------------------------------------
bar = [path('M1180 149 L1504 150 L1504 170 L1180 171 Z', BLUE), hl('M1182 154 L1502 155', .3, 1),
       path('M1500 146 L1578 146 Q1584 146 1584 152 L1584 168 Q1584 174 1578 174 L1500 174 Z', BLUE)]
for i in range(5):
    x = 1530 + i * 9
    bar.append(rect(x, 146, 4, 13, '#000', 1.5, 'opacity="0.8"'))
bar.append(rect(1500, 146, 8, 28, '#0a0b0d', 0, 'opacity="0.5"'))
W.part('barrel', bar, pivot=[1180, 160], moves='static')

# ---- bolt with its carrier (shows in the port) -----------------------------
bt = [rect(520, 138, 220, 36, W.lin('boltg', [(0, '#c9ced6'), (.3, '#eef0f3'), (.6, '#868f9b'), (1, '#343a43')])),
      rect(640, 146, 40, 10, '#2a2f36', 3), line(520, 162, 740, 162, '#4f5660', 1.2), pin(W, 612, 152, 3)]
W.part('bolt', bt, pivot=[660, 156], moves='slide', travel=[-90, 0], rig='rel_button', follows='charging_handle')

# ---- upper receiver with rail, port, dust cover and deflector -------------
up_d = ('M444 130 L802 130 L802 192 L444 192 Z '
        'M602 140 L716 140 Q722 140 722 146 L722 168 Q722 174 716 174 L602 174 Q596 174 596 168 L596 146 Q596 140 602 140 Z')
up = [path(up_d, ANOD, extra='fill-rule="evenodd"'), sheen(W, up_d), path(up_d, 'none', '#000', 1.2, 'fill-rule="evenodd"'),
      path('M602 141 L716 141 Q721 141 721 146', 'none', '#000', 2.2, 'opacity="0.8"'),
      # brass deflector bump and dust cover hanging open
      path('M566 136 L596 136 L596 172 L578 172 C568 160 564 150 566 136 Z', W.lin('defl', [(0, '#4a5058'), (.4, '#24282d'), (1, '#0b0c0e')], 0, 0, 1, 0)),
      path('M600 180 L720 180 L718 196 L604 196 Z', W.lin('dust', [(0, '#50565e'), (1, '#15171a')])),
      line(600, 180, 720, 180, '#8a9099', 1, 'opacity="0.6"'),
      hl('M446 133 L800 133', .3, 1.2)]
rail = [rect(440, 114, 800, 16, W.lin('rail', [(0, '#5b6169'), (.3, '#2a2e33'), (1, '#0c0d0f')]))]
for i in range(45):
    x = 448 + i * 17.4
    rail.append(rect(x, 114, 8.5, 9, '#07080a', 0, 'opacity="0.85"'))
    rail.append(line(x + 8.5, 114, x + 8.5, 123, '#8d939b', .8, 'opacity="0.5"'))
up += rail
# folding sights
up += [path('M458 114 L500 114 L500 106 L490 100 L466 100 L458 106 Z', '#15171a'), rect(474, 84, 16, 17, '#1d2024', 2),
       circle(482, 90, 2.2, '#000'),
       path('M1196 114 L1236 114 L1236 106 L1228 100 L1206 100 L1196 106 Z', '#15171a'), rect(1210, 80, 12, 21, '#1d2024', 2),
       rect(1214, 72, 4, 10, '#2a2d31')]
W.part('receiver', up, pivot=[620, 160], moves='static')

# ---- charging handle ----------------------------------------------------------
ch = [path('M418 118 L452 118 L452 130 L418 130 Q412 130 412 124 Q412 118 418 118 Z', W.lin('chh', [(0, '#60666f'), (.5, '#24282d'), (1, '#08090b')])),
      path('M412 120 L406 116 L406 132 L412 130 Z', '#1a1c1f'), hl('M416 120 L450 120', .4, 1)]
W.part('charging_handle', ch, pivot=[430, 124], moves='slide', travel=[-90, 0])

# ---- handguard ---------------------------------------------------------------
hg_d = 'M802 128 L1240 128 L1240 194 Q1240 198 1236 198 L806 198 Q802 198 802 194 Z'
hg = tanpart(hg_d, W.lin('hgg', [(0, '#e0c89e'), (.15, '#cdb287'), (.5, '#b0956a'), (.85, '#7a6446'), (1, '#4e3e2a')]))
for i in range(6):
    x = 850 + i * 62
    for y in (146, 172):
        hg.append(rect(x, y, 42, 11, W.lin('slot', [(0, '#1a140c'), (1, '#4a3b28')]), 5.5))
        hg.append(path('M%s %s L%s %s' % (x + 4, y + 11.5, x + 38, y + 11.5), 'none', '#f3e0bd', .8, 'opacity="0.4"'))
hg += [rect(802, 128, 14, 70, W.lin('hgnut', [(0, '#1c1f23'), (.4, '#5c626a'), (1, '#0a0b0d')], 0, 0, 1, 0)), hl('M818 131 L1238 131', .35, 1.2, '#fff3dc')]
W.part('handguard', hg, pivot=[1020, 160], moves='static')

# ---- lower receiver, grip, guard -----------------------------------------------
lo_d = ('M432 190 L796 190 L796 204 Q792 214 780 216 L702 218 L698 262 L604 262 L600 226 L552 226 L540 214 L480 210 L452 200 L432 198 Z')
lo = tanpart(lo_d)
lo += [path('M604 262 L698 262 L698 256 L604 256 Z', '#000', extra='opacity="0.25"'),
       pin(W, 452, 199, 3.2), pin(W, 782, 204, 3.2), pin(W, 520, 212, 2.4), pin(W, 560, 212, 2.4),
       circle(714, 206, 7, W.rad('mrel', [(0, '#5c626a'), (.6, '#24282d'), (1, '#08090b')], .4, .4, .6)),
       path('M700 194 Q714 190 728 194 L728 198 L700 198 Z', '#3a2f20', extra='opacity="0.7"'),
       hl('M436 192 L794 192', .35, 1, '#fff3dc')]
grip_d = ('M478 208 L548 216 L546 228 C542 250 536 262 530 276 C536 292 530 310 522 334 C518 346 508 350 494 348 '
          'L462 342 C450 340 446 332 448 320 C454 290 462 250 470 222 Z')
lo += tanpart(grip_d, TANV)
for i in range(9):
    y = 246 + i * 10
    lo.append(line(462 - i * 1.5, y, 536 - i * 2.2, y + 8, '#3a2f20', 1, 'opacity="0.3"'))
lo.append(path('M546 228 L598 228 L598 240 Q598 252 586 252 L560 252 Q548 252 546 242 Z M554 234 L590 234 L590 242 Q590 246 584 246 L562 246 Q556 246 554 242 Z',
               TAN, '#2e2416', 1, 'fill-rule="evenodd"'))
W.part('lower', lo, pivot=[600, 230], moves='static')

# ---- trigger and selector ---------------------------------------------------
trig_d = 'M560 214 L572 214 C573 226 576 234 584 242 C576 244 568 240 564 232 C560 226 558 220 560 214 Z'
tr = [path(trig_d, W.lin('trig', [(0, '#7d8591'), (.4, '#3b4049'), (1, '#0c0e11')], 0, 0, 1, 0)), path(trig_d, 'none', '#000', 1), pin(W, 566, 214, 2.2)]
W.part('trigger', tr, pivot=[566, 214], moves='rotate', angle=[0, -12], rig='trigger')
sel_d = 'M506 176 Q498 176 498 184 Q498 192 506 192 L530 186 Q538 184 538 182 Q538 180 530 178 Z'
sel = [path(sel_d, W.lin('sel', [(0, '#6e757e'), (.4, '#2b2f35'), (1, '#0a0b0d')])), path(sel_d, 'none', '#000', 1),
       circle(506, 184, 4, '#1c1f23'), circle(505, 183, 1.4, '#fff', 'opacity="0.3"'),
       line(532, 180, 536, 182, '#ffffff', 1, 'opacity="0.5"')]
W.part('safety', sel, pivot=[506, 184], moves='rotate', angle=[0, 90], rig='lock', note='pointing forward = safe, turned 90 degrees down = fire')

# ---- loose: .22 LR round and case ---------------------------------------------
wr, rr = round_22('r05', False); wc, cc = round_22('r05', True)
loose = [('cartridge', wr, rr, (48, 14), {'pivot': [24, 7], 'place': [610, 150], 'note': '.22 LR round'}),
         ('casing', wc, cc, (48, 14), {'pivot': [14, 7], 'place': [640, 150], 'note': 'spent case thrown from the port'})]
W.write('row05_tessa', 5, 'Tessa TAN Finish', loose)
