# Draws the belt-fed machine gun ("Harrow Belt-Fed", catalogue position 13) into
# assets/art/weapons/row13_harrow/: every part on the full canvas, lit from the upper left,
# with the belt's cartridges, a link, a casing and the effect pictures as loose items.
# It is drawn like the handguns, with their finishes and kit (svgkit under it).
import math, os, sys, zlib
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from handguns.lib import *  # noqa: E402,F401

W, H = 1700, 720
w = Weapon(13, 'harrow', 'Harrow Belt-Fed', W, H)
lin('poly', [(0, '#4b4f44'), (.3, '#3a3d35'), (.7, '#2a2c26'), (1, '#1b1c18')], 0, 0, .3, 1)
lin('parker_v', [(0, '#2c2f33'), (.15, '#55595f'), (.25, '#8d939b'), (.33, '#4a4e54'), (.6, '#202326'), (1, '#111315')])
lin('od', [(0, '#6b6a4a'), (.35, '#55543a'), (.75, '#3f3e2b'), (1, '#2c2b1e')], 0, 0, .3, 1)


def shadow(d, dx=6, dy=8, op=.35):
    # The contact shadow a part throws on what lies behind it (light from the upper left).
    return f'<path d="{d}" fill="#000" fill-opacity="{op}" transform="translate({dx} {dy})" filter="url(#soft)"/>'


def metal(d, fill='parker_v', hi=.4):
    return P(d, f'url(#{fill})', sw=1.6) + P(d, 'url(#sheen)', None) + clipped(
        'c%08x' % zlib.crc32(d.encode()), d, HL(d, hi, 3) )


# ---- stock: polymer butt with a cheek rest and a buttplate ---------------------------------
stock_d = ('M70 250 L400 236 L420 300 L400 350 C330 356 250 378 180 410 L78 452 '
           'C66 456 58 448 58 438 L58 262 C58 254 62 250 70 250 Z')
stock = shadow(stock_d) + P(stock_d, 'url(#poly)', sw=1.6) + P(stock_d, 'url(#sheen)', None)
stock += P('M52 258 L70 252 L70 452 L52 458 Z', 'url(#rubber)', sw=1.2)
for y in range(268, 452, 12):
    stock += SH(f'M54 {y}L68 {y - 2}', .5, 1.6)
stock += HL('M76 254 L396 240', .35, 2.4) + SH('M190 404 L398 346', .45, 3)
stock += P('M150 300 L300 292 L304 320 L156 332 Z', '#000', None, extra=' fill-opacity=".18"')
stock += screw(120, 300, 6, 'black') + screw(360, 262, 5, 'black')
w.part('stock', stock)

# ---- receiver with the feed cover and tray --------------------------------------------------
rec_d = 'M396 226 L900 226 L912 240 L912 318 L900 330 L560 330 L540 346 L410 346 L396 332 Z'
rec = shadow(rec_d) + metal(rec_d)
rec += P('M560 196 L820 196 L836 212 L836 228 L560 228 Z', 'url(#parker_v)', sw=1.4)  # feed cover
rec += HL('M564 200 L818 200', .5, 2) + SH('M560 226 L836 226', .6, 2)
rec += P('M820 204 L850 204 L856 216 L836 224 Z', 'url(#steel_v)', sw=1.2)  # cover latch
rec += P('M600 232 L700 232 L700 252 L600 252 Z', '#0b0c0e', sw=1.0)  # feed tray window
rec += P('M720 250 L860 250 L860 284 L720 284 Z', '#07080a', sw=1.2)  # ejection port
rec += SH('M722 252 L858 252', .7, 2) + HL('M722 283 L858 283', .25, 1.5)
for x in (430, 470, 880):
    rec += pin(x, 300, 5, 'black')
rec += screw(640, 310, 6, 'black') + screw(780, 310, 6, 'black')
rec += P('M430 214 L470 214 L480 226 L424 226 Z', 'url(#parker_v)', sw=1.2)  # rear sight
rec += P('M440 206 L460 206 L462 214 L438 214 Z', '#15171a', sw=1.0)
w.part('receiver', rec)

# ---- barrel with its perforated jacket, gas block, front sight and flash hider -------------
jk_d = 'M900 236 L1260 236 L1270 246 L1270 300 L1260 310 L900 310 Z'
bar = shadow('M1260 258 L1560 258 L1560 282 L1260 282 Z', 4, 6)
bar += metal('M1260 256 L1560 256 L1560 284 L1260 284 Z', 'steel_v', .5)
bar += metal('M1560 248 L1640 248 L1646 254 L1646 286 L1640 292 L1560 292 Z', 'parker_v')
for x in range(1572, 1636, 14):
    bar += P(f'M{x} 254 L{x + 6} 254 L{x + 6} 286 L{x} 286 Z', '#050505', None)
bar += shadow(jk_d) + metal(jk_d)
for i in range(9):
    x = 930 + i * 36
    bar += P(f'M{x} 256 C{x} 250 {x + 18} 250 {x + 18} 256 L{x + 18} 290 C{x + 18} 296 {x} 296 {x} 290 Z',
             'url(#hole_v)', sw=1.0)
    bar += HL(f'M{x + 1} 292 L{x + 17} 292', .25, 1.2)
bar += metal('M1300 284 L1360 284 L1360 318 L1300 318 Z', 'parker_v')  # gas block
bar += P('M1520 226 L1532 226 L1536 256 L1516 256 Z', 'url(#parker_v)', sw=1.2)  # front sight
bar += P('M1500 250 L1550 250 L1550 258 L1500 258 Z', 'url(#parker_v)', sw=1.0)
bar += pin(1330, 300, 5, 'black')
w.part('barrel', bar)

# ---- bipod folded down ------------------------------------------------------------------------
bp = ''
for x0, x1 in ((1316, 1250), (1344, 1420)):
    d = f'M{x0 - 7} 318 L{x0 + 7} 318 L{x1 + 7} 640 L{x1 - 7} 640 Z'
    bp += shadow(d, 5, 6, .3) + P(d, 'url(#steel_v)', sw=1.2) + HL(f'M{x0 - 5} 320 L{x1 - 5} 638', .4, 1.6)
    bp += P(f'M{x1 - 16} 636 L{x1 + 16} 636 L{x1 + 20} 652 L{x1 - 20} 652 Z', 'url(#rubber)', sw=1.2)
bp += metal('M1300 310 L1360 310 L1364 330 L1296 330 Z', 'parker_v') + pin(1330, 320, 6, 'steel')
w.part('bipod', bp)

# ---- pistol grip and trigger guard ---------------------------------------------------------------
grip_d = 'M500 340 L566 340 L572 360 L596 470 C598 482 590 490 578 490 L530 490 C518 490 512 482 510 472 Z'
gr_ = shadow(grip_d) + P(grip_d, 'url(#poly)', sw=1.6) + P(grip_d, 'url(#chk)', None) + P(grip_d, 'url(#sheen)', None)
gr_ += HL('M506 346 L528 480', .3, 2)
gd = 'M566 340 L700 340 L700 352 C700 396 660 404 620 404 L586 404 L580 392 L620 392 C650 392 688 386 688 352 L572 352 Z'
gr_ += P(gd, 'url(#parker_v)', sw=1.4) + pin(690, 346, 4, 'black')
w.part('grip', gr_)

# ---- trigger ---------------------------------------------------------------------------------------
trig = P('M606 340 L624 340 L626 356 C628 372 620 384 606 390 C612 374 612 360 606 350 Z', 'url(#steel_v)', sw=1.2)
trig += pin(614, 344, 3.5, 'steel')
w.part('trigger', trig, pivot=[614, 344], motion='rotates about the pin toward the grip about 12 degrees')

# ---- charging handle on the receiver's side ----------------------------------------------------
ch = shadow('M840 292 L900 292 L900 312 L840 312 Z', 3, 4) + metal('M836 290 L904 290 L904 314 L836 314 Z', 'steel_v', .5)
ch += P('M880 286 L900 286 L904 318 L876 318 Z', 'url(#parker_v)', sw=1.2) + HL('M840 292 L902 292', .5, 1.5)
w.part('charging_handle', ch, pivot=[870, 302], motion='slides toward the stock (-x) about 150 px and springs back')

# ---- selector lever -------------------------------------------------------------------------------
sel = P('M470 318 L520 304 C526 302 530 308 526 312 L476 328 Z', 'url(#steel_v)', sw=1.2)
sel += P('M462 310 A12 12 0 1 1 462 334 A12 12 0 1 1 462 310 Z', 'url(#black_r)', sw=1.2) + pin(462, 322, 4, 'steel')
for i, t in enumerate(('S', 'A', '1')):
    y = 300 + i * 22
    sel += f'<text x="432" y="{y}" font-family="DejaVu Sans" font-weight="bold" font-size="12" fill="#fff" fill-opacity=".7">{t}</text>'
w.part('selector', sel, pivot=[462, 322], motion='turns down in two steps: safe, automatic, single shot')

# ---- belt box (the magazine of this gun) ---------------------------------------------------------
# It hangs under the receiver ahead of the trigger guard; the belt leaves it through a short chute
# that ends at the receiver's underside, so that the rounds never show on the receiver's face.
BX0, BX1, BY0, BY1 = 716, 910, 352, 566
box_d = poly([(BX0 + 10, BY0), (BX1 - 10, BY0), (BX1, BY0 + 12), (BX1, BY1 - 12), (BX1 - 12, BY1),
              (BX0 + 12, BY1), (BX0, BY1 - 12), (BX0, BY0 + 12)])
chute_d = f'M{BX0 + 14} {BY0 + 2} L{BX0 + 22} 331 L{BX0 + 96} 331 L{BX0 + 104} {BY0 + 2} Z'
box = shadow(box_d) + P(chute_d, 'url(#parker_v)', sw=1.2) + SH(f'M{BX0 + 22} 333 L{BX0 + 96} 333', .6, 2)
box += P(box_d, 'url(#od)', sw=1.8) + P(box_d, 'url(#sheen)', None)
box += P(f'M{BX0 + 12} {BY0 + 18} L{BX1 - 12} {BY0 + 18} L{BX1 - 12} {BY1 - 14} L{BX0 + 12} {BY1 - 14} Z', '#000', None,
         extra=' fill-opacity=".35"')  # open side
box += HL(f'M{BX0 + 6} {BY0 + 4} L{BX1 - 6} {BY0 + 4}', .35, 2) + SH(f'M{BX0 + 6} {BY1 - 4} L{BX1 - 6} {BY1 - 4}', .5, 3)
for x in (BX0 + 14, BX1 - 14):
    for y in (BY0 + 16, BY1 - 16):
        box += pin(x, y, 4, 'steel')
w.part('box', box, pivot=[(BX0 + BX1) // 2, (BY0 + BY1) // 2], motion='drops down out of its mount about 150 px')

# ---- loose items ----------------------------------------------------------------------------------
rnd = (P('M3 10 L15 10 L15 44 L3 44 Z', 'url(#brass_v)', sw=.8) + P('M4 2 C5 0 13 0 14 2 L15 10 L3 10 Z', 'url(#brass_v)', sw=.8)
       + P('M5 0 C7 -8 11 -8 13 0 Z', '#b5723e', sw=.6) + P('M1 44 L17 44 L17 48 L1 48 Z', 'url(#steel_v)', sw=.6))
w.item('cartridge', 18, 56, f'<g transform="translate(0 8)">{rnd}</g>', [9, 30], note='7.62 mm round in its link, nose up')
w.item('link', 20, 12, P('M1 2 L19 2 L19 10 L1 10 Z', 'url(#steel_v)', sw=.8) + SH('M3 6 L17 6', .6, 1.4), [10, 6],
       note='a spent belt link')
w.item('casing', 14, 40, P('M2 8 L12 8 L12 38 L2 38 Z', 'url(#brass_v)', sw=.8) + P('M3 1 L11 1 L12 8 L2 8 Z', 'url(#brass_v)', sw=.8),
       [7, 20], note='spent case')
rad('spk', [(0, '#ffffff'), (.35, '#ffe48a'), (.7, '#ff8a20'), (1, '#ff5000')], .5, .5, .5)
w.item('spark', 32, 32, '<circle cx="16" cy="16" r="16" fill="url(#spk)" fill-opacity=".9"/>', [16, 16], note='muzzle spark')
rad('puff', [(0, '#f2f2f0'), (.55, '#b9bab8'), (1, '#8a8c8c')], .4, .35, .65)
w.item('smoke_puff', 64, 64, '<circle cx="30" cy="34" r="26" fill="url(#puff)" fill-opacity=".6"/>'
       '<circle cx="40" cy="26" r="20" fill="url(#puff)" fill-opacity=".5"/>', [32, 32], note='smoke')
print(w.write())
