# Writes the moving-part extras of the two muzzle-loaders (rows 6 and 10) beside their weapon
# art: the powder stream of the pouring flask, the black-powder smoke and the cap's flash, the
# muzzle flash, the cap tin the caps are taken from, and the Duelmark's rear set trigger.
# Light comes from the upper left, as on the weapons.
import os, sys; sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from svgkit import document, linear, radial, save_piece, short  # noqa: E402


def stream(folder, title, w, h):
    # A falling thread of black grains, dense at the spout and opening out as it falls.
    import random
    rnd = random.Random(58 + w)
    grains = []
    for i in range(int(h * 1.6)):
        t = rnd.random()
        y = t * h
        spread = 1.5 + t * (w / 2 - 3)
        x = w / 2 + rnd.uniform(-spread, spread)
        r = rnd.uniform(1.0, 2.2)
        g = rnd.choice(['#0c0c0e', '#1d1d21', '#2c2b2f', '#4a4950'])
        grains.append('<circle cx="%.1f" cy="%.1f" r="%.2f" fill="%s"/>' % (x, y, r, g))
    defs = linear('st_core', [(0, '#111', .95), (1, '#222', .35)], num=short)
    core = '<path d="M%.1f 0L%.1f 0L%.1f %d L%.1f %d Z" fill="url(#st_core)"/>' % (w / 2 - 2.6, w / 2 + 2.6, w / 2 + 5.5, h, w / 2 - 5.5, h)
    glint = '<path d="M%.1f 2L%.1f %d" stroke="#9a9aa6" stroke-opacity=".35" stroke-width=".8"/>' % (w / 2 - 0.8, w / 2 - 2, h - 4)
    save_piece(folder, 'powder_stream', document(w, h, title + ': powder stream', defs, '<g id="powder_stream">%s%s%s</g>' % (core, ''.join(grains), glint)))


def smoke(folder, title):
    # One soft billow of white powder smoke, lit from the upper left, for the particle systems.
    # This and the flash's gradient stay written out: their offsets keep the leading zero and
    # their opacities drop it, two styles that linear and radial do not mix.
    defs = ('<radialGradient id="sm_r" cx="0.42" cy="0.38" r="0.62"><stop offset="0" stop-color="#ffffff" stop-opacity=".95"/>'
            '<stop offset="0.45" stop-color="#eceae6" stop-opacity=".8"/><stop offset="0.8" stop-color="#c9c6c0" stop-opacity=".35"/>'
            '<stop offset="1" stop-color="#b8b5ae" stop-opacity="0"/></radialGradient>')
    body = ('<g id="smoke"><circle cx="64" cy="64" r="62" fill="url(#sm_r)"/>'
            '<circle cx="44" cy="52" r="30" fill="url(#sm_r)" opacity=".7"/><circle cx="84" cy="76" r="28" fill="url(#sm_r)" opacity=".55"/></g>')
    save_piece(folder, 'smoke', document(128, 128, title + ': powder smoke', defs, body))
    defs = ('<radialGradient id="fl_r" cx="0.25" cy="0.5" r="0.8"><stop offset="0" stop-color="#fffbe8"/><stop offset="0.25" stop-color="#ffe27a"/>'
            '<stop offset="0.6" stop-color="#ff8a1c" stop-opacity=".85"/><stop offset="1" stop-color="#ff3a00" stop-opacity="0"/></radialGradient>')
    body = ('<g id="muzzle_flash"><path d="M0 70L70 34L84 6L110 44L236 70L110 96L84 134L70 106Z" fill="url(#fl_r)"/>'
            '<ellipse cx="52" cy="70" rx="52" ry="34" fill="url(#fl_r)"/></g>')
    save_piece(folder, 'muzzle_flash', document(240, 140, title + ': muzzle flash', defs, body))
    defs = radial('sp_r', [(0, '#fff'), (.35, '#ffe9a0'), (1, '#ff9a30', 0)])
    save_piece(folder, 'spark', document(32, 32, title + ': spark', defs, '<g id="spark"><circle cx="16" cy="16" r="16" fill="url(#sp_r)"/></g>'))


def cap_tin(folder, title):
    # A round tin of caps, its lid off: the caps wait in it, copper on dark japanned tin.
    defs = (linear('tin_side', [(0, '#5c6168'), (.25, '#d7dbe0'), (.45, '#8a9098'), (1, '#2c2f34')], 0, 0, 1, 0, num=short)
            + radial('tin_in', [(0, '#3a2a1a'), (1, '#120c06')], .4, .4, .7)
            + linear('cu', [(0, '#5a2a10'), (.35, '#f0a070'), (.6, '#c0683a'), (1, '#4a200a')], 0, 0, 1, 0, num=short))
    caps = ''
    for i, (x, y) in enumerate([(40, 30), (58, 28), (76, 31), (48, 40), (67, 41), (86, 39), (32, 38)]):
        caps += '<ellipse cx="%d" cy="%d" rx="7" ry="4.5" fill="url(#cu)" stroke="#2a1206" stroke-width=".8"/>' % (x, y)
        caps += '<ellipse cx="%d" cy="%d" rx="3" ry="1.6" fill="#ffd0a8" opacity=".5"/>' % (x - 2, y - 1.5)
    body = ('<g id="cap_tin"><ellipse cx="60" cy="66" rx="56" ry="12" fill="#000" opacity=".35"/>'
            '<path d="M6 34V56C6 64 30 70 60 70C90 70 114 64 114 56V34Z" fill="url(#tin_side)" stroke="#1a1c20" stroke-width="1.4"/>'
            '<path d="M10 58C26 64 94 64 110 58" fill="none" stroke="#fff" stroke-opacity=".25" stroke-width="1.2"/>'
            '<ellipse cx="60" cy="34" rx="54" ry="14" fill="url(#tin_in)" stroke="#9aa0a8" stroke-width="2.4"/>'
            '%s<path d="M14 30C30 22 90 22 106 30" fill="none" stroke="#fff" stroke-opacity=".35" stroke-width="1.5"/>'
            '<text x="60" y="56" font-family="serif" font-size="9" text-anchor="middle" fill="#1a1c20" opacity=".7">PERCUSSION CAPS</text></g>') % caps
    save_piece(folder, 'cap_tin', document(120, 80, title + ': cap tin', defs, body))


def set_trigger(folder, title):
    # The Duelmark's rear (setting) trigger, drawn on the weapon's 1200 x 800 canvas behind the
    # main blade; it turns about its pin at (462, 356).
    defs = linear('st_v', [(0, '#2f3338'), (.35, '#c9ced5'), (.6, '#7d838b'), (1, '#24272b')], 0, 0, 1, 0, num=short)
    d = 'M456 352H468C468 372 470 388 478 402C481 408 474 412 469 407C460 394 456 376 456 352Z'
    body = ('<g id="set_trigger"><path d="%s" fill="url(#st_v)" stroke="#000" stroke-opacity=".75" stroke-width="1.2"/>'
            '<path d="M459 356C459 374 462 390 470 402" fill="none" stroke="#fff" stroke-opacity=".35" stroke-width="1"/>'
            '<circle cx="462" cy="356" r="2.6" fill="#9aa0a8" stroke="#000" stroke-opacity=".6" stroke-width=".8"/></g>') % d
    save_piece(folder, 'set_trigger', document(1200, 800, title + ': set trigger', defs, body))


for folder, title, sw, sh in (('row10_marlow', 'MARLOW Musket', 34, 70), ('row06_duelmark', 'Duelmark Pistol', 34, 80)):
    stream(folder, title, sw, sh)
    smoke(folder, title)
    cap_tin(folder, title)
set_trigger('row06_duelmark', 'Duelmark Pistol')
print('ok')
