from rev_da import *
from kit import *

def small_cart(s, L, D, rim, bullet, name, note):
    cb, cw, ch, cp = cart_side('x', L, D, rim, bullet)
    return (name, round(cw*s), round(ch*s), f'<g transform="scale({s})">{cb}</g>', [round(cp[0]*s,1), round(cp[1]*s,1)], note)

def add_carts(w, s, L, D, rim, bullet='copper'):
    for n, bl in (('cartridge', bullet), ('casing', None)):
        n_, cw, ch, b, p, note = small_cart(s, L, D, rim, bl, n, 'seen from the side, pointing +x, same scale as the weapon')
        w.item(n, cw, ch, b, p, note=note)

def velo():
    w = Weapon(1, 'velo', 'Velo Wood', 1200, 800)
    I = Ids(1)
    # grip axis leans back 0.3 per unit of drop, like a target pistol's raked grip
    ax = -0.3
    # ---- magazine: slim single-stack .22 box; only the finger-rest base shows below the grip
    mg = 'M382 318H432L348 640H298Z'
    b = solid(I, mg, 'url(#blued_f)', sheen=.4)
    b += P('M374 342h22l-4 14h-22z', '#08090b', None)                       # feed lips gap
    b += ''.join(f'<circle cx="{398+(y-330)*ax:.1f}" cy="{y}" r="3.2" fill="#050607" stroke="#8a96aa" stroke-opacity=".4" stroke-width=".8"/>' for y in range(400, 620, 24))
    b += HL(f'M{412+ (360-330)*ax:.0f} 360L{336} 628', .25, 2)
    fb = 'M290 636H364Q378 636 376 648L372 664Q369 674 356 674H282Q270 674 272 662L276 646Q278 636 290 636Z'
    b += solid(I, fb, 'url(#walnut_md)', sheen=.3) + grain_fill(I('g'), fb, -6, 'walnut_md', 330, 655, 200) + P(fb, 'url(#round_sh)', None) + P(fb, 'none', '#1a0a02', 1.2, .8)
    b += screw_head(326, 655, 4.5, 'blued', 80)
    w.part('magazine', b, [334, 674], motion='drops out along the grip axis, down and slightly back (direction (-0.25, 0.97))',
           note='ten-round .22 magazine with a walnut finger-rest base')
    # ---- trigger: wide grooved target blade with an over-travel screw
    tr = 'M556 338H580C580 362 586 384 602 404C608 414 600 424 590 418C568 402 558 372 556 338Z'
    b = solid(I, tr, 'url(#blued_v)', sheen=.3)
    b += ''.join(HL(f'M{566+k*4} {360+k*12}l14 -4', .25, 1.2) for k in range(4))
    b += screw(566, 348, 3, 'blued', 0)
    w.part('trigger', b, [566, 342], motion='rotates about the pin, blade toward the grip about 12 degrees')
    # ---- frame: tubular receiver on a grip frame with trigger guard
    rc = 'M318 252Q318 242 330 242H646V338H330Q318 338 318 326Z'
    gf = ('M330 330H652V350C652 360 646 366 636 368L632 368C640 404 628 440 588 446C556 450 534 436 526 404L506 372H470'
          'C446 460 418 560 402 646H300C318 560 340 450 352 372L330 356Z'
          'M614 368C620 398 610 426 586 430C562 432 548 420 544 398L540 368Z')
    b = solid(I, gf, 'url(#blued_f)', rule='evenodd', sheen=.45)
    b += solid(I, rc, 'url(#blued_v)', sheen=0)
    b += P('M430 262H540V300H430Z', '#050608', '#000', 1.2, .9) + P('M430 262H540v6H430z', '#000', None, extra=' opacity=".6"')
    b += HL('M322 246H644', .35, 1.5) + SH('M320 334H646', .5, 2)
    b += P('M318 300H646', 'none', '#000', 1, .25)
    # adjustable rear sight: base on the receiver, notch leaf, elevation and windage screws
    rs = 'M326 242V226H344L352 216H392V226H400V242Z'
    b += solid(I, rs, 'url(#blued_f)', sheen=.4, bw=2)
    b += P('M360 216h12v8h-12z', '#050608', None) + screw(384, 230, 4, 'blued', 90) + screw(336, 234, 3.2, 'blued', 0)
    b += HL('M346 217H390', .4, 1.2)
    b += screw_head(620, 288, 5, 'blued', 40) + pin(600, 352, 4) + pin(470, 356, 4) + pin(566, 342, 3.5)
    b += SH('M634 368C642 404 628 442 588 448', .35, 2)
    b += P('M372 336h20l-4 10h-20z', 'url(#blued_f)', sw=1)   # magazine catch
    w.part('frame', b, None, note='blued tubular receiver with adjustable rear sight, grip frame and guard')
    # ---- barrel: long slim tapered tube, barrel band at the receiver, target front sight
    M = 1090
    bl = f'M640 264L{M} 270V310L640 316Z'
    b = solid(I, bl, 'url(#blued_v)', sheen=0, hi=.3)
    b += P('M636 258H672V322H636Z', 'url(#blued_v)', '#000', 1.2, .8) + HL('M640 262H670', .35, 1.5)
    b += P(f'M{M-4} 270h8v40h-8z', 'url(#blued_v)', '#000', 1, .8) + f'<ellipse cx="{M+2}" cy="290" rx="2.5" ry="10" fill="#000" opacity=".8"/>'
    fs = f'M{M-62} 270L{M-40} 250H{M-16}V270Z'
    b += solid(I, fs, 'url(#blued_f)', sheen=.3, bw=2) + P(f'M{M-30} 246h10v6h-10z', 'url(#blued_f)', sw=1)
    b += HL(f'M676 272L{M-10} 275', .25, 1.2)
    w.part('barrel', b, None, note='fixed, tapered 6 3/4 in target barrel')
    # ---- bolt: the part seen in the port and the cocking ears behind the receiver
    b = solid(I, 'M430 264H536V298H430Z', 'url(#ss_v)', sheen=0, bw=2)
    b += P('M520 268h10v26h-10z', '#6a7077', '#000', .8, .6) + P('M440 276h60v6h-60z', '#000', None, extra=' opacity=".25"')
    ear = 'M286 258H322V324H286Q278 324 278 314V268Q278 258 286 258Z'
    b += solid(I, ear, 'url(#blued_v)', sheen=0) + clip(I(), ear, '<rect x="280" y="258" width="34" height="66" fill="url(#serr_w)"/>')
    b += P('M322 262h6v58h-6z', '#000', None, extra=' opacity=".5"')
    w.part('slide', b, [300, 290], motion='the bolt slides toward the grip (-x) about 80 px and springs back',
           note='bolt face in the ejection port plus the knurled cocking ears at the rear')
    # ---- bolt body: the round bolt inside the receiver tube, seen between the ears and the
    # receiver when the bolt is back
    bb = 'M284 254H440V326H284Z'
    b = solid(I, bb, 'url(#ss_v)', sheen=0, bw=1.5) + HL('M286 262H438', .45, 2) + SH('M286 320H438', .5, 2.5)
    b += P('M284 286H440', 'none', '#000', 1, .3)
    w.part('bolt_body', b, [300, 290], motion='moves with the bolt, under the receiver', note='round bolt body')
    # ---- safety: thumb lever behind the grip frame
    sf = 'M392 314a12 12 0 1 1 0 .1zM384 306l-40 -4q-8 0 -7 8l3 8l44 4z'
    b = solid(I, sf, 'url(#blued_f)', sheen=.3, bw=2) + pin(392, 314, 4.5)
    b += ''.join(HL(f'M{348+k*8} 306v12', .3, 1.2) for k in range(3))
    w.part('safety', b, [392, 314], motion='thumb lever, turns 35 degrees down to fire, up to lock')
    # ---- grip: walnut target grip, thumb rest, stippled palm swell, flared heel
    gp = ('M340 332C316 336 300 352 300 378C300 398 304 412 300 432C292 474 274 520 270 560C266 600 252 630 250 648'
          'C248 662 258 668 272 666L364 652C376 651 384 642 386 630C392 580 404 520 422 470C430 446 446 430 466 420C486 412 500 400 498 388'
          'C496 376 484 372 470 374L464 360C470 348 470 338 458 332Z')
    b = wood(I, gp, -76, 390, 500, 500)
    rest = 'M420 430C440 414 470 402 490 398C500 396 500 384 488 380C470 378 452 380 436 388C424 396 416 414 420 430Z'
    b += P(rest, 'url(#walnut_md)', None, extra=' opacity=".55"') + HL('M430 400C450 386 474 380 490 382', .45, 2.5) + SH('M424 432C444 418 470 406 492 400', .5, 3)
    ck = 'M324 404C350 396 390 398 418 412C408 470 396 540 386 612C356 618 318 624 280 628C290 560 316 480 324 404Z'
    b += checkering(I, ck)
    b += screw_head(404, 470, 5.5, 'blued', 20) + f'<circle cx="404" cy="470" r="10" fill="none" stroke="#1a0a02" stroke-opacity=".6" stroke-width="2"/>'
    b += HL('M306 388C304 410 306 420 302 440C294 480 278 520 274 560', .3, 2.5)
    w.part('grip', b, None, note='walnut target grip with thumb rest and checkered palm panel')
    add_carts(w, 1.0, 55, 20, 25, 'lead')
    return w

def brum():
    w = Weapon(7, 'brum', 'Brum Pistol', 1200, 1050)
    I = Ids(7)
    ax = -0.3
    # ---- magazine: 30-round double-stack stick, runs down the grip axis and far below it
    mg = 'M322 300H440L300 1000H178Z'
    b = solid(I, mg, 'url(#black_f)', sheen=.5)
    b += P('M332 300H428L420 320H326Z', '#c49a48', '#000', 1, .6)      # top round in the lips
    b += ''.join(f'<circle cx="{350+(y-300)*-0.2:.1f}" cy="{y}" r="4.5" fill="#020203" stroke="#6a7078" stroke-opacity=".5" stroke-width="1"/>' for y in range(760, 981, 36))
    b += HL('M432 318L294 990', .2, 2) + SH('M332 306L190 996', .35, 3)
    fp = 'M170 992H310Q320 992 318 1004L314 1022Q312 1032 300 1032H160Q148 1032 150 1020L156 1002Q158 992 170 992Z'
    b += solid(I, fp, 'url(#black_f)', sheen=.4) + pin(250, 1012, 4, 'black')
    w.part('magazine', b, [238, 1032], motion='drops out along the grip axis (direction (-0.2, 0.98))', note='30-round magazine; the part below the grip shows')
    # ---- trigger
    tr = 'M560 300H590C588 344 600 380 620 410C628 424 616 434 604 426C574 404 560 360 560 300Z'
    b = solid(I, tr, 'url(#black_v)', sheen=.3) + ''.join(HL(f'M{582+k*5} {350+k*16}l16 -6', .2, 1.4) for k in range(3))
    w.part('trigger', b, [574, 306], motion='rotates about the pin toward the grip about 14 degrees')
    # ---- frame: rails, dust cover, square guard with finger hook, grip frame
    fr = ('M176 262H940V312H800C814 316 820 330 818 350L808 440C806 460 792 470 772 470H600C560 470 532 446 518 410L500 360H478'
          'C460 460 432 580 412 696Q408 712 392 712H214Q198 712 200 696C214 600 230 470 236 384C236 356 214 340 192 330Q174 318 176 262Z'
          'M780 318H556C556 360 572 420 612 440H760C772 440 778 430 780 418Z')
    b = solid(I, fr, 'url(#black_f)', rule='evenodd', sheen=.5)
    b += moulded(I, fr, '#4a4d52', (170, 258, 780, 460), rule='evenodd', op=.35,
                 seams=('M600 462H770C786 462 798 454 800 438L810 352', 'M186 322Q200 334 214 342'),
                 pins=((700, 292, 6), (300, 300, 5)))
    b += P('M176 262H940v10H176z', '#000', None, extra=' opacity=".45"')
    b += ''.join(f'<rect x="{x}" y="286" width="7" height="18" rx="2" fill="#000" opacity=".55"/>' for x in range(820, 930, 18))
    b += SH('M790 448L776 462', .3, 2)
    # takedown lever, slide stop, magazine button
    b += solid(I, 'M630 282h64a10 10 0 0 1 0 20h-64z', 'url(#black_v)', sheen=0, bw=2) + screw(646, 292, 6, 'black', 0)
    b += solid(I, 'M420 280H520Q530 280 530 290V296Q530 304 520 304H460L440 316H420Z', 'url(#black_f)', sheen=.3, bw=2) + pin(430, 292, 5, 'black')
    b += solid(I, 'M486 330h34v30h-34z', 'url(#black_v)', sheen=0, bw=2) + f'<rect x="488" y="332" width="30" height="26" fill="url(#knurl)"/>'
    b += pin(540, 306, 4, 'black') + pin(250, 300, 4.5, 'black') + HL('M194 334Q176 322 178 268', .25, 2)
    w.part('frame', b, None, note='alloy frame with dust cover, squared guard, slide stop, takedown lever and magazine catch')
    # ---- barrel: seen through the open top of the slide; its muzzle is flush with the slide's front
    b = solid(I, 'M430 170H1080V236H430Z', 'url(#ss_v)', sheen=0, hi=.3)
    b += P('M430 166H560V240H430Z', 'url(#ss_v)', '#000', 1.2, .8) + P('M458 170h90v14h-90z', '#000', None, extra=' opacity=".3"')
    b += HL('M566 176H1076', .4, 1.5) + P('M1072 176h8v54h-8z', '#000', None, extra=' opacity=".35"')
    w.part('barrel', b, [700, 203], motion='moves back with the slide for the first 10 px, then the breech tips down slightly (short recoil)')
    # ---- slide: open top, cocking serrations, sights, ejection cut
    sl = ('M214 150H560C570 150 576 156 580 166L590 196H1010L1024 160H1070Q1080 160 1080 170V262H214Q204 262 204 252V160Q204 150 214 150Z')
    b = solid(I, sl, 'url(#black_f)', sheen=.6)
    b += P('M580 166L590 196H1010L1024 160', 'none', '#000', 2, .7) + HL('M594 200H1006', .25, 1.5)
    b += clip(I(), 'M236 156H372V256H236Z', '<rect x="236" y="150" width="140" height="110" fill="url(#serr_w)" transform="skewX(-8)"/>')
    b += P('M206 226H1078', 'none', '#000', 1.2, .35) + HL('M206 229H1078', .12, 1)
    b += SH('M208 258H1076', .5, 2)
    b += solid(I, 'M1032 160l6-22h22l4 22z', 'url(#black_f)', sheen=0, bw=2) + '<circle cx="1049" cy="148" r="3" fill="#f4f6f8"/>'
    b += solid(I, 'M214 150v-16q0-6 6-6h50l10 22z', 'url(#black_f)', sheen=0, bw=2)
    b += P('M236 128h14v8h-14z', '#000', None) + '<circle cx="228" cy="138" r="2.6" fill="#f4f6f8"/><circle cx="260" cy="138" r="2.6" fill="#f4f6f8"/>'
    b += P('M1072 196a6 16 0 0 1 0 36', 'none', '#000', 2, .5)
    w.part('slide', b, [640, 206], motion='slides toward the grip (-x) about 120 px and springs back')
    # ---- hammer: rounded spur with a hole, pivot low in the frame
    hm = 'M206 304C206 268 202 222 196 184Q192 160 170 158Q148 158 150 180C154 206 164 250 170 304Q188 324 206 304Z'
    b = solid(I, hm, 'url(#black_v)', sheen=.3) + '<circle cx="174" cy="184" r="8" fill="#2a2d33" stroke="#000" stroke-width="1.6"/>'
    b += ''.join(HL(f'M{151+k*1.5:.0f} {200+k*9}l-6 2', .35, 1.5) for k in range(5))
    b += pin(190, 296, 6, 'black')
    w.part('hammer', b, [190, 296], motion='cocks by turning toward the grip about 50 degrees (counter-clockwise on screen)')
    # ---- safety/decocker on the slide
    sf = 'M292 196a18 18 0 1 1 0 .1zM300 186l52 -4q8 0 8 8v10q0 6-8 6l-52 4z'
    b = solid(I, sf, 'url(#black_v)', sheen=0, bw=2) + ''.join(HL(f'M{320+k*8} 186v18', .25, 1.4) for k in range(4)) + pin(292, 196, 5, 'black')
    w.part('safety', b, [292, 196], motion='slide-mounted safety, turns 60 degrees down to lock, rides with the slide')
    # ---- grip: checkered polymer panels with screws, finger grooves on the front strap
    gp = 'M256 326C300 320 420 322 458 330C442 430 420 560 398 682Q396 694 384 694H228Q214 694 216 680C232 580 248 450 256 326Z'
    b = solid(I, gp, 'url(#rubber)', sheen=.4)
    b += moulded(I, gp, '#55585e', (210, 316, 254, 384), op=.4, seams=('M262 334C254 450 240 580 226 684',))
    inner = 'M276 350C316 344 410 346 434 352C420 440 402 560 386 668H240C254 570 268 440 276 350Z'
    b += checkering(I, inner, '#000', .8)
    b += screw_head(424, 346, 6, 'black', 20) + screw_head(238, 676, 6, 'black', 70)
    b += HL('M258 340C248 460 234 580 220 680', .2, 3)
    w.part('grip', b, None, note='checkered black polymer grip panels')
    add_carts(w, 1.0, 82, 41, 41, 'copper')
    return w

def flare():
    w = Weapon(2, 'lumen', 'LUMEN FLARE PISTOL', 1200, 800)
    I = Ids(2)
    tr = 'M486 380H512C512 420 522 452 544 478C552 490 540 500 528 492C500 470 486 430 486 380Z'
    b = solid(I, tr, 'url(#black_v)', sheen=.3) + ''.join(HL(f'M{508+k*4} {404+k*14}l14 -6', .22, 1.4) for k in range(3))
    w.part('trigger', b, [498, 388], motion='rotates about the pin toward the grip about 14 degrees')
    # ---- frame: breech block, grip and the big gloved-hand guard, one moulding
    fr = ('M316 200H478V366H602Q622 366 624 386C642 442 640 520 594 550C562 570 502 570 456 552L448 548'
          'C436 600 424 646 414 672Q406 692 384 692H282Q256 692 260 666C274 600 288 500 296 420C300 370 292 320 298 240Q300 204 316 200Z'
          'M598 392H442C438 432 438 480 446 524C496 544 560 544 584 522C604 492 608 432 598 392Z')
    b = solid(I, fr, 'url(#orange_f)', rule='evenodd', sheen=.55, bw=3.5)
    b += moulded(I, fr, '#f07a2a', (256, 196, 390, 500), rule='evenodd',
                 seams=('M307 246C303 320 309 370 305 420C297 500 285 600 271 662', 'M615 393C631 442 629 514 589 541'),
                 pins=((392, 262, 7), (540, 554, 5), (560, 380, 5)))
    pan = 'M314 430C330 426 398 426 428 432C420 520 408 600 398 648H290C298 580 306 500 314 430Z'
    b += clip(I(), pan, f'<rect x="280" y="420" width="160" height="240" fill="#e86a20" filter="url(#pebble)"/>') + P(pan, 'none', '#7a2502', 2, .6)
    b += HL('M316 433C340 429 400 429 426 435', .35, 1.5)
    b += ''.join(SH(f'M{448-(y-560)*.28:.0f} {y}l-10 0', .35, 3) for y in (584, 616, 648))
    b += P('M300 230H474', 'none', '#7a2502', 1.5, .4) + HL('M318 204H474', .5, 2)
    b += P('M454 214h18v150h-18z', 'url(#orange_dk)', '#000', 1, .5)        # standing breech face
    b += screw_head(340, 372, 5, 'steel', 30) + screw_head(314, 610, 5, 'steel', 70) + screw_head(560, 536, 4.5, 'steel', 10)
    b += pin(498, 388, 4, 'steel') + pin(378, 320, 4, 'steel')
    b += SH('M620 390C636 440 636 516 594 546', .35, 3) + HL('M598 396C606 432 604 488 586 516', .25, 2)
    w.part('frame', b, None, note='frame, grip and guard in one plastic moulding')
    # ---- barrel: fat 26.5 mm tube, breech and muzzle reinforcing rings, hinge lug
    bar = 'M478 224H1040V356H478Z'
    b = solid(I, bar, 'url(#orange_v)', sheen=0, hi=.35)
    b += solid(I, 'M478 216H540V364H478Z', 'url(#orange_v)', sheen=0, bw=2)
    b += solid(I, 'M1000 214H1064Q1072 214 1072 222V358Q1072 366 1064 366H1000Z', 'url(#orange_v)', sheen=0, bw=2)
    b += ''.join(P(f'M{x} 224v132', 'none', '#7a2502', 2.5, .35) + HL(f'M{x+3} 226v128', .18, 1.5) for x in range(620, 1000, 76))
    b += f'<ellipse cx="1072" cy="290" rx="5" ry="58" fill="#1a0800" opacity=".85"/>'
    lug = 'M540 356H606Q616 356 616 366V380A24 24 0 0 1 568 380Z'
    b += solid(I, lug, 'url(#orange_f)', sheen=.3, bw=2) + pin(592, 378, 8, 'steel')
    b += solid(I, 'M1026 214l4-14h16l4 14z', 'url(#orange_f)', sheen=0, bw=2)
    w.part('barrel', b, [592, 378], motion='break-open: tips muzzle-down about 40 degrees (clockwise on screen) about the hinge pin')
    # ---- hammer: spur with checkered thumb piece
    hm = 'M352 300C352 260 340 222 320 198Q302 176 284 182Q270 190 280 204C294 222 306 252 310 300Q330 318 352 300Z'
    b = solid(I, hm, 'url(#black_v)', sheen=.3) + clip(I(), hm, '<rect x="270" y="176" width="44" height="40" fill="url(#chk_fine)"/>') + pin(330, 296, 6, 'steel')
    w.part('hammer', b, [330, 296], motion='cocks by turning toward the grip about 40 degrees')
    # ---- latch: thumb slide on top of the frame
    lt = 'M392 188H466Q474 188 474 196V206H388V194Q388 188 392 188Z'
    b = solid(I, lt, 'url(#black_v)', sheen=0, bw=2) + f'<rect x="398" y="190" width="60" height="14" fill="url(#serr)"/>'
    w.part('latch', b, [430, 198], motion='barrel latch: slides toward the grip (-x) 16 px to release the barrel')
    # ---- flare shell: aluminium head and rim, red plastic body, crimped mouth
    b = solid(I, 'M4 0H20V130H4Z', 'url(#ss_v)', sheen=0, bw=2) + solid(I, 'M18 10H70V120H18Z', 'url(#ss_v)', sheen=0, bw=2)
    b += solid(I, 'M68 11H276Q284 11 284 19V111Q284 119 276 119H68Z', 'url(#red_v)', sheen=0, bw=2)
    b += P('M270 14q10 51 0 102', 'none', '#5a0808', 2, .6) + P('M70 11v108', 'none', '#000', 1.5, .5)
    b += '<circle cx="12" cy="65" r="5" fill="url(#brass_r)" stroke="#000" stroke-width=".8"/>'
    w.item('flare_shell', 290, 130, b, [145, 65], seat=[623, 290], note='26.5 mm flare cartridge, red case, seen from the side, mouth toward +x')
    return w

lin('red_v', [(0,'#5a0808'),(.15,'#c8281e'),(.25,'#ff6b5a'),(.35,'#d8322a'),(.75,'#8c1010'),(1,'#b01c16')])

def derringer():
    w = Weapon(11, 'twin', 'Twin Barrel Pocket Pistol', 1200, 800)
    I = Ids(11)
    # ---- spur trigger: bare blade under the frame, no guard
    tr = 'M470 488H496C496 520 502 548 516 574C522 586 510 594 500 586C482 566 472 532 470 488Z'
    b = solid(I, tr, 'url(#nickel_v)', sheen=.2) + HL('M490 500C492 530 498 552 510 572', .4, 1.5)
    w.part('trigger', b, [482, 494], motion='spur trigger, rotates toward the grip about 10 degrees')
    # ---- frame: standing breech, lower barrel rest, bird's-head grip straps, all engraved nickel
    fr = ('M384 250H540V470H650Q668 470 668 486Q668 502 650 502H528L520 530Q512 546 504 528L498 502H466'
          'C442 524 424 562 420 604C418 640 428 666 446 686Q428 718 384 716C334 712 292 690 278 650'
          'C266 612 280 562 300 520C320 474 334 424 338 366C340 318 352 266 384 250Z')
    b = solid(I, fr, 'url(#nickel_f)', sheen=.5, hi=.6)
    eng = scroll(436, 312, 34, 1.6, 0, 1) + scroll(490, 400, 28, 1.5, 3.1, -1) + scroll(404, 420, 24, 1.4, 1.5, 1) + scroll(454, 452, 14, 1.2, 4, -1)
    eng += 'M392 276C420 266 470 264 526 268M392 276C380 300 372 330 370 360' + scroll(594, 486, 10, 1.2, 0, 1)
    eng += 'M540 486C560 478 580 478 600 486M352 440C346 470 336 500 326 530'
    b += clip(I(), fr, engrave(eng, .6, 1.4) + engrave('M396 284C430 276 470 274 520 278V454H400', .35, 1.2))
    b += P('M520 256h20v212h-20z', 'url(#nickel_v)', '#000', 1, .5)
    b += screw_head(420, 470, 5, 'ss', 40) + screw_head(612, 486, 4.5, 'ss', 0) + pin(510, 300, 4, 'ss')
    w.part('frame', b, None, note='engraved nickel frame with spur sheath and bird-head grip straps')
    # ---- barrels: over-under pair on one forging, top rib, blade front sight
    M = 1080
    top, bot = f'M540 262H{M}V360H540Z', f'M540 360H{M}V458H540Z'
    b = solid(I, top, 'url(#nickel_v)', sheen=0, hi=.4) + solid(I, bot, 'url(#nickel_v)', sheen=0, hi=.4)
    b += P(f'M540 357H{M}v6H540z', '#2a2e34', None, extra=' opacity=".8"')
    b += solid(I, f'M540 250H{M-6}Q{M} 250 {M} 256V262H540Z', 'url(#nickel_f)', sheen=0, bw=2)
    b += solid(I, f'M{M-44} 250l4-14h22l4 14z', 'url(#nickel_f)', sheen=0, bw=2)
    for cy in (311, 409):
        b += f'<ellipse cx="{M}" cy="{cy}" rx="4" ry="34" fill="#08090a" opacity=".85"/>' + P(f'M{M-12} {cy-49}v98', 'none', '#000', 1.2, .3)
    b += clip(I(), f'M540 262H{M}V458H540Z', engrave(scroll_band(556, 700, 308, 20) + scroll_band(556, 700, 410, 20, 1.0), .45, 1.2))
    b += engrave('M706 270V450', .4, 1.2)
    b += pin(556, 272, 8, 'ss')
    w.part('barrel', b, [556, 272], motion='both barrels tip muzzle-up about 45 degrees (counter-clockwise) about the top hinge screw')
    # ---- hammer: spur curling back over the grip, checkered thumb piece
    hm = 'M420 340C420 300 400 262 372 236Q352 218 332 222Q316 228 326 244C346 262 370 300 378 344Q398 362 420 340Z'
    b = solid(I, hm, 'url(#nickel_v)', sheen=.2) + clip(I(), hm, '<rect x="316" y="216" width="56" height="42" fill="url(#chk_fine)"/>') + pin(400, 336, 6, 'ss')
    w.part('hammer', b, [400, 336], motion='cocks by turning toward the grip about 40 degrees')
    # ---- latch: lever on the frame side that frees the barrels
    lt = 'M470 330a12 12 0 1 1 0 .1zM478 338l30 28q4 6-2 10l-6 2l-34-30z'
    b = solid(I, lt, 'url(#nickel_f)', sheen=.3, bw=2) + pin(470, 330, 4.5, 'ss')
    w.part('latch', b, [470, 330], motion='barrel latch lever: turns 90 degrees clockwise to free the barrels')
    # ---- grip: rosewood bird's-head panel
    gp = 'M350 398C372 420 420 460 452 500C430 540 410 590 414 636C418 660 426 674 430 684Q410 702 384 700C340 698 306 680 294 648C284 612 294 566 312 526C330 484 344 440 350 398Z'
    b = wood(I, gp, -62, 380, 550, 420, 'rosewood', hi=.45) + screw_head(366, 574, 5.5, 'ss', 60)
    b += HL('M300 600C308 550 330 490 348 420', .3, 2.5)
    w.part('grip', b, None, note="bird's head grip")
    add_carts(w, 1.0, 86, 70, 82, 'lead')
    return w

def duel():
    w = Weapon(6, 'duelmark', 'Duelmark Pistol', 1200, 800)
    I = Ids(6)
    M = 1120
    # ---- stock: walnut full stock, fluted bird's-head grip, horn-tipped fore-end
    stk = ('M370 262C344 282 328 330 314 380C300 430 284 490 276 540C270 574 280 600 306 606C328 610 350 598 362 580'
           'C366 572 364 566 356 562C372 520 390 470 408 432C426 396 452 372 484 360L560 352C700 350 900 346 1062 340'
           'V298H470V268C440 262 400 258 370 262Z')
    grip = 'M250 320H476L450 372C420 400 400 440 380 480L370 640H240Z'
    b = grain_fill(I('g'), stk, -6, 'walnut_md', 640, 450, 1100, 'woodfig')
    b += clip(I(), stk, grain_fill(I('g'), grip, -68, 'walnut_md', 360, 470, 500, 'woodfig'))
    b += P(stk, 'url(#round_sh)', None) + bevel(I(), stk, .35, .55, 4, 2) + P(stk, 'none', '#1a0a02', 1.3, .85)
    fl = ''
    for k in range(5):
        fl += f'M{392+k*11} {404+k*1}C{370+k*11} {450+k*0} {340+k*10} {510-k*2} {300+k*11} {584-k*6}'
    b += clip(I(), stk, f'<path d="{fl}" fill="none" stroke="#1a0a02" stroke-opacity=".6" stroke-width="4.5" stroke-linecap="round"/>'
                       f'<path d="{fl}" fill="none" stroke="#e0a070" stroke-opacity=".35" stroke-width="2" transform="translate(4 1)"/>')
    b += P('M366 296C388 288 400 290 420 292L560 298V350L470 356C440 362 410 350 390 340C370 330 360 312 366 296Z', 'none', '#2a1206', 1.6, .45)  # lock panel
    b += solid(I, 'M1044 298H1070V341H1044Z', 'url(#black_f)', sheen=.4, bw=2)      # horn fore-end tip
    b += HL('M372 266C400 262 440 264 468 270', .35, 2) + HL('M566 348C700 346 900 342 1040 338', .2, 2) + P('M580 334H1044', 'none', '#1a0a02', 5, .5)
    b += solid(I, 'M306 606C328 610 350 598 362 580C366 572 364 566 356 562L350 568C340 586 324 596 308 594C290 592 280 582 276 568L276 574C278 594 290 604 306 606Z', 'url(#brass_f)', sheen=0, bw=2)
    w.part('stock', b, None, note="walnut full stock with fluted bird's-head grip, horn fore-end tip and brass butt cap")
    # ---- ramrod: under the barrel in the stock channel
    rod = f'M590 320H{M-20}a5 5 0 0 1 0 10H590z'
    b = P(rod, 'url(#steel_v)', '#000', 1, .7) + solid(I, f'M{M-26} 317h18a7 7 0 0 1 0 16h-18z', 'url(#brass_v)', sheen=0, bw=2)
    w.part('ramrod', b, [M-14, 325], motion='slides out forward (+x) from its pipes, then down the muzzle')
    # ---- barrel: octagonal and browned, patent breech with bolster and nipple, tang, pipes
    top = f'M470 264L{M} 270V280L470 276Z'; mid = f'M470 276L{M} 280V300L470 304Z'; low = f'M470 304L{M} 300V310L470 316Z'
    b = P(top, 'url(#brown_v)', None) + P(mid, 'url(#brown_f)', None) + P(low, 'url(#brown_v)', None)
    b += P(top, '#fff', None, extra=' opacity=".12"') + P(low, '#000', None, extra=' opacity=".3"')
    b += HL(f'M472 276L{M-2} 280', .35, 1.2) + SH(f'M472 304L{M-2} 300', .5, 1.2)
    b += P(f'M470 264L{M} 270V310L470 316Z', 'none', '#000', 1.3, .8)
    b += P(f'M{M-4} 270h4v40h-4z', '#000', None, extra=' opacity=".45"') + solid(I, f'M{M-26} 270l3-8h10l3 8z', 'url(#brass_f)', sheen=0, bw=1.5)
    b += clip(I(), mid, engrave('M480 290C500 282 520 298 540 290S580 282 600 290', .4, 1.1, '#d8b080'))
    b += solid(I, 'M390 262H476V272H400Z', 'url(#brown_f)', sheen=0, bw=1.5) + screw(420, 267, 3.5, 'brown', 0)  # breech tang
    bol = 'M462 268H510Q518 286 506 300H470Z'
    b += solid(I, bol, 'url(#case_f)', sheen=.3, bw=2) + clip(I(), bol, '<rect x="460" y="266" width="60" height="40" fill="url(#case_f)" filter="url(#casecolor)"/>')
    b += solid(I, 'M484 268L486 254H496L498 268Z', 'url(#steel_v)', sheen=0, bw=1.5)
    for x in (700, 940): b += solid(I, f'M{x} 314h34v22h-34z', 'url(#brass_v)', sheen=0, bw=2)
    w.part('barrel', b, [491, 254], note='octagonal browned barrel with patent breech, nipple (pivot marks the nipple top, where the cap sits) and ramrod pipes')
    # ---- lock plate: colour-case-hardened, engraved border, two side screws
    lock = 'M392 300H530Q546 322 530 344H410Q380 334 372 318Q370 302 392 300Z'
    b = P(lock, 'url(#case_f)', None) + clip(I(), lock, '<rect x="366" y="296" width="190" height="54" fill="url(#case_f)" filter="url(#casecolor)" opacity=".7"/>')
    b += bevel(I(), lock, .5, .5, 3) + P(lock, 'none', '#000', 1.3, .8)
    b += clip(I(), lock, engrave('M394 305H526Q538 322 526 339H412Q386 330 380 318Q378 306 394 305Z' + scroll(496, 322, 10, 1.3, 0, 1) + scroll(398, 318, 7, 1.2, 2, -1), .55, 1.1))
    b += screw_head(512, 322, 4.5, 'steel', 30) + screw_head(404, 316, 4, 'steel', 80)
    w.part('lockplate', b, None)
    # ---- trigger (set trigger blade inside the guard)
    tr = 'M482 350H496C496 380 500 400 512 418C516 426 506 430 500 424C488 408 482 384 482 350Z'
    b = solid(I, tr, 'url(#steel_v)', sheen=.2, bw=2)
    w.part('trigger', b, [488, 352], motion='set trigger, rotates toward the grip about 10 degrees')
    # ---- trigger guard: iron bow with a finger spur, long tangs
    tg = ('M650 348L544 350C558 380 552 418 518 432C500 438 480 436 468 430L464 456Q460 466 452 460L450 426'
          'C436 412 430 394 432 376L440 364L650 356Z'
          'M530 356C540 384 534 410 512 418C496 424 480 420 470 412C460 402 454 388 454 370Z')
    b = solid(I, tg, 'url(#blued_f)', rule='evenodd', sheen=.4, bw=2.5)
    b += clip(I(), tg, engrave('M600 352H640', .5, 1) , 'evenodd') + screw(620, 352, 3.2, 'blued', 0) + screw(516, 426, 2.6, 'blued', 60)
    w.part('trigger_guard', b, None, note='set-trigger guard with finger spur; the small screw on the bow sets the pull')
    # ---- hammer: shaped neck, cupped head over the nipple, chequered spur
    hm = ('M418 326C414 300 420 280 434 266L424 244Q416 232 426 226Q436 224 444 236C456 246 466 240 476 234H506'
          'Q512 244 506 254H480C466 256 454 266 450 282C446 300 448 320 442 334Q428 342 418 326Z')
    b = P(hm, 'url(#case_f)', None) + clip(I(), hm, '<rect x="410" y="220" width="104" height="124" fill="url(#case_f)" filter="url(#casecolor)" opacity=".7"/>'
                                          '<rect x="414" y="222" width="30" height="22" fill="url(#chk_fine)"/>')
    b += bevel(I(), hm, .5, .5, 2.5) + P(hm, 'none', '#000', 1.3, .85) + P('M482 250h22', 'none', '#000', 2, .6)
    b += pin(432, 318, 5, 'steel')
    w.part('hammer', b, [432, 318], motion='cocks by turning toward the grip about 50 degrees; at rest the nose sits on the nipple')
    # ---- loose items (weapon scale)
    b = P('M6 26V12Q6 4 18 4Q30 4 30 12V26Z', 'url(#copper_v)') + P('M2 26h32v5H2z', 'url(#copper_v)', sw=1) + HL('M10 22V12Q10 8 16 7', .4, 1.5)
    w.item('cap', 36, 34, b, [18, 30], seat=[491, 254], note='percussion cap seen from the side; its open end sits on the nipple')
    b = '<circle cx="18" cy="18" r="15" fill="url(#lead_r)" stroke="#222" stroke-width="1"/>'
    w.item('ball', 36, 36, b, [18, 18], seat=[M, 290], note='.45 lead ball; seated at the muzzle, then rammed down')
    fk = 'M40 60C40 30 150 30 160 60L170 190C170 230 30 230 30 190Z'
    b = solid(I, fk, 'url(#brass_v)', sheen=.5)
    b += solid(I, 'M84 12h32v30H84z', 'url(#brass_v)', sheen=0, bw=2) + solid(I, 'M92 -4h16v18H92z', 'url(#steel_v)', sheen=0, bw=2)
    b += clip(I(), fk, engrave(scroll(100, 120, 34, 1.6, 0, 1) + scroll(70, 175, 18, 1.3, 2, -1) + scroll(132, 176, 18, 1.3, 1, 1), .5, 1.6, '#5a3c0a'))
    w.item('powder_flask', 200, 230, f'<g transform="translate(0 6)">{b}</g>', [100, 18], seat=[M, 290], note='brass powder flask, spout up at the pivot; tipped over the muzzle to pour')
    return w
rad('lead_r', [(0,'#e4e7ea'),(.4,'#8d9197'),(1,'#3a3d41')])
