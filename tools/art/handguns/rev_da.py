from lib import *
import math

def cart_side(kind='357', L=120, D=35, rim=41, bullet='lead'):
    """Cartridge pointing right, design units; returns (body, w, h, pivot)."""
    h = rim + 10; cy = h/2; x0 = 6
    r, rr = D/2, rim/2
    b = P(f'M{x0} {cy-rr}h5v{rr-r}h{L-5}v{2*r}h-{L-5}v{rr-r}h-5z', 'url(#brass_v)', sw=1)
    b += P(f'M{x0+5} {cy-r+2}h4v{2*r-4}h-4z', '#000', None, extra=' fill-opacity=".35"')
    if bullet:
        bx = x0 + L; bl = L*0.26
        fill = 'url(#lead_v)' if bullet == 'lead' else 'url(#copper_v)'
        b += P(f'M{bx} {cy-r+1}C{bx+bl*.55} {cy-r+1} {bx+bl} {cy-r*.45} {bx+bl} {cy-r*.2}V{cy+r*.2}C{bx+bl} {cy+r*.45} {bx+bl*.55} {cy+r-1} {bx} {cy+r-1}z', fill, sw=1)
        b += HL(f'M{bx+2} {cy-r+4}C{bx+bl*.5} {cy-r+4} {bx+bl*.8} {cy-r*.4} {bx+bl-2} {cy-r*.25}', .5, 1.5)
        b += SH(f'M{bx} {cy-r+1}V{cy+r-1}', .5, 1.5)
        w = bx + bl + 6
    else:
        w = x0 + L + 6
        b += P(f'M{x0+L-3} {cy-r+1.5}h3v{2*r-3}h-3z', '#5a3a0a', None)
    return b, w, h, [w/2, cy]

lin('lead_v', [(0,'#5d6166'),(.2,'#b8bcc2'),(.35,'#8d9197'),(.8,'#45484c'),(1,'#6a6e73')])
lin('copper_v', [(0,'#6a2c10'),(.2,'#e59a62'),(.35,'#c06a34'),(.8,'#5a2408'),(1,'#8a4018')])
rad('brass_face', [(0,'#fff2c0'),(.35,'#e9c672'),(.8,'#b98a35'),(1,'#7a5516')], .42, .38, .7)
rad('brass_face_d', [(0,'#e8d08a'),(.35,'#c9a251'),(.8,'#9c7227'),(1,'#5e400e')], .42, .38, .7)
rad('nickel_r', [(0,'#ffffff'),(.5,'#c8ccd2'),(1,'#7f858c')], .4, .35, .7)

def round_face(fired=False):
    c = 60
    f = 'url(#brass_face_d)' if fired else 'url(#brass_face)'
    b = f'<circle cx="{c}" cy="{c}" r="51" fill="{f}" stroke="#3a2806" stroke-width="1.5"/>'
    b += f'<circle cx="{c}" cy="{c}" r="47" fill="none" stroke="#fff" stroke-opacity=".3" stroke-width="1.5"/>'
    b += f'<circle cx="{c}" cy="{c}" r="38" fill="none" stroke="#5a3c0a" stroke-opacity=".35" stroke-width="1"/>'
    b += f'<path d="M{c-30} {c-8}a31 31 0 0 1 18-21M{c+12} {c-29}a31 31 0 0 1 18 21M{c+28} {c+14}a31 31 0 0 1-14 17M{c-14} {c+30}a31 31 0 0 1-14-17" fill="none" stroke="#5a3c0a" stroke-opacity=".45" stroke-width="2.5" stroke-linecap="round"/>'
    b += f'<circle cx="{c}" cy="{c}" r="15" fill="url(#nickel_r)" stroke="#3a2806" stroke-width="1.5"/>'
    if fired:
        b += f'<circle cx="{c}" cy="{c}" r="5" fill="#2a2a2a"/><circle cx="{c-1}" cy="{c-1}" r="2.5" fill="#777"/>'
    return b

def revolver_da(row, short, title, fin, muzzle, grip_kind, rib, s, tx, ty):
    w = Weapon(row, short, title, 1200, 800)
    w.xf = (s, tx, ty)
    F = lambda k: f'url(#{fin}_{k})'
    M = muzzle
    # ---------- ejector rod (behind barrel lug and crane) ----------
    rod_end = min(800, M - 30)
    b = P(f'M452 300h8v92h-8z', F('f'), sw=1)
    b += P(f'M586 339H{rod_end}a7 7 0 0 1 0 14H586z', F('v'), sw=1)
    b += f'<rect x="{rod_end-26}" y="338" width="24" height="16" rx="3" fill="url(#knurl)"/>'
    b += P(f'M588 337h20v18h-20z', F('v'), sw=1) + f'<rect x="590" y="337" width="16" height="18" fill="url(#knurl)"/>'
    w.part('ejector_rod', b, [597, 346], motion='rides with the crane; pushed toward the grip (-x) about 60 px to eject', note='the ejector star at the breech end is part of this file')
    # ---------- trigger (behind frame, shows in the guard) ----------
    b = P('M466 432h28C496 466 502 494 512 516C516 526 504 532 498 524C484 502 474 472 466 432z', F('f'))
    b += HL('M492 446C494 474 500 496 508 514', .35, 2)
    b += '<path d="M496 470C498 490 503 505 509 516" stroke="url(#serr)" stroke-width="0"/>'
    w.part('trigger', b, [480, 440], motion='rotates about the pin, blade swings toward the grip about 18 degrees')
    # ---------- frame ----------
    fr = ('M420 258L604 258L612 266L612 440L590 446L548 446C556 500 532 556 476 556C432 556 418 520 420 476'
          'L414 600L330 610L336 420C344 392 352 362 362 336L376 300C384 282 398 266 420 258Z'
          'M446 276L592 276L592 418L446 418Z'
          'M534 446C538 496 518 536 476 536C448 536 440 508 442 470L442 446Z')
    b = P(fr, F('f'), extra=' fill-rule="evenodd"')
    b += P(fr, 'url(#sheen)', None, extra=' fill-rule="evenodd" opacity=".6"')
    b += P('M374 270L406 264L406 338L382 342Z', '#050607', None, extra=' opacity=".9"')
    b += HL('M422 260H602', .5, 2)
    b += HL('M448 276V418', .25, 3) + SH('M444 276V418', .5, 2)
    b += SH('M446 419H592', .5, 2) + HL('M446 276H592', .15, 2)
    b += HL('M548 448C556 500 532 554 476 554C436 554 422 522 422 480', .3, 2)
    b += SH('M536 448C540 496 518 538 476 538C446 538 438 508 440 470', .5, 2)
    # side plate seam and screws
    b += SH('M610 430H452M452 430C430 430 418 414 412 392', .35, 1.2)
    b += screw(560, 432, 5.5, fin, 20) + screw(424, 440, 5.5, fin, 70) + screw(400, 372, 5.5, fin, -30)
    # rear sight on the top strap
    b += P('M414 258L414 246Q416 238 424 238L470 241L478 258Z', F('f'))
    b += P('M414 246h12v-8h-12z', '#0c0d0f', None) + screw(440, 249, 3.2, fin, 0)
    b += HL('M418 240L470 243', .4, 1.5)
    w.part('frame', b, None)
    # ---------- barrel ----------
    b = P('M596 264h48v76h-48z', F('f'))
    b += P(f'M600 272H{M}v56H600z', F('v'))
    if rib == 'vent':
        rb = f'M602 250H{M-4}v22H602z' + ''.join(f'M{x} 257h28v11h-28z' for x in range(652, M-70, 42))
        b += P(rb, F('f'), extra=' fill-rule="evenodd"')
        b += f'<rect x="604" y="250" width="{M-610}" height="4" fill="url(#serr)" opacity=".6"/>'
        b += HL(f'M604 251H{M-6}', .5, 1.5)
    else:
        b += P(f'M604 258H{M-6}Q{M-2} 258 {M-2} 264V272H604z', F('f'))
        b += HL(f'M606 259H{M-8}', .5, 1.5)
    lug = f'M640 326H{M-2}V370Q{M-2} 388 {M-20} 388H664Q640 388 640 366Z'
    b += P(lug, F('f'))
    b += P(lug, 'url(#sheen)', None, extra=' opacity=".7"')
    b += HL(f'M644 330H{M-6}', .3, 1.5) + SH(f'M600 328H{M}', .45, 1.5)
    b += P(f'M{M-7} 272h7v56h-7z', F('v'), sw=1) + P(f'M{M-6} 328h4v56h-4z', '#000', None, extra=' opacity=".35"')
    fs = 250 if rib == 'vent' else 258
    b += P(f'M{M-58} {fs}L{M-12} {fs}L{M-8} {fs-22}L{M-22} {fs-22}Z', F('f'))
    b += P(f'M{M-22} {fs-21}h12v8h-12z', '#c8102e', None)
    b += HL(f'M598 266V338', .3, 1.5)
    w.part('barrel', b, None)
    # ---------- crane ----------
    b = P('M590 332h22l4 6V440l-24 6l-2-26z', F('f'))
    b += SH('M612 336V442', .5, 1.2) + HL('M592 334V420', .3, 1.5)
    b += pin(602, 428, 4, fin)
    w.part('crane', b, [602, 428], motion='hinge axis runs parallel to the bore; the crane swings the cylinder out toward the viewer and down',
           note='the cylinder turns about its own axis, given as the cylinder pivot')
    # ---------- cylinder ----------
    cyl = 'M452 274H584Q590 274 590 282V410Q590 418 584 418H452Q446 418 446 410V282Q446 274 452 274Z'
    b = P(cyl, F('v'))
    b += P('M582 276h8v140h-8z', '#000', None, extra=' opacity=".35"')
    b += P('M446 280h5v132h-5z', '#000', None, extra=' opacity=".25"')
    for y, h in ((346, 11), (285, 4), (407, 4)):
        b += P(f'M480 {y-h}H566A{h} {h} 0 0 1 566 {y+h}H480A{h} {h} 0 0 1 480 {y-h}Z', 'url(#hole_v)', sw=1)
        b += HL(f'M482 {y+h-1}H564', .25, 1)
    for y in (311, 381):
        b += P(f'M466 {y-4}h12l4 4l-4 4h-12z', '#000', None, extra=' opacity=".7"')
    w.part('cylinder', b, [518, 346], motion='turns about its axis (horizontal, parallel to the bore); in this side view show turning by sliding the flutes')
    # ---------- case heads: the rims of loaded chambers standing behind the cylinder's rear face
    b = ''.join(P(f'M439 {y - 8}h9v16h-9z', 'url(#brass_v)', sw=.8) + HL(f'M440.5 {y - 6}v12', .45, 1.2) for y in (302, 325, 367, 390))
    w.part('case_rims', b, [518, 346], motion='goes with the cylinder; shown while a chamber holds a round or a case')
    # ---------- cylinder latch ----------
    b = P('M412 300L440 298L442 328L414 330Q404 316 412 300Z', F('f'))
    b += f'<path d="M414 302L438 300L440 326L416 328Z" fill="url(#knurl)"/>'
    w.part('cylinder_latch', b, [426, 314], motion='slides toward the grip (-x) 14 px to release the crane')
    # ---------- hammer ----------
    hm = 'M410 302L412 272C402 256 382 244 356 234C340 228 324 232 328 244C332 254 350 258 364 266C372 276 372 300 374 324C376 340 392 344 404 334Z'
    b = P(hm, F('f'))
    b += clipped(f'r{row}hsp', hm, '<rect x="320" y="226" width="52" height="40" fill="url(#chk_fine)"/>')
    b += HL('M358 237C380 246 398 256 410 272', .45, 1.8)
    b += pin(392, 318, 5, fin)
    w.part('hammer', b, [392, 318], motion='cocks by turning toward the grip about 38 degrees (counter-clockwise on screen)')
    # ---------- grip ----------
    gp = ('M420 446C424 470 424 500 418 530C412 570 406 610 400 640C396 662 384 676 362 678L276 680C250 680 236 664 240 642'
          'C250 590 268 520 300 460C318 424 336 396 350 372C356 360 360 348 364 338C380 344 394 362 404 388C412 410 416 428 420 446Z')
    pan = 'M404 470C406 530 398 590 386 636C382 650 372 656 360 656L280 656C266 656 260 646 262 634C272 580 292 520 318 468C330 446 342 428 354 414C378 424 400 444 404 470Z'
    if grip_kind == 'wood':
        b = grain_fill(f'r{row}g', gp, -68, 'walnut', 330, 500, 520)
        b += P(gp, 'none')
        b += clipped(f'r{row}gp', pan, f'<rect x="240" y="400" width="200" height="260" fill="url(#chk)"/>')
        b += P(pan, 'none', '#2a1206', 2, .8)
        b += HL('M244 640C254 590 270 522 300 464C318 428 336 400 352 372', .3, 2)
        b += f'<circle cx="372" cy="406" r="12" fill="url(#brass_r)" stroke="#3a2806" stroke-width="1.2"/><circle cx="372" cy="406" r="7" fill="none" stroke="#5a3c0a" stroke-width="1.2"/>'
        b += screw(330, 546, 6, 'blued', 40)
    else:
        b = P(gp, 'url(#rubber)', '#000', 1.5, .9, ' filter="url(#stipple)"')
        for y in (520, 566, 612):
            b += P(f'M{418-(y-470)*.12} {y-16}C{404-(y-470)*.12} {y-8} {404-(y-470)*.12} {y+8} {418-(y-470)*.12} {y+16}', 'none', '#000', 2, .8)
        b += HL('M238 636C264 560 302 472 336 402', .2, 2)
        b += SH('M262 668H356', .6, 3)
    w.part('grip', b, None)
    return w

def da_items(w, fin):
    s = w.xf[0]
    cb, cw, ch, cp = cart_side('357', bullet='lead')
    w.item('cartridge', round(cw*s), round(ch*s), f'<g transform="scale({s})">{cb}</g>', [round(cp[0]*s,1), round(cp[1]*s,1)], note='one round seen from the side, bullet toward +x, same scale as the weapon')
    cb, cw, ch, cp = cart_side('357', bullet=None)
    w.item('casing', round(cw*s), round(ch*s), f'<g transform="scale({s})">{cb}</g>', [round(cp[0]*s,1), round(cp[1]*s,1)], note='one spent casing seen from the side, mouth toward +x')
    # cylinder seen end-on (breech face), 400 x 400, 2.5x the side view
    c = 200; ang = [-90 + 60*k for k in range(6)]
    ch = [[round(c + 115*math.cos(math.radians(a)), 1), round(c + 115*math.sin(math.radians(a)), 1)] for a in ang]
    m = f'<defs><mask id="cf{w.row}m"><circle cx="{c}" cy="{c}" r="180" fill="#fff"/>'
    m += ''.join(f'<circle cx="{c+200*math.cos(math.radians(a+30)):.1f}" cy="{c+200*math.sin(math.radians(a+30)):.1f}" r="34" fill="#000"/>' for a in ang)
    m += '</mask></defs>'
    b = m + f'<g mask="url(#cf{w.row}m)"><circle cx="{c}" cy="{c}" r="180" fill="url(#{fin}_r)"/>'
    b += f'<circle cx="{c}" cy="{c}" r="176" fill="none" stroke="#fff" stroke-opacity=".25" stroke-width="4"/>'
    b += f'<circle cx="{c}" cy="{c}" r="179" fill="none" stroke="#000" stroke-opacity=".6" stroke-width="3"/>'
    for a in ang:
        x, y = c+200*math.cos(math.radians(a+30)), c+200*math.sin(math.radians(a+30))
        b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="34" fill="none" stroke="#000" stroke-opacity=".45" stroke-width="4"/>'
    b += '</g>'
    star = 'M' + 'L'.join(f'{c+(100 if i%2 else 62)*math.cos(math.radians(-90+30*i)):.1f} {c+(100 if i%2 else 62)*math.sin(math.radians(-90+30*i)):.1f}' for i in range(12)) + 'Z'
    b += P(star, f'url(#{fin}_f)', '#000', 1.5, .7)
    for x, y in ch:
        b += f'<circle cx="{x}" cy="{y}" r="50" fill="#000" fill-opacity=".35"/>'
        b += f'<circle cx="{x}" cy="{y}" r="44" fill="url(#bore_r)" stroke="#000" stroke-width="2"/>'
        b += f'<path d="M{x-34} {y+22}A40 40 0 0 0 {x+34} {y+22}" fill="none" stroke="#fff" stroke-opacity=".18" stroke-width="3"/>'
    b += f'<circle cx="{c}" cy="{c}" r="18" fill="url(#{fin}_r)" stroke="#000" stroke-width="1.5"/><circle cx="{c}" cy="{c}" r="6" fill="#000" opacity=".7"/>'
    w.item('cylinder_front', 400, 400, b, [c, c], scale=2.5, chambers=ch,
           note='cylinder seen end-on from the breech, 2.5x the side view; chamber 0 is at 12 o\'clock (in line with the bore), then clockwise')
    w.item('round_face', 120, 120, round_face(False), [60, 60], scale=2.5, note='head of a loaded round, drawn on a chamber of cylinder_front')
    w.item('casing_face', 120, 120, round_face(True), [60, 60], scale=2.5, note='head of a fired casing (struck primer)')
    # moon clip on the same canvas as cylinder_front, so it overlays the chambers exactly
    plate = ''.join(f'<circle cx="{x}" cy="{y}" r="58"/>' for x, y in ch) + f'<circle cx="{c}" cy="{c}" r="96"/>'
    b = f'<g fill="url(#blued_f)" stroke="#000" stroke-width="2" stroke-opacity=".6">{plate}</g>'
    b += f'<g fill="url(#blued_f)">{plate}</g>'
    b += f'<circle cx="{c}" cy="{c}" r="30" fill="#000" fill-opacity=".0" stroke="#8a97b0" stroke-opacity=".5" stroke-width="2"/>'
    b += f'<circle cx="{c}" cy="{c}" r="24" fill="#111" stroke="#000" stroke-width="1"/>'
    for x, y in ch:
        b += f'<g transform="translate({x-60} {y-60})">{round_face(False)}</g>'
    w.item('moon_clip', 400, 400, b, [c, c], scale=2.5, chambers=ch, note='six rounds in a moon clip seen from the rear; same canvas and scale as cylinder_front')
