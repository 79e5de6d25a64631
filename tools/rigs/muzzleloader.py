# Writes the two percussion muzzle-loader rig templates: assets/prefabs/rigs/row06.json (the
# Duelmark pistol: loose rod, set trigger) and assets/prefabs/rigs/row10.json (the MARLOW
# musket: rod carried in its pipes). Edit this file, never the JSON.
#
# Frames: the weapon body "Telo" holds everything that turns upright with the weapon; the flask,
# the ball and the cap (with its tin) rest in the rig's own frame below the weapon. Canvas pixels
# (x right, y down) are turned into units at 100 px a unit about the canvas centre.
import json, math, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rigs import Node, sprite, volume, track, r3, OUT
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
from puff import BLACK_POWDER, PUFF  # noqa: E402

SND = 'sounds/muzzleloader/'


def U(w, p):
    """Canvas pixel -> units about the canvas centre."""
    return ((p[0] - w['canvas'][0] / 2) / 100.0, -(p[1] - w['canvas'][1] / 2) / 100.0)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def upright(w, local):
    """Where a point of the body (units in Telo's frame) lies in the rig frame when upright."""
    k, t = w['k'], w['Tu']
    return (t[0] - local[1] * k, t[1] + local[0] * k)


def lying(w, local):
    return add(w['T0'], local)


def P3(xy, z=0.0):
    return r3([xy[0], xy[1], z])


def node(name, pos, comps=None, z=0.0, active=True):
    """A node placed by its local position in units (the generator works in local units)."""
    n = Node(name, None, comps or [], active)
    n.local = (pos[0], pos[1], z)
    return n


def emit(n):
    d = {'name': n.name}
    if n.tag: d['tag'] = n.tag
    if not n.active: d['active'] = False
    d['position'] = r3(list(n.local))
    if n.rot: d['rotation'] = r3(n.rot)
    if n.scale: d['scale'] = r3(n.scale)
    d['components'] = n.comps
    d['children'] = [emit(c) for c in n.children]
    return d


def audio_src(volume_=1.0, clip=None):
    c = {'type': 'AudioSource', 'volume': volume_}
    if clip: c['clip'] = SND + clip
    return c


def state(name, tracks, length=None, events=None):
    c = {'tracks': tracks}
    if length: c['length'] = length
    if events: c['events'] = events
    return {'name': name, 'clip': c}


def smoke_fx(A, name, at, big):
    # The shot's black-powder cloud: big, slow to clear, hanging over the muzzle.
    if big:
        ps = {'type': 'ParticleSystem', 'max_particles': 90, 'duration': 0.12, 'looping': False, 'emission_rate': 260,
              'burst': 46, 'start_lifetime': [2.4, 4.4], 'start_speed': [0.2, 1.8], 'start_size': [0.4, 1.2],
              'start_rotation': [0, 360], 'start_color': [1, 1, 0.98, 0.92], 'end_color': [0.86, 0.85, 0.83, 0],
              'gravity': [0.2, 0.1], 'direction': [1, 0.12], 'spread_degrees': 70, 'shape_radius': 0.25,
              'world_space': True, 'sprite': A('smoke'), 'order': 60, **BLACK_POWDER}
    else:
        ps = {'type': 'ParticleSystem', 'max_particles': 30, 'duration': 0.05, 'looping': False, 'emission_rate': 0,
              'burst': 14, 'start_lifetime': [0.5, 1.2], 'start_speed': [0.2, 1.1], 'start_size': [0.12, 0.45],
              'start_rotation': [0, 360], 'start_color': [1, 0.98, 0.94, 0.85], 'end_color': [0.8, 0.8, 0.8, 0],
              'gravity': [0.1, 0.4], 'direction': [0, 1], 'spread_degrees': 120, 'shape_radius': 0.05,
              'world_space': True, 'sprite': A('smoke'), 'order': 58, **PUFF}
    return node(name, at, [ps], z=-0.3)


def build(w):
    A = lambda n: 'weapons/%s/%s' % (w['dir'], n)
    u = lambda p: U(w, p)
    clips, ctls = {}, {}
    T0 = w['T0']
    root = node(w['root'], (0, 0))
    root.scale = [w['s'], w['s'], 1]

    # The counter, drawn over the smoke of a shot so that it stays readable.
    gui = root.add(node('gui_bullets', w['counter'], [{'type': 'bulletsNo', 'brojMetkova': 1}], z=COUNTER_Z))
    gui.add(node('txt_bullets_num', (0, 0), [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/1', 'char_size': 0.7, 'bold': True,
                                               'color': [0.95, 0.9, 0.75, 1], 'order': 90}]))
    help_at = root.add(node('HelpAnchor', (0, 0)))

    # ---- the body -------------------------------------------------------------------------------
    bx0, by0, bx1, by1 = w['bbox']
    bc = u(((bx0 + bx1) / 2, (by0 + by1) / 2))
    telo = root.add(node('Telo', T0, [
        audio_src(0.8),
        {'type': 'AnimController', 'controller': '#telo'},
        {'type': 'rifleRotate', 'duelmark': w['pistol'], 'rifleSrc': 'Telo#AudioSource',
         'rotate': SND + 'turn_up', 'rotateInverse': SND + 'turn_down'},
        volume(bc, [(bx1 - bx0) / 100.0, (by1 - by0) / 100.0])]))
    k, Tu = w['k'], w['Tu']
    ctls['telo'] = {'default': 'RifleLying', 'states': [
        state('RifleLying', [track('', 'position', [[0, P3(T0)]]), track('', 'rotation', [[0, [0, 0, 0]]]),
                             track('', 'scale', [[0, [1, 1, 1]]])]),
        state('RifleRotate', [track('', 'position', [[0, P3(T0)], [0.18, P3(((T0[0] + Tu[0]) / 2, T0[1] + 0.4))], [0.42, P3(Tu)]]),
                              track('', 'rotation', [[0, [0, 0, 0]], [0.42, [0, 0, 90]]]),
                              track('', 'scale', [[0, [1, 1, 1]], [0.42, [k, k, 1]]])]),
        state('RifleBack', [track('', 'position', [[0, P3(Tu)], [0.22, P3(((T0[0] + Tu[0]) / 2, T0[1] + 0.4))], [0.42, P3(T0)]]),
                            track('', 'rotation', [[0, [0, 0, 90]], [0.42, [0, 0, 0]]]),
                            track('', 'scale', [[0, [k, k, 1]], [0.42, [1, 1, 1]]])])]}

    gobj = telo.add(node('GameObject', (0, 0), [{'type': 'AnimController', 'controller': '#recoil'}]))
    for i, p in enumerate(w['stack']):
        if p in ('ramrod', 'trigger', 'hammer'):
            continue  # drawn by their moving parts below
        gobj.add(node(p, (0, 0), [sprite(A(p), None, 10 + 2 * i, w['canvas'])], z=0))
    O = lambda part: 10 + 2 * w['stack'].index(part)

    mz = u(w['muzzle'])
    flash = gobj.add(node('flash', add(mz, (0.05, 0)), [sprite(A('muzzle_flash'), (0, 70), 62, (240, 140), enabled=False)], z=-0.25))
    flash.scale = [w['flash'], w['flash'], 1]
    ctls['recoil'] = {'default': 'RifleIdle', 'states': [
        state('RifleIdle', [track('', 'position', [[0, [0, 0, 0]]]), track('', 'rotation', [[0, [0, 0, 0]]]),
                            track('flash', 'visible', [[0, False]])]),
        state('MusketRecoil', [track('', 'position', [[0, [0, 0, 0]], [0.04, [-w['kick'], 0.03, 0]], [0.35, [0, 0, 0]]]),
                               track('', 'rotation', [[0, [0, 0, 0]], [0.05, [0, 0, w['rise']]], [0.4, [0, 0, 0]]]),
                               track('flash', 'visible', [[0, True], [0.07, False]])], length=0.45)]}

    # The muzzle and nipple volumes the loose pieces look for.
    gobj.add(node('cev', mz, [dict(volume((0, 0), [1.3, 1.3], tag='cev'), pickable=False)], z=-0.05))
    nip = u(w['nipple'])
    gobj.add(node('nipple', nip, [dict(volume((0, 0.1), [1.0, 1.0], tag='cap'), pickable=False)], z=-0.05))

    # The ball as it sits in the mouth of the barrel, until the rod drives it down.
    zr = gobj.add(node('Zrno', u(w['ball_seat']), [sprite(A('ball'), tuple(w['ball_pivot']), O(w['ball_under']) - 1, tuple(w['ball_canvas']), enabled=False)], z=-0.02))
    zr.rot = [0, 0, w['ball_seat_rot']]

    # Hammer.
    hp = u(w['hammer'])
    ham = gobj.add(node('Oroz', hp, [audio_src(0.9), sprite(A('hammer'), w['hammer'], O('hammer'), w['canvas']),
                                     {'type': 'AnimController', 'controller': '#oroz'},
                                     {'type': 'orozFlint', 'orozSnd': 'Telo/GameObject/Oroz#AudioSource',
                                      'cock': SND + 'hammer_cock', 'cockOFF': SND + 'hammer_stop'},
                                     volume(w['hammer_vol'][0], w['hammer_vol'][1])], z=-0.1))
    hh, hf = w['hammer_half'], w['hammer_full']
    ctls['oroz'] = {'default': 'orozIdle', 'states': [
        state('orozIdle', [track('', 'rotation', [[0, [0, 0, 0]]])]),
        state('orozHalfCock', [track('', 'rotation', [[0, [0, 0, 0]], [0.12, [0, 0, hh]]])]),
        state('orozFullCock', [track('', 'rotation', [[0, [0, 0, hh]], [0.1, [0, 0, hf]]])]),
        state('orozDecock', [track('', 'rotation', [[0, [0, 0, hf]], [0.035, [0, 0, -1.5]], [0.06, [0, 0, 0]]])])]}

    # Trigger: the part takes touches and turns; its blade "Okidac" carries the set-trigger twitch.
    tp = u(w['trigger'])
    eff = smoke_fx(A, 'eff_pucaj', add(mz, (0.3, 0)), True)
    trig = gobj.add(node('trigger', tp, [
        audio_src(1.0),
        {'type': 'triggerFlint', 'setTriggerBool': w['pistol'], 'Kapisla': 'capHome/Kapisla', 'MetakZrno': 'MetakZrno',
         'GO_To_Transform': 'capHome', 'GunShot': 'sounds/shots/' + w['shot'], 'GunShotMetal': 'sounds/shots/' + w['shot'] + '_metal',
         # The calibre's own black-powder shot; the theme after-sounds carry no shot of their own.
         **{'ZombieHit%d' % i: 'sounds/theme/zombie_hit_%d' % i for i in range(1, 6)},
         **{'ZombieAct%d' % i: 'sounds/theme/zombie_growl_%d' % i for i in range(1, 6)},
         **{'Glass%d' % i: 'sounds/theme/glass_break_%d' % i for i in range(1, 5)},
         'Capfire': SND + 'cap_fire', 'Locked': SND + 'hammer_fall', 'LockedRelease': SND + 'trigger_release',
         'grs': 'Telo/GameObject/trigger#AudioSource'},
        {'type': 'AnimController', 'controller': '#okidac'},
        volume(w['trigger_vol'][0], w['trigger_vol'][1])], z=-0.12))
    okc = [sprite(A('trigger'), w['trigger'], O('trigger'), w['canvas'])]
    if w['pistol']:
        okc.append({'type': 'AnimController', 'controller': '#okidacset'})
        ctls['okidacset'] = {'default': 'mainIdle', 'states': [
            state('mainIdle', [track('', 'rotation', [[0, [0, 0, 0]]])]),
            state('setMainTrig', [track('', 'rotation', [[0, [0, 0, 0]], [0.04, [0, 0, -4]], [0.1, [0, 0, 0]]])])]}
    trig.add(node('Okidac', (0, 0), okc))
    ta = w['trigger_angle']
    ctls['okidac'] = {'default': 'Okidac_fwd', 'states': [
        state('Okidac_fwd', [track('', 'rotation', [[0, [0, 0, ta]], [0.08, [0, 0, 0]]])]),
        state('Okidac_back', [track('', 'rotation', [[0, [0, 0, 0]], [0.05, [0, 0, ta]]])])]}
    gobj.add(eff)
    gobj.add(smoke_fx(A, 'eff_pucaj2', add(nip, (0, 0.15)), False))
    gobj.add(smoke_fx(A, 'Smoke', add(mz, (0.6, 0.2)), False))

    # The rod. Its pivot is the tip of its head; drawn it turns end for end and goes down the bore.
    rp = u(w['rod'])
    rod = gobj.add(node('Sipka', rp, [audio_src(1.0), sprite(A('ramrod'), w['rod'], O('ramrod'), w['canvas']),
                                      {'type': 'AnimController', 'controller': '#sipka'},
                                      {'type': 'sipkaFlint', 'sipkaOdvojena': w['pistol'], 'rodAudio': 'Telo/GameObject/Sipka#AudioSource',
                                       'izvlacenje': SND + 'rod_draw', 'prvoNab': SND + 'rod_first', 'nabijanje': SND + 'rod_ram',
                                       'uvlacenje': SND + 'rod_return', 'cekaj': SND + 'refuse'},
                                      volume(w['rod_vol'][0], w['rod_vol'][1])], z=-0.08))
    L = w['rod_len']
    out = add(rp, (w['rod_out'], 0))
    # Turned end for end with its head at the muzzle, then driven in; the bore hides what is inside.
    at_mz = add(mz, (0.02, 0))
    ins = lambda d: P3((at_mz[0] - d, at_mz[1]))
    strokes = w['strokes']
    keys = [[0, P3(rp)], [0.3, P3(out)], [0.5, ins(-0.2)]]
    rots = [[0, [0, 0, 0]], [0.3, [0, 0, 0]], [0.5, [0, 0, 180]]]
    for t, d in strokes:
        keys.append([t, ins(d)])
    tend = w['rod_end']
    keys += [[tend - 0.25, ins(-0.2)], [tend - 0.1, P3(out)], [tend, P3(rp)]]
    rots += [[tend - 0.25, [0, 0, 180]], [tend - 0.1, [0, 0, 0]]]
    ctls['sipka'] = {'default': 'sipkaIdle', 'states': [
        state('sipkaIdle', [track('', 'position', [[0, P3(rp)]]), track('', 'rotation', [[0, [0, 0, 0]]])]),
        state('sipkaAct', [track('', 'position', keys), track('', 'rotation', rots)], length=tend)]}

    if w['pistol']:
        sp = u(w['set_trigger'])
        gobj.add(node('SetOkidac', sp, [audio_src(1.0), sprite(A('set_trigger'), w['set_trigger'], O('trigger') - 1, w['canvas']),
                                         {'type': 'AnimController', 'controller': '#settrig'},
                                         {'type': 'setTrigger', 'trigPress': SND + 'set_press', 'trigRelease': SND + 'set_click',
                                          'Off': SND + 'set_off', 'aud': 'Telo/GameObject/SetOkidac#AudioSource'},
                                         volume((0.05, -0.25), (0.35, 0.6))], z=-0.13))
        ctls['settrig'] = {'default': 'setIdle', 'states': [
            state('setIdle', [track('', 'rotation', [[0, [0, 0, 0]]])]),
            state('setTriggerBack', [track('', 'rotation', [[0, [0, 0, 0]], [0.06, [0, 0, -16]]])]),
            state('setTriggerFwd', [track('', 'rotation', [[0, [0, 0, -16]], [0.03, [0, 0, 2]], [0.07, [0, 0, 0]]])])]}

    # ---- the loose pieces, in the rig's frame ----------------------------------------------------
    up_mz = upright(w, mz)
    fr = w['flask_rest']
    fs = w['flask_scale']
    pour_at = add(up_mz, (0.05, 0.38))
    fz = -0.4
    barut = root.add(node('Barut', fr, [
        audio_src(1.0), sprite(A('powder_flask'), tuple(w['flask_pivot']), 70, tuple(w['flask_canvas'])),
        {'type': 'ClipPlayer', 'clips': ['#barutIdle', '#barutInShort', '#barutIn']},
        {'type': 'AnimController', 'controller': '#barutwait'},
        {'type': 'DragBarut', 'distance': 8.0, 'grenadeIn': SND + 'powder_pour', 'PatronOff': SND + 'refuse',
         'grA': 'Barut#AudioSource', 'GO_To_Transform': 'HelpAnchor', **w['help_barut'], 'setTrigPos': w['help_set']},
        volume(w['flask_vol'][0], w['flask_vol'][1], moving=True)], z=fz))
    barut.scale = [fs, fs, 1]
    st = barut.add(node('stream', (0, 0), [sprite(A('powder_stream'), (w['stream'][0] / 2, 0), 69, tuple(w['stream']), enabled=False)], z=0.01))
    tilt = -125
    st.rot = [0, 0, -tilt]
    rest = P3(fr, fz)
    pour = P3(pour_at, fz)
    near = P3(add(pour_at, (0.6, 0.5)), fz)
    clips['barutIdle'] = {'tracks': [track('', 'position', [[0, rest]]), track('', 'rotation', [[0, [0, 0, 0]]]),
                                     track('stream', 'visible', [[0, False]])]}
    def pour_clip(t0, start):
        return {'length': t0 + 2.2, 'tracks': [
            track('', 'position', start + [[t0, pour], [t0 + 0.9, pour], [t0 + 1.05, P3(add(pour_at, (0, 0.06)), fz)], [t0 + 1.2, pour],
                                           [t0 + 1.5, near], [t0 + 2.2, rest]]),
            track('', 'rotation', [[0, [0, 0, 0]] if t0 > 0.2 else [0, [0, 0, tilt * 0.6]], [t0, [0, 0, tilt]], [t0 + 1.3, [0, 0, tilt]],
                                   [t0 + 1.6, [0, 0, 0]]]),
            track('stream', 'visible', [[0, False], [t0 + 0.08, True], [t0 + 1.15, False]])]}
    clips['barutIn'] = pour_clip(0.6, [[0, rest], [0.35, P3(add(pour_at, (0.8, 0.9)), fz)]])
    clips['barutInShort'] = pour_clip(0.12, [[0, P3(add(pour_at, (0.3, 0.3)), fz)]])
    ctls['barutwait'] = {'default': 'barutRest', 'states': [state('barutRest', [], length=1.0)]}

    br = w['ball_rest']
    bz = -0.45
    ball = root.add(node('MetakZrno', br, [
        audio_src(1.0), sprite(A('ball'), tuple(w['ball_pivot']), 72, tuple(w['ball_canvas'])),
        {'type': 'AnimController', 'controller': '#zrno'},
        {'type': 'DragBall', 'distance': 8.0, 'grenadeIn': SND + 'ball_seat', 'PatronOff': SND + 'refuse',
         'grA': 'MetakZrno#AudioSource', 'GO_To_Transform': 'HelpAnchor', **w['help_ball']},
        volume((0, 0), (0.9, 0.9), moving=True)], z=bz))
    ball.scale = [w['ball_scale'], w['ball_scale'], 1]
    bs = w['ball_scale']
    up_seat = P3(add(up_mz, (0, 0.1)), bz)
    ctls['zrno'] = {'default': 'zrnoSpawn', 'states': [
        state('zrnoSpawn', [track('', 'position', [[0, P3(br, bz)]]), track('', 'visible', [[0, True]]),
                            track('', 'scale', [[0, [bs * 0.2, bs * 0.2, 1]], [0.25, [bs, bs, 1]]]), track('', 'rotation', [[0, [0, 0, 0]]])]),
        state('zrnoIn', [track('', 'position', [[0, P3(br, bz)], [0.3, P3(add(up_mz, (0.3, 1.0)), bz)], [0.45, up_seat]]),
                         track('', 'rotation', [[0, [0, 0, 0]], [0.45, [0, 0, 90]]]),
                         track('', 'visible', [[0, True], [0.48, False]])], length=1.0),
        state('zrnoInShort', [track('', 'position', [[0, P3(add(up_mz, (0, 0.35)), bz)], [0.08, up_seat]]),
                              track('', 'rotation', [[0, [0, 0, 90]]]), track('', 'visible', [[0, True], [0.1, False]])], length=1.0)]}

    # The cap tin and its cap. The cap's home frame matches the lying body, so that the cap keeps
    # its place on the nipple when it becomes part of the body.
    cr = w['cap_rest']
    tin = root.add(node('capTin', add(cr, (0, -0.12)), [sprite(A('cap_tin'), (60, 40), 64, (120, 80))], z=-0.35))
    tin.scale = [w['tin_scale'], w['tin_scale'], 1]
    home = root.add(node('capHome', T0))
    cap_local = (cr[0] - T0[0], cr[1] - T0[1])
    cz = -0.5
    seat = u(w['cap_seat'])
    cap = home.add(node('Kapisla', cap_local, [
        audio_src(1.0), sprite(A('cap'), tuple(w['cap_pivot']), O('hammer') - 1, tuple(w['cap_canvas'])),
        {'type': 'AnimController', 'controller': '#cap'},
        {'type': 'DragCap', 'distance': 8.0, 'grenadeIn': SND + 'cap_seat', 'PatronOff': SND + 'refuse',
         'grA': 'capHome/Kapisla#AudioSource', 'GO_To_Transform': 'HelpAnchor', **w['help_cap']},
        volume((0, 0.05), (0.9, 0.9), moving=True)], z=cz))
    ctls['cap'] = {'default': 'capIdle', 'states': [
        state('capIdle', [track('', 'position', [[0, P3(cap_local, cz)]]), track('', 'rotation', [[0, [0, 0, 0]]])]),
        state('capIn', [track('', 'position', [[0, P3(cap_local, cz)], [0.35, P3(add(seat, (0, 0.5)), cz)], [0.5, P3(seat, cz)]]),
                        track('', 'rotation', [[0, [0, 0, 0]]])], length=1.0),
        state('capInShort', [track('', 'position', [[0, P3(add(seat, (0, 0.2)), cz)], [0.1, P3(seat, cz)]]),
                             track('', 'rotation', [[0, [0, 0, 0]]])], length=1.0),
        state('capSpawn', [track('', 'position', [[0, P3(cap_local, cz)]]), track('', 'rotation', [[0, [0, 0, 0]]]),
                           track('', 'scale', [[0, [0.2, 0.2, 1]], [0.3, [1, 1, 1]]])])]}

    root.comps.append({'type': '_toolScript', 'scrFIRE': 'Telo/GameObject/trigger', 'scrRELOAD': 'Telo',
                       'scrLOCK': 'Telo/GameObject/Oroz', 'scrCLIP': None, 'scrAttGrenade': 'MetakZrno',
                       'scrSilencer': None, 'scrGunStock': 'capHome/Kapisla', 'scrFrontHandle': 'Barut',
                       'scrRammingRod': 'Telo/GameObject/Sipka'})
    rj = emit(root)
    rj['position'] = [0, 0, 0]
    return {'format': 'gunroom-prefab', 'version': 1, 'root': rj, 'clips': clips, 'controllers': ctls}


def hints(w):
    """Every hint spot of the three loading parts, in the rig's frame."""
    u = lambda p: U(w, p)
    up_mz = upright(w, u(w['muzzle']))
    flask = add(w['flask_rest'], (0, -0.6))
    ball = w['ball_rest']
    cap = w['cap_rest']
    rod_up = upright(w, add(u(w['rod']), (-w['rod_len'] * 0.3, 0)))
    body_up = w['Tu']
    body_lying = lying(w, u(w['turn_spot']))
    rod_lying = lying(w, add(u(w['rod']), (-w['rod_len'] * 0.25, 0)))
    trig = lying(w, u(w['trigger']))
    ham = lying(w, u(w['hammer_tip']))
    v = lambda p: r3([p[0], p[1]])
    w['help_barut'] = {'helpPositionCev': v(add(up_mz, (0, 0.3))), 'helpPosNapunjen': v(ball), 'helpIspraviPusku': v(rod_up),
                       'helpSveZavrseno': v(body_up), 'helpPositionRot': v(body_lying), 'helpSipkaVodoravno': v(rod_lying),
                       'helpPosCap': v(cap), 'helpTrigPos': v(trig)}
    w['help_ball'] = {'helpNapunjen': v(flask), 'helpPositionCev': v(add(up_mz, (0, 0.3))), 'helpIspraviPusku': v(rod_up),
                      'helpSveZavrseno': v(body_up), 'helpPosBarut': v(flask), 'helpSipkaVodoravno': v(rod_lying),
                      'helpPosCap': v(cap), 'helpTrigPos': v(trig)}
    w['help_cap'] = {'helpPosDecocked': v(ham), 'helpNapunjen': v(flask), 'helpPosNapunjen': v(ball),
                     'helpIspraviPusku': v(rod_up), 'helpSveZavrseno': v(body_up), 'helpTrigPos': v(trig)}
    w['help_set'] = v(lying(w, u(w.get('set_trigger', w['trigger']))))


MUSKET = {
    'file': 'row10.json', 'dir': 'row10_marlow', 'root': 'rig_row10_marlow', 'pistol': False, 'canvas': (1950, 360),
    's': 0.8, 'T0': (1.25, 0.7), 'k': 0.42, 'Tu': (4.7, -0.59), 'counter': (8.4, 4.9),
    'stack': ['ramrod', 'stock', 'barrel', 'bands', 'lock', 'trigger', 'hammer'], 'bbox': (16, 90, 1930, 334),
    'muzzle': (1926, 140), 'nipple': (593, 104), 'cap_seat': (593, 111), 'hammer': (520, 174), 'hammer_tip': (560, 96),
    'hammer_vol': ((0.35, 0.45), (1.1, 1.0)), 'hammer_half': 30, 'hammer_full': 52,
    'trigger': (480, 202), 'trigger_vol': ((0.05, -0.25), (0.6, 0.6)), 'trigger_angle': -12,
    'rod': (1918, 180), 'rod_len': 12.2, 'rod_out': 1.6, 'rod_vol': ((-2.0, 0), (4.0, 0.45)),
    'strokes': [(0.65, 9.0), (0.85, 7.0), (1.03, 10.6), (1.25, 8.5), (1.43, 11.2), (1.6, 10.0)], 'rod_end': 2.08,
    'ball_seat': (1921, 140), 'ball_seat_rot': 0, 'ball_under': 'barrel', 'ball_pivot': (22, 13), 'ball_canvas': (44, 26),
    'ball_rest': (-3.6, -4.1), 'ball_scale': 1.4,
    'flask_rest': (-6.6, -2.7), 'flask_scale': 1.0, 'flask_pivot': (70, 4), 'flask_canvas': (140, 200),
    'flask_vol': ((0, -1.0), (1.5, 2.0)), 'stream': (34, 70),
    'cap_rest': (-1.2, -4.0), 'cap_pivot': (7, 11), 'cap_canvas': (14, 12), 'tin_scale': 1.3,
    'turn_spot': (300, 250), 'shot': 'shot_58bp', 'flash': 1.3, 'kick': 0.35, 'rise': 3.0,
}
PISTOL = {
    'file': 'row06.json', 'dir': 'row06_duelmark', 'root': 'rig_row06_duelmark', 'pistol': True, 'canvas': (1200, 800),
    's': 1.2, 'T0': (0.1, 0.9), 'k': 0.58, 'Tu': (3.5, -1.1), 'counter': (5.3, 3.4),
    'stack': ['ramrod', 'stock', 'barrel', 'lockplate', 'trigger', 'trigger_guard', 'hammer'], 'bbox': (240, 220, 1124, 612),
    'muzzle': (1120, 290), 'nipple': (491, 250), 'cap_seat': (491, 258), 'hammer': (432, 318), 'hammer_tip': (432, 236),
    'hammer_vol': ((0.0, 0.55), (0.8, 1.0)), 'hammer_half': 24, 'hammer_full': 46,
    'trigger': (488, 352), 'trigger_vol': ((0.1, -0.35), (0.35, 0.8)), 'trigger_angle': -10,
    'set_trigger': (462, 356),
    'rod': (1106, 325), 'rod_len': 5.3, 'rod_out': 0.8, 'rod_vol': ((-1.6, 0), (3.4, 0.4)),
    'strokes': [(0.65, 3.0), (0.85, 2.2), (1.03, 3.7), (1.25, 2.9), (1.43, 4.2), (1.63, 3.5), (1.83, 4.45)], 'rod_end': 2.13,
    'ball_seat': (1116, 290), 'ball_seat_rot': 0, 'ball_under': 'barrel', 'ball_pivot': (18, 18), 'ball_canvas': (36, 36),
    'ball_rest': (-2.6, -2.75), 'ball_scale': 1.0,
    'flask_rest': (-4.8, -1.5), 'flask_scale': 0.65, 'flask_pivot': (100, 18), 'flask_canvas': (200, 230),
    'flask_vol': ((0, -1.1), (1.9, 2.2)), 'stream': (34, 80),
    'cap_rest': (-0.5, -2.85), 'cap_pivot': (18, 30), 'cap_canvas': (36, 34), 'tin_scale': 1.0,
    'turn_spot': (700, 330), 'shot': 'shot_45bp', 'flash': 0.9, 'kick': 0.25, 'rise': 6.0,
}

if __name__ == '__main__':
    for w in (MUSKET, PISTOL):
        hints(w)
        doc = build(w)
        with open(os.path.join(OUT, w['file']), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')
    print('ok')
