from rev_da import *

def small_cart(s, L, D, rim, bullet, name, note):
    cb, cw, ch, cp = cart_side('x', L, D, rim, bullet)
    return (name, round(cw*s), round(ch*s), f'<g transform="scale({s})">{cb}</g>', [round(cp[0]*s,1), round(cp[1]*s,1)], note)

def add_carts(w, s, L, D, rim, bullet='copper'):
    for n, bl in (('cartridge', bullet), ('casing', None)):
        n_, cw, ch, b, p, note = small_cart(s, L, D, rim, bl, n, 'seen from the side, pointing +x, same scale as the weapon')
        w.item(n, cw, ch, b, p, note=note)

def velo():
    w = Weapon(1, 'velo', 'Velo Wood', 1200, 800)
    mg = 'M376 330H452L414 650H336Z'
    b = P(mg, 'url(#steel_f)') + P('M326 642H428L426 660H322Z', 'url(#black_f)') + HL('M330 646H424', .3, 1.5)
    w.part('magazine', b, [380, 650], motion='drops out along the grip axis, down and slightly back (direction (-0.12, 1))')
    b = P('M510 382h20C532 410 540 432 552 448C556 456 546 462 540 456C526 440 516 414 510 382z', 'url(#steel_f)')
    w.part('trigger', b, [520, 386], motion='rotates about the pin, blade toward the grip about 12 degrees')
    fr = ('M330 262H610V382H600C606 420 590 470 540 472C500 474 480 450 476 400L470 392C468 460 456 560 440 640H320'
          'C330 540 344 440 352 380L330 362Z M588 382C590 420 576 452 540 454C508 456 494 430 492 392L492 382Z')
    b = P(fr, 'url(#black_f)', extra=' fill-rule="evenodd"') + P(fr, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".5"')
    b += P('M336 272H450V330H336Z', '#07080a', None)
    b += HL('M332 264H608', .4, 2) + SH('M332 362H600', .35, 1.5)
    b += screw(580, 300, 5, 'black') + screw(580, 350, 5, 'black') + screw(480, 300, 5, 'black')
    b += P('M336 262v-20h40l6 20z', 'url(#black_f)') + P('M338 244h12v-6h-12z', '#000', None)
    b += P('M486 404h16v22h-16z', 'url(#black_v)', sw=1)
    w.part('frame', b, None)
    M = 1090
    b = P(f'M600 262H{M}V338H600Z', 'url(#black_f)') + P(f'M600 262H{M}V338H600Z', 'url(#sheen)', None, extra=' opacity=".7"')
    b += P(f'M604 254H{M-4}v8H604z', 'url(#black_v)', sw=1) + f'<rect x="606" y="254" width="{M-612}" height="4" fill="url(#serr)" opacity=".5"/>'
    b += HL(f'M604 272H{M-6}', .35, 2) + SH(f'M604 326H{M-6}', .5, 2)
    b += P(f'M{M-8} 262h8v76h-8z', 'url(#black_v)', sw=1) + P(f'M{M-40} 254l4-18h16l4 18z', 'url(#black_f)')
    b += P('M640 286H1040v28H640z', 'none', '#000', 1.5, .35) + HL('M642 313H1038', .15, 1)
    w.part('barrel', b, None, note='fixed slab-sided bull barrel')
    b = P('M338 274H452V328H338Z', 'url(#steel_v)')
    b += P('M316 276h26v50h-26q-6-25 0-50z', 'url(#steel_v)') + f'<rect x="318" y="280" width="20" height="42" fill="url(#serr)"/>'
    b += SH('M452 274V328', .5, 1.5)
    w.part('slide', b, [400, 300], motion='the bolt slides toward the grip (-x) about 80 px and springs back')
    b = P('M404 346a12 12 0 1 1 0 .1zM404 346l-26 10l2 8l28-8z', 'url(#black_f)') + pin(404, 346, 4, 'black')
    w.part('safety', b, [404, 346], motion='thumb lever, turns 35 degrees down to fire, up to lock')
    gp = ('M472 392C474 420 484 430 494 440C500 450 492 462 478 462C470 520 458 590 446 648C444 660 436 666 424 666H320'
          'C308 666 300 656 302 644C314 560 332 460 348 380C380 372 440 378 472 392Z')
    b = grain_fill('r1g', gp, -82, 'walnut', 400, 520, 420) + P(gp, 'none')
    b += clipped('r1gc', gp, '<path d="M340 470L458 476L446 600L326 596Z" fill="url(#chk)"/>')
    b += P('M340 470L458 476L446 600L326 596Z', 'none', '#2a1206', 1.5, .6)
    b += HL('M476 398C478 420 488 432 494 440', .4, 2) + HL('M306 640C318 560 334 460 350 384', .25, 2)
    b += screw(396, 450, 5, 'black', 10) + screw(388, 620, 5, 'black', 60)
    w.part('grip', b, None, note='walnut target grip with thumb rest')
    add_carts(w, 1.0, 64, 24, 28, 'lead')
    return w

def brum():
    w = Weapon(7, 'brum', 'Brum Pistol', 1200, 1050)
    mg = 'M356 420H452L372 1000H266Z'
    b = P(mg, 'url(#steel_f)') + P(mg, 'url(#sheen)', None, extra=' opacity=".4"')
    b += ''.join(f'<circle cx="{402-(y-420)*.138:.1f}" cy="{y}" r="4" fill="#111"/>' for y in range(720, 980, 40))
    b += P('M256 990H382L378 1016H250Z', 'url(#black_f)') + HL('M260 994H378', .3, 1.5)
    w.part('magazine', b, [318, 1000], motion='drops out along the grip axis (direction (-0.14, 1))', note='30-round magazine; the part below the grip shows')
    b = P('M588 350h22C612 386 622 410 636 428C640 436 630 442 624 436C606 416 592 390 588 350z', 'url(#black_f)')
    w.part('trigger', b, [598, 354], motion='rotates about the pin toward the grip about 14 degrees')
    fr = ('M268 330H930V372H760C772 420 746 484 664 486C600 488 566 456 560 400L480 404C470 480 458 600 446 720H304'
          'C316 600 328 480 334 400L268 380Z M740 372C748 420 724 466 664 468C612 470 584 440 578 396L578 372Z')
    b = P(fr, 'url(#black_f)', extra=' fill-rule="evenodd"') + P(fr, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".5"')
    b += HL('M272 332H928', .35, 1.5) + SH('M760 372H930', .5, 1.5)
    b += ''.join(f'<rect x="{x}" y="354" width="6" height="14" fill="#000" opacity=".5"/>' for x in range(800, 920, 16))
    b += P('M500 376h50a10 10 0 0 1 0 20h-50z', 'url(#black_v)') + screw(520, 386, 6, 'black')
    b += P('M470 400h22v20h-22z', 'url(#black_v)', sw=1)
    w.part('frame', b, None)
    b = P('M460 262H1010V322H460Z', 'url(#steel_v)') + P('M1002 262h8v60h-8z', '#000', None, extra=' opacity=".4"')
    w.part('barrel', b, [700, 292], motion='moves back with the slide for the first 10 px, then the breech tips down slightly (short recoil)')
    sl = ('M262 246H1004Q1012 246 1012 256V334H270Q258 334 258 320L256 262Q256 246 262 246Z'
          'M640 246H960V286H640Z')
    b = P(sl, 'url(#black_f)', extra=' fill-rule="evenodd"') + P(sl, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".7"')
    b += f'<rect x="290" y="262" width="90" height="60" fill="url(#serr)" opacity=".8"/>'
    b += HL('M262 250H636M964 250H1006', .4, 2) + SH('M270 332H1010', .5, 1.5) + SH('M640 286H960', .6, 2)
    b += P('M986 246l4-16h12l2 16z', 'url(#black_f)') + P('M270 246v-14h30l6 14z', 'url(#black_f)')
    b += '<circle cx="996" cy="236" r="2.5" fill="#fff"/><circle cx="282" cy="238" r="2" fill="#fff"/><circle cx="294" cy="238" r="2" fill="#fff"/>'
    w.part('slide', b, [640, 290], motion='slides toward the grip (-x) about 120 px and springs back')
    hm = 'M270 310C254 300 240 294 226 300C216 306 220 320 234 322C250 324 262 336 270 350C280 360 296 356 298 344Z'
    b = P('M288 328a26 26 0 1 1-10 -30' , 'none') + P(hm, 'url(#black_f)')
    b += '<circle cx="240" cy="310" r="7" fill="#fff"/>' + pin(284, 340, 5, 'black')
    w.part('hammer', b, [284, 340], motion='cocks by turning toward the grip about 50 degrees (counter-clockwise on screen)')
    b = P('M318 278a16 16 0 1 1 0 .1zM318 278l36-8l2 12l-36 8z', 'url(#black_f)') + pin(318, 278, 4, 'black')
    w.part('safety', b, [318, 278], motion='slide-mounted safety, turns 60 degrees down to lock, rides with the slide')
    gp = 'M478 410C470 480 460 580 450 690C448 706 440 712 428 712H318C306 712 300 704 302 692C312 600 324 500 334 410Z'
    b = P(gp, 'url(#black_f)')
    b += clipped('r7g', gp, '<rect x="290" y="400" width="200" height="320" fill="url(#chk)"/>')
    b += P('M360 440L452 446L438 670L336 666Z', 'none', '#000', 2, .6) + screw(446, 448, 5, 'black') + screw(360, 680, 5, 'black')
    b += HL('M338 414C328 500 316 600 306 692', .2, 3)
    w.part('grip', b, None)
    add_carts(w, 1.0, 86, 40, 40, 'copper')
    return w

def flare():
    w = Weapon(2, 'lumen', 'LUMEN FLARE PISTOL', 1200, 800)
    b = P('M448 392h24C474 420 482 440 494 456C498 464 488 470 482 464C466 446 456 420 448 392z', 'url(#black_f)')
    w.part('trigger', b, [460, 396], motion='rotates about the pin toward the grip about 14 degrees')
    fr = ('M300 228H560V392H540C548 440 520 496 460 496C414 496 392 470 388 420L376 410C370 470 358 560 350 640C348 660 338 668 322 668H252'
          'C236 668 228 656 232 640C246 560 262 470 276 400L300 380Z M520 392C524 440 500 476 460 476C428 476 410 456 408 420L408 392Z')
    b = P(fr, 'url(#orange_f)', extra=' fill-rule="evenodd"') + P(fr, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".6"')
    b += ''.join(f'<path d="M{264+(y-430)*-.07:.0f} {y}L{358+(y-430)*-.07:.0f} {y+6}" stroke="#7a2502" stroke-opacity=".55" stroke-width="5" stroke-linecap="round"/>' for y in range(440, 640, 22))
    b += HL('M304 230H556', .45, 2) + HL('M236 640C250 560 266 470 280 400', .3, 3)
    b += screw(520, 250, 5, 'steel') + screw(330, 360, 5, 'steel') + screw(300, 560, 5, 'steel')
    w.part('frame', b, None, note='frame, grip and guard in one plastic moulding')
    bar = 'M540 232H1080Q1090 232 1090 242V358Q1090 368 1080 368H540Z'
    b = P(bar, 'url(#orange_v)') + P('M540 360h60l10 40h-50z', 'url(#orange_f)') + pin(560, 386, 7, 'steel')
    b += P('M1070 232h20v136h-20z', 'url(#orange_v)', sw=1) + P('M1062 232h6v136h-6z', '#000', None, extra=' opacity=".25"')
    b += ''.join(f'<rect x="{x}" y="236" width="5" height="128" fill="#7a2502" opacity=".25"/>' for x in range(640, 1000, 60))
    b += P('M1030 232l4-14h18l4 14z', 'url(#orange_f)')
    w.part('barrel', b, [560, 386], motion='break-open: tips muzzle-down about 40 degrees (clockwise on screen) about the hinge pin')
    hm = 'M330 256C318 236 300 222 282 224C270 226 270 240 282 244C296 250 306 262 308 280C310 298 330 304 338 290Z'
    b = P(hm, 'url(#black_f)') + clipped('r2h', hm, '<rect x="268" y="218" width="40" height="30" fill="url(#chk_fine)"/>') + pin(324, 286, 5, 'steel')
    w.part('hammer', b, [324, 286], motion='cocks by turning toward the grip about 40 degrees')
    b = P('M420 250h60a10 10 0 0 1 0 20h-60z', 'url(#black_f)') + f'<rect x="440" y="252" width="36" height="16" fill="url(#serr)"/>' + pin(428, 260, 4, 'steel')
    w.part('latch', b, [428, 260], motion='barrel latch: slides toward the grip (-x) 16 px to release the barrel')
    # flare shell: plastic body, metal base
    b = P('M14 10H54V160H14Z', 'url(#brass_v)') + P('M8 4H20V166H8Z', 'url(#brass_v)')
    b += P('M54 14H320Q330 14 330 24V146Q330 156 320 156H54Z', 'url(#red_v)')
    b += P('M318 18h10v134h-10z', '#fff', None, extra=' opacity=".25"') + HL('M60 40H318', .35, 3)
    w.item('flare_shell', 340, 170, b, [170, 85], seat=[700, 300], note='26.5 mm flare cartridge, red case, seen from the side, mouth toward +x')
    return w

lin('red_v', [(0,'#5a0808'),(.15,'#c8281e'),(.25,'#ff6b5a'),(.35,'#d8322a'),(.75,'#8c1010'),(1,'#b01c16')])

def derringer():
    w = Weapon(11, 'twin', 'Twin Barrel Pocket Pistol', 1200, 800)
    w.xf = (1.5, -210, -242)
    b = P('M474 398h18C494 430 498 450 486 470C480 478 470 474 472 464C480 444 478 424 474 398z', 'url(#brass_f)')
    w.part('trigger', b, [482, 402], motion='spur trigger, rotates toward the grip about 10 degrees')
    fr = ('M336 236H520V404H504C500 420 490 424 478 412L468 404H400C380 430 360 460 344 500L300 520C296 470 310 420 330 380Z')
    b = P(fr, 'url(#ss_f)') + P(fr, 'url(#sheen)', None, extra=' opacity=".5"')
    b += P('M470 404l6 14h16l8-14z', 'url(#ss_f)', sw=1)
    eng = ('M360 300c20-30 50-30 60-10s-10 36-28 26 -6-24 6-18M430 360c14-20 40-18 46 0s-14 26-24 16 0-18 8-12'
           'M356 372c10 10 28 10 36-2M440 262c16 8 40 6 52-8')
    b += f'<path d="{eng}" fill="none" stroke="#3a3f46" stroke-opacity=".6" stroke-width="1.6" stroke-linecap="round"/>'
    b += HL('M338 238H518', .5, 2) + screw(420, 330, 5, 'ss') + screw(360, 350, 4.5, 'ss')
    w.part('frame', b, None)
    brl = 'M500 238H1060Q1070 238 1070 248V392Q1070 400 1060 400H520L500 380Z'
    b = P(brl, 'url(#ss_f)') + P(brl, 'url(#sheen)', None, extra=' opacity=".6"')
    b += P('M520 314H1066v10H520z', '#000', None, extra=' opacity=".35"') + HL('M522 326H1064', .4, 1.5)
    b += P('M1046 238h20v162h-20z', 'url(#ss_v)', sw=1)
    b += P('M520 226H1060v12H520z', 'url(#ss_v)', sw=1) + P('M1036 226l2-10h12l2 10z', 'url(#ss_f)')
    eng = 'M560 270c30-20 60 10 90-6s40-20 60 0M560 360c30-20 60 10 90-6s40-20 60 0'
    b += f'<path d="{eng}" fill="none" stroke="#3a3f46" stroke-opacity=".5" stroke-width="1.5"/>'
    b = f'<g transform="translate(500 0) scale(.55 1) translate(-500 0)">{b}</g>' + pin(512, 252, 7, 'ss')
    w.part('barrel', b, [512, 252], motion='both barrels tip muzzle-up about 45 degrees (counter-clockwise) about the top hinge screw')
    hm = 'M372 272C360 250 342 232 322 230C310 230 308 244 320 250C334 256 344 270 346 290C348 306 366 310 376 296Z'
    b = P(hm, 'url(#ss_f)') + clipped('r11h', hm, '<rect x="306" y="226" width="40" height="30" fill="url(#chk_fine)"/>') + pin(362, 292, 5, 'ss')
    w.part('hammer', b, [362, 292], motion='cocks by turning toward the grip about 40 degrees')
    b = P('M456 300a12 12 0 1 1 0 .1zM456 300l34 26l-6 8l-34-24z', 'url(#ss_f)') + pin(456, 300, 4, 'ss')
    w.part('latch', b, [456, 300], motion='barrel latch lever: turns 90 degrees clockwise to free the barrels')
    gp = 'M336 372C368 380 392 396 400 404C380 430 360 470 350 520C344 560 350 600 368 620C344 640 300 640 270 620C250 600 248 560 262 520C276 470 300 420 336 372Z'
    b = grain_fill('r11g', gp, -70, 'rosewood', 330, 500, 400) + P(gp, 'none') + screw(318, 500, 5, 'ss')
    b += HL('M266 540C278 480 300 430 334 380', .25, 2.5)
    w.part('grip', b, None, note="bird's head grip")
    add_carts(w, 1.5, 40, 20, 24, 'lead')
    return w

def duel():
    w = Weapon(6, 'duelmark', 'Duelmark Pistol', 1200, 800)
    stk = ('M420 286H1040V330Q1040 344 1026 344H540C520 344 508 356 500 372L470 380C440 400 400 440 370 500'
           'C350 540 330 580 330 604C330 624 300 636 276 628C246 618 236 596 248 568C270 520 300 460 330 400C346 366 372 320 420 286Z')
    b = grain_fill('r6s', stk, -20, 'walnut', 640, 450, 1000) + P(stk, 'none')
    b += clipped('r6c', stk, '<path d="M300 470L380 420L420 460L330 580Z" fill="url(#chk)"/>')
    b += HL('M424 290H1036', .25, 2) + HL('M252 570C276 520 304 460 334 400', .25, 3)
    b += P('M1020 300h22v44h-22z', 'url(#brass_f)', sw=1)
    b += P('M240 560C236 600 260 640 300 632C270 620 262 590 270 560Z', 'url(#brass_f)')
    w.part('stock', b, None, note='walnut full stock with checkered grip and brass fore-end cap and butt cap')
    rod = 'M600 334H1100a5 5 0 0 1 0 10H600z'
    b = P(rod, 'url(#steel_v)', sw=1) + P('M1086 331h16a6 6 0 0 1 0 16h-16z', 'url(#brass_v)', sw=1)
    w.part('ramrod', b, [1094, 339], motion='slides out forward (+x) from its pipes, then down the muzzle')
    brl = 'M440 270H1120V318H440Z'
    b = P(brl, 'url(#brown_f)') + P('M440 270H1120v12H440z', 'url(#brown_v)', None, extra=' opacity=".9"')
    b += HL('M442 282H1118', .45, 1.5) + SH('M442 306H1118', .5, 1.5)
    b += P('M1112 270h8v48h-8z', '#000', None, extra=' opacity=".4"') + P('M1090 270l4-10h10l2 10z', 'url(#brass_f)')
    b += P('M420 270h40v-12h-40z', 'url(#brown_f)', sw=1)
    for x in (700, 900): b += P(f'M{x} 330h30v18h-30z', 'url(#brass_v)', sw=1)
    b += P('M468 270h20v-16h-20z', 'url(#steel_f)') + P('M472 254h12v-14h-12z', 'url(#steel_v)', sw=1)
    b += f'<path d="M560 276c20-6 40 6 60 0M560 312c20-6 40 6 60 0" fill="none" stroke="#c8a060" stroke-opacity=".5" stroke-width="1.2"/>'
    w.part('barrel', b, [478, 244], note='octagonal barrel with breech, nipple (pivot marks the nipple top, where the cap sits) and ramrod pipes')
    lock = 'M380 300H540Q552 322 540 344H400Q380 330 380 300Z'
    b = P(lock, 'url(#case_f)') + clipped('r6l', lock, '<rect x="370" y="290" width="190" height="70" fill="url(#case_f)" filter="url(#casecolor)"/>') + P(lock, 'none')
    b += f'<path d="M400 326c14-14 30-14 40-2s-6 18-14 10M470 318c10-10 30-10 40 2" fill="none" stroke="#222" stroke-opacity=".5" stroke-width="1.3"/>'
    b += screw(520, 322, 4.5, 'steel') + screw(398, 312, 4.5, 'steel')
    w.part('lockplate', b, None)
    b = P('M470 382h14C486 410 490 430 502 446C506 454 496 458 490 452C478 436 472 412 470 382z', 'url(#steel_f)')
    w.part('trigger', b, [476, 384], motion='set trigger, rotates toward the grip about 10 degrees')
    tg = 'M540 344C560 400 540 470 480 470C440 470 420 440 412 400L390 420L380 410L410 378Q420 440 480 452C530 452 540 400 524 344Z'
    b = P(tg, 'url(#brass_f)') + HL('M536 350C552 400 536 464 480 466', .45, 1.6)
    w.part('trigger_guard', b, None)
    hm = 'M440 330C444 300 456 276 470 258C476 250 488 252 490 260L478 266C466 282 460 306 462 330C462 344 440 344 440 330Z M440 310C420 290 410 270 412 256C414 248 426 248 428 256C432 274 440 290 452 300Z'
    b = P(hm, 'url(#case_f)') + clipped('r6h', hm, '<rect x="400" y="240" width="100" height="110" fill="url(#case_f)" filter="url(#casecolor)"/>') + P(hm, 'none') + pin(452, 326, 5, 'steel')
    w.part('hammer', b, [452, 326], motion='cocks by turning toward the grip about 50 degrees; at rest the nose sits on the nipple')
    # loose items (weapon scale)
    b = P('M6 26V12Q6 4 18 4Q30 4 30 12V26Z', 'url(#copper_v)') + P('M2 26h32v5H2z', 'url(#copper_v)', sw=1)
    w.item('cap', 36, 34, b, [18, 30], seat=[478, 244], note='percussion cap seen from the side; its open end sits on the nipple')
    b = '<circle cx="18" cy="18" r="15" fill="url(#lead_r)" stroke="#222" stroke-width="1"/>'
    w.item('ball', 36, 36, b, [18, 18], seat=[1120, 294], note='.45 lead ball; seated at the muzzle, then rammed down')
    b = P('M40 60C40 30 150 30 160 60L170 190C170 230 30 230 30 190Z', 'url(#brass_v)') + P('M40 60C40 30 150 30 160 60L170 190C170 230 30 230 30 190Z', 'url(#sheen)', None)
    b += P('M84 12h32v30H84z', 'url(#brass_v)', sw=1) + P('M92 -4h16v18H92z', 'url(#steel_v)', sw=1)
    b += f'<path d="M70 110c20-20 40 10 60-10M60 160c30-16 50 10 80-8" fill="none" stroke="#6a4a10" stroke-opacity=".6" stroke-width="2"/>'
    w.item('powder_flask', 200, 230, f'<g transform="translate(0 6)">{b}</g>', [100, 18], seat=[1120, 294], note='brass powder flask, spout up at the pivot; tipped over the muzzle to pour')
    return w
rad('lead_r', [(0,'#e4e7ea'),(.4,'#8d9197'),(1,'#3a3d41')])
