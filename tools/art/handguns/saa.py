from rev_da import *
def ranch():
    w = Weapon(12, 'ranch', 'Ranch Revolver', 1200, 800)
    w.xf = (1.12, -120, -10)
    M = 1060
    # ---------- trigger ----------
    b = P('M478 436h16C494 470 500 496 514 514C518 522 508 528 502 520C488 500 480 470 478 436z', 'url(#blued_f)')
    b += HL('M490 446C492 474 498 496 510 512', .35, 1.6)
    w.part('trigger', b, [486, 440], motion='rotates about the pin, blade toward the grip about 12 degrees')
    # ---------- frame (case-hardened) with brass guard and blued backstrap ----------
    fr = ('M422 262L600 262L612 268L614 440L560 444L440 444L420 470L414 560L352 566L352 420'
          'C356 390 364 362 374 336L380 304C388 282 402 268 422 262Z'
          'M450 278L596 278L596 416L450 416Z')
    b = P(fr, 'url(#case_f)', extra=' fill-rule="evenodd"')
    b += f'<defs><clipPath id="r12fc"><path d="{fr}" clip-rule="evenodd"/></clipPath></defs><g clip-path="url(#r12fc)"><rect x="330" y="250" width="300" height="380" fill="url(#case_f)" filter="url(#casecolor)"/></g>'
    b += P(fr, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".5"')
    b += P('M380 276L408 268L408 338L386 342Z', '#050607', None, extra=' opacity=".85"')
    b += HL('M424 264H600', .5, 2) + SH('M446 278V416', .55, 2) + HL('M450 278V416', .3, 3)
    b += SH('M450 417H596', .5, 2)
    b += P('M420 262l10-6h14l4 6z', '#111', None)
    # base pin through the frame front, and its latch screw
    b += P('M596 339h26a7 7 0 0 1 0 14h-26z', 'url(#blued_v)', sw=1) + screw(608, 372, 4.5, 'blued', 90)
    b += screw(430, 300, 5, 'case', 30) + screw(470, 432, 4.5, 'case', 60) + screw(420, 430, 4.5, 'case', -20)
    # brass trigger guard
    tg = ('M560 440C570 490 548 552 490 554C446 556 424 520 426 470L440 444Z'
          'M546 444C552 490 532 534 490 536C456 538 440 512 442 470L448 444Z')
    b += P(tg, 'url(#brass_f)', extra=' fill-rule="evenodd"')
    b += HL('M560 446C568 492 546 550 490 552', .45, 2) + SH('M546 446C552 490 532 534 490 536', .5, 2)
    b += screw(446, 452, 3.5, 'brass', 10)
    w.part('frame', b, None)
    # ---------- barrel with ejector housing ----------
    b = P(f'M600 276H{M}v48H600z', 'url(#blued_v)')
    b += P(f'M{M-6} 276h6v48h-6z', 'url(#blued_v)', sw=1) + P(f'M{M-3} 290h3v20h-3z', '#000', None, extra=' opacity=".5"')
    b += P(f'M{M-34} 276L{M-30} 258H{M-20}L{M-16} 276z', 'url(#blued_f)')
    b += HL(f'M604 282H{M-8}', .25, 1.5)
    hx = 840
    hs = f'M606 324H{hx}Q{hx+10} 324 {hx+10} 334V348Q{hx+10} 356 {hx} 356H606z'
    b += P(hs, 'url(#blued_v)')
    b += P(f'M640 336H{hx-20}v8H640z', '#040506', None)
    b += P(f'M{hx-30} 322h14v36h-14z', 'url(#blued_f)') + screw(hx-23, 340, 4, 'blued', 0)
    b += P('M600 268h20v64h-20z', 'url(#blued_f)')
    b += HL('M602 270V330', .3, 1.5)
    w.part('barrel', b, None, note='barrel, front sight and ejector housing; the housing slot shows the ejector rod')
    # ---------- cylinder ----------
    cyl = 'M456 272H588Q594 272 594 280V408Q594 416 588 416H456Q450 416 450 408V280Q450 272 456 272Z'
    b = P(cyl, 'url(#blued_v)')
    b += P('M586 274h8v140h-8z', '#000', None, extra=' opacity=".35"')
    for y, h in ((344, 10), (284, 4), (404, 4)):
        b += P(f'M500 {y-h}H570A{h} {h} 0 0 1 570 {y+h}H500A{h} {h} 0 0 1 500 {y-h}Z', 'url(#hole_v)', sw=1)
    for y in (308, 380):
        b += P(f'M470 {y-4}h12l4 4l-4 4h-12z', '#000', None, extra=' opacity=".7"')
    w.part('cylinder', b, [522, 344], motion='turns about the base pin (horizontal axis); one sixth per cock')
    # ---------- ejector rod: button and rod in the housing slot ----------
    b = P('M642 337H760v6H642z', 'url(#steel_v)', sw=.8)
    b += P('M742 328h22a4 4 0 0 1 4 4v16a4 4 0 0 1-4 4h-22a4 4 0 0 1-4-4v-16a4 4 0 0 1 4-4z', 'url(#blued_v)')
    b += f'<rect x="742" y="330" width="22" height="20" rx="3" fill="url(#knurl)"/>'
    w.part('ejector_rod', b, [753, 340], motion='slides toward the grip (-x) about 150 px through the open gate to push a casing out')
    # ---------- loading gate ----------
    b = P('M436 350h16v40h-16q-4-20 0-40z', 'url(#case_f)')
    b += HL('M438 352v36', .4, 1.5) + pin(444, 384, 3, 'case')
    w.part('gate', b, [444, 386], motion='opens by swinging out and down about its lower pin (about 90 degrees clockwise on screen)',
           note='drawn on the visible side so it can be worked in this view')
    # ---------- hammer ----------
    hm = 'M414 306L414 276C404 258 384 244 360 232C348 226 334 226 332 238C332 248 348 254 360 262C370 272 374 296 376 326C378 344 396 350 408 338Z'
    b = P(hm, 'url(#case_f)')
    b += clipped('r12hm', hm, '<rect x="330" y="226" width="80" height="124" fill="url(#case_f)" filter="url(#casecolor)"/><rect x="326" y="222" width="46" height="40" fill="url(#chk_fine)"/>')
    b += P(hm, 'none')
    b += HL('M362 235C386 246 402 258 412 276', .5, 1.8) + pin(394, 324, 5, 'case')
    w.part('hammer', b, [394, 324], motion='cocks by turning toward the grip about 45 degrees (counter-clockwise on screen)')
    # ---------- grip: one-piece walnut with blued backstrap ----------
    gp = ('M438 444C430 480 424 540 422 600C420 640 424 664 430 676L336 680C320 660 312 630 316 590'
          'C320 520 340 450 368 392C372 376 378 360 382 346C398 354 410 372 418 392C426 410 432 426 438 444Z')
    bs = ('M382 340C376 362 372 380 366 394C338 454 318 524 314 590C312 632 320 662 336 684L322 688C302 664 296 628 298 588'
          'C302 518 324 446 354 388C360 372 366 354 372 336Z')
    b = grain_fill('r12g', gp, -80, 'walnut_l', 380, 520, 460)
    b += P(gp, 'none')
    b += HL('M334 660C322 630 320 590 324 550', .25, 3)
    b += SH('M432 470C428 530 426 600 428 670', .35, 3)
    b += P(bs, 'url(#blued_f)') + HL('M300 588C304 520 326 448 356 390', .4, 1.5)
    b += screw(314, 480, 4, 'blued', 20)
    b += P('M336 680L430 676L432 688L322 690Z', 'url(#blued_f)', sw=1)
    b = f'<g transform="translate(0 350) scale(1 .8) translate(0 -350)">{b}</g>'
    w.part('grip', b, None, note='one-piece grip with backstrap and butt strap')
    # ---------- items ----------
    s = w.xf[0]
    for n, bl in (('cartridge', 'lead'), ('casing', None)):
        cb, cw, chh, cp = cart_side('380', 104, 31, 37, bl)
        w.item(n, round(cw*s), round(chh*s), f'<g transform="scale({s})">{cb}</g>', [round(cp[0]*s,1), round(cp[1]*s,1)],
               note='seen from the side, pointing +x, same scale as the weapon')
    c = 200; ang = [-90 + 60*k for k in range(6)]
    ch = [[round(c + 112*math.cos(math.radians(a)), 1), round(c + 112*math.sin(math.radians(a)), 1)] for a in ang]
    m = f'<defs><mask id="cf12m"><circle cx="{c}" cy="{c}" r="180" fill="#fff"/>'
    m += ''.join(f'<circle cx="{c+204*math.cos(math.radians(a+30)):.1f}" cy="{c+204*math.sin(math.radians(a+30)):.1f}" r="32" fill="#000"/>' for a in ang) + '</mask></defs>'
    b = m + f'<g mask="url(#cf12m)"><circle cx="{c}" cy="{c}" r="180" fill="url(#blued_r)"/><circle cx="{c}" cy="{c}" r="176" fill="none" stroke="#9aa8c4" stroke-opacity=".35" stroke-width="4"/>'
    b += ''.join(f'<circle cx="{c+204*math.cos(math.radians(a+30)):.1f}" cy="{c+204*math.sin(math.radians(a+30)):.1f}" r="32" fill="none" stroke="#000" stroke-opacity=".45" stroke-width="4"/>' for a in ang) + '</g>'
    gear = 'M' + 'L'.join(f'{c+(46 if i%2 else 34)*math.cos(math.radians(-90+30*i)):.1f} {c+(46 if i%2 else 34)*math.sin(math.radians(-90+30*i)):.1f}' for i in range(12)) + 'Z'
    b += P(gear, 'url(#blued_f)', '#000', 1.5, .7)
    for x, y in ch:
        b += f'<circle cx="{x}" cy="{y}" r="44" fill="#000" fill-opacity=".3"/><circle cx="{x}" cy="{y}" r="40" fill="url(#bore_r)" stroke="#000" stroke-width="2"/>'
        b += f'<path d="M{x-30} {y+20}A36 36 0 0 0 {x+30} {y+20}" fill="none" stroke="#fff" stroke-opacity=".18" stroke-width="3"/>'
    b += f'<circle cx="{c}" cy="{c}" r="14" fill="#050607" stroke="#000" stroke-width="1.5"/>'
    w.item('cylinder_front', 400, 400, b, [c, c], scale=2.5, chambers=ch,
           note="cylinder seen end-on from the breech, 2.5x the side view; chamber 0 at 12 o'clock in line with the bore, then clockwise; the gate gives onto chamber 2 (lower right)")
    w.item('round_face', 120, 120, f'<g transform="translate(60 60) scale(.9) translate(-60 -60)">{round_face(False)}</g>', [60, 60], scale=2.5)
    w.item('casing_face', 120, 120, f'<g transform="translate(60 60) scale(.9) translate(-60 -60)">{round_face(True)}</g>', [60, 60], scale=2.5)
    return w
