# Writes the two break-open rig templates: assets/prefabs/rigs/row02.json (the LUMEN FLARE
# PISTOL) and assets/prefabs/rigs/row11.json (the Twin Barrel Pocket Pistol). Edit this script,
# never the JSON. Art: tools/art/handguns (the weapons) and tools/art/breakopen (small pieces).
import json, math, os
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
import flash  # noqa: E402
from puff import PUFF  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OUT = os.path.join(ROOT, 'assets/prefabs/rigs')
W, H = 1200.0, 800.0
CENTRE = (W / 2, H / 2)

def r3(v):
    return [round(x, 4) for x in v]


def rot(pt, pivot, deg):
    """A canvas point turned about a pivot by `deg` degrees counter-clockwise on screen."""
    a = math.radians(deg)
    dx, dy = pt[0] - pivot[0], pt[1] - pivot[1]
    return (pivot[0] + dx * math.cos(a) + dy * math.sin(a), pivot[1] - dx * math.sin(a) + dy * math.cos(a))


def units(pt, base):
    """Canvas pixels to local units of a node placed at `base` (y up)."""
    return [(pt[0] - base[0]) / 100.0, -(pt[1] - base[1]) / 100.0]


class Node:
    def __init__(self, name, at, comps=None):
        self.name, self.at, self.comps, self.children = name, at, comps or [], []
        self.z, self.scale = 0.0, None

    def add(self, n):
        self.children.append(n)
        return n

    def to_json(self, parent_at):
        d = {'name': self.name, 'position': r3(units(self.at, parent_at) + [self.z])}
        if self.scale: d['scale'] = r3(self.scale)
        d['components'] = self.comps
        d['children'] = [c.to_json(self.at) for c in self.children]
        return d


def sprite(path, pivot_px, order, canvas=(W, H), enabled=True):
    c = {'type': 'SpriteRenderer', 'sprite': path, 'order': order,
         'pivot': r3([pivot_px[0] / canvas[0], 1 - pivot_px[1] / canvas[1]])}
    if not enabled: c['enabled'] = False
    return c


def volume(center, size, tag=None, moving=False, pickable=True):
    c = {'type': 'TouchVolume', 'center': r3(center), 'size': r3(size)}
    if tag: c['tag'] = tag
    if moving: c['moving'] = True
    if not pickable: c['pickable'] = False
    return c


def source(volume=1.0):
    return {'type': 'AudioSource', 'volume': volume}


def track(path, prop, keys):
    return {'path': path, 'property': prop, 'keys': keys}


def turn(a0, a1, t, events=None):
    c = {'length': t, 'tracks': [track('', 'rotation', [[0, [0, 0, a0]], [t, [0, 0, a1]]])]}
    if events: c['events'] = events
    return c


def states(default, table):
    return {'default': default, 'states': [{'name': n, 'clip': c} for n, c in table]}


def move(node, parent_at, keys, extra=None, length=None):
    """A clip taking `node` through canvas points: keys are (time, point, angle)."""
    tr = [track('', 'position', [[t, r3(units(p, parent_at) + [node.z])] for t, p, _ in keys]),
          track('', 'rotation', [[t, [0, 0, a]] for t, _, a in keys])]
    c = {'tracks': tr + (extra or [])}
    if length: c['length'] = length
    return c


def shown(keys):
    return track('', 'visible', [[t, v] for t, v in keys])


def sound(name):
    return 'sounds/breakopen/' + name


def particles(sprite_path, **kw):
    c = {'type': 'ParticleSystem', 'looping': False, 'emission_rate': 0, 'world_space': True, 'sprite': sprite_path}
    c.update(kw)
    return c


def gui(root, capacity, counter=True, at=(CENTRE[0] + 440, CENTRE[1] - 350)):
    g = root.add(Node('gui_bullets', at,
                      [{'type': 'bulletsNo', 'brojMetkova': capacity}] if counter else []))
    g.z = COUNTER_Z
    g.add(Node('txt_bullets_num', g.at, [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/%d' % capacity, 'char_size': 0.7,
                                          'bold': True, 'color': [0.95, 0.9, 0.75, 1]}]))


def doc_of(root, clips, ctls):
    rj = root.to_json(CENTRE)
    rj['position'] = [0, 0, 0]
    return {'format': 'gunroom-prefab', 'version': 1, 'root': rj, 'clips': clips, 'controllers': ctls}


def out_keys(start, axis, k, angle):
    """A cartridge or case pushed back out of a chamber and falling away."""
    back = (start[0] - 120 * axis[0], start[1] - 120 * axis[1])
    fall = (start[0] - 260 - 40 * k, 980)
    return [(0, start, angle), (0.18, back, angle + 20), (0.8, fall, angle + 260 + 50 * k)]


# ---------------------------------------------------------------- the pocket pistol (row 11)

def pocket():
    A = lambda n: 'weapons/row11_twin/' + n
    clips, ctls = {}, {}
    root = Node('rig_row11_twin', CENTRE, [])
    root.scale = [1.3, 1.3, 1]
    # Below the muzzles: the open barrels rise where the other rigs show their counter.
    gui(root, 2, at=(CENTRE[0] + 420, CENTRE[1] + 290))

    body = root.add(Node('Body', (430, 600), [{'type': 'shakeRotate'}]))
    # The cartridge heads lie under the frame: closed, the standing breech hides them.
    O = dict(rim=1, trigger=0, frame=2, barrel=6, extractor=8, latch=10, hammer=12, grip=14)

    # Trigger: the part pulled; "Okidac" is the spur blade that the hammer brings out of its
    # sheath at half and full cock.
    tp = (482, 494)
    trig = body.add(Node('trigger', tp, [
        {'type': 'triggerDerr', 'fireRate': 0.15, 'OKA': 'Body/trigger#AnimController',
         'Grenade_Launch': 'sounds/shots/shot_6mm', 'Locked': sound('dry_click'), 'LockedRelease': sound('trigger_release')},
        {'type': 'AnimController', 'controller': '#trigger'}, source(), volume([0.05, -0.45], [0.7, 1.1])]))
    trig.add(Node('Okidac', tp, [sprite(A('trigger'), tp, O['trigger']), {'type': 'AnimController', 'controller': '#okidac'}]))
    smoke_ev = [{'time': 0, 'handler': 'SmokeEndAnim'}]
    ctls['trigger'] = states('Okidac_idle', [
        ('Okidac_idle', turn(0, 0, 0.01)), ('Okidac_back', turn(0, -10, 0.05, smoke_ev)),
        ('Okidac_back2', turn(0, -10, 0.06, smoke_ev)), ('Okidac_fwd', turn(-10, 0, 0.08))])
    ctls['okidac'] = states('Okidac_orozBack', [
        ('Okidac_orozHalf', {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.08, [0, -0.05, 0]]])]}),
        ('Okidac_orozFull', {'tracks': [track('', 'position', [[0, [0, -0.05, 0]], [0.06, [0, -0.1, 0]]])]}),
        ('Okidac_orozBack', {'tracks': [track('', 'position', [[0, [0, -0.1, 0]], [0.1, [0, 0, 0]]])]})])

    body.add(Node('frame', CENTRE, [sprite(A('frame'), CENTRE, O['frame'])]))
    body.add(Node('grip', CENTRE, [sprite(A('grip'), CENTRE, O['grip'])]))

    # Barrels: tip up 45 degrees about the hinge screw. Barrel 1 is the upper one.
    piv = (556, 272)
    OPEN = 30
    cev = body.add(Node('Cev', piv, [
        {'type': 'barrelDerr', 'barOpen': 'sounds/mech/break_open', 'barClosed': 'sounds/mech/break_close', 'Locked': sound('dry_click'),
         'helpExtract': [-0.25, 0.35], 'GO_To_Transform': 'Body/HintAnchor'},
        {'type': 'AnimController', 'controller': '#cev'}, source(), volume([2.6, -0.85], [5.4, 2.0])]))
    cev.add(Node('barrels', piv, [sprite(A('barrel'), piv, O['barrel'])]))
    ctls['cev'] = states('idle', [('idle', turn(0, 0, 0.01)), ('BarrelOpen', turn(0, OPEN, 0.18)),
                                  ('BarrelClosed', turn(OPEN, 0, 0.14))])
    breech = [(540, 311), (540, 409)]
    for i, (tag, gp) in enumerate((('cev', 'gPart'), ('cev2', 'gPart2'))):
        b = breech[i]
        cev.add(Node('chamber%d' % (i + 1), (b[0] + 20, b[1]), [volume([0, 0], [0.5, 0.5], tag=tag, pickable=False)]))
        cev.add(Node(gp, b, [sprite(A('rim'), (7, 23), O['rim'], (18, 46), enabled=False)]))
    ext_at = (536, 360)
    ext = cev.add(Node('extractor', ext_at, [
        sprite(A('extractor'), (13, 36), O['extractor'], (26, 72)),
        {'type': 'extractorDerr', 'On': 'sounds/mech/extractor', 'Off': sound('dry_click'), 'metak': sound('cartridge_drop'),
         'caura': sound('case_drop')},
        {'type': 'ClipPlayer', 'clips': ['#extract']}, source(), volume([0, 0], [0.45, 0.9])]))
    ext.z = -0.06
    e0 = units(ext_at, piv) + [ext.z]
    clips['extract'] = {'length': 0.35, 'tracks': [track('', 'position', [[0, r3(e0)], [0.12, r3([e0[0] - 0.16, e0[1], e0[2]])], [0.35, r3(e0)]])]}

    # Hammer: half cock 18 degrees, full cock 40.
    hp = (400, 336)
    body.add(Node('Oroz', hp, [sprite(A('hammer'), hp, O['hammer']), {'type': 'orozDerr', 'cock': sound('hammer_cock')},
                               {'type': 'AnimController', 'controller': '#oroz'}, source(), volume([-0.35, 0.6], [0.9, 0.9])]))
    ctls['oroz'] = states('orozIdle', [('orozIdle', turn(0, 0, 0.01)), ('orozBackHalf', turn(0, 18, 0.09)),
                                       ('orozBackFull', turn(18, 40, 0.08)), ('orozFwdSlow', turn(40, 0, 0.22)),
                                       ('orozFwd', turn(40, 0, 0.03))])

    # Latch lever: lock straight, open turned 90 degrees clockwise, fire 35 degrees the other way.
    lp = (470, 330)
    LOCK, OPENL, FIRE = 0, -90, 35
    body.add(Node('Otvarac', lp, [sprite(A('latch'), lp, O['latch']), {'type': 'lockDerr', 'on': 'sounds/mech/latch', 'off': sound('latch_stop')},
                                  {'type': 'ClipPlayer', 'clips': ['#lock_open', '#open_fire', '#fire_lock', '#lock_fire', '#open_lock']},
                                  source(), volume([0.2, -0.2], [0.7, 0.7])]))
    for n, a0, a1 in (('lock_open', LOCK, OPENL), ('open_fire', OPENL, FIRE), ('fire_lock', FIRE, LOCK),
                      ('lock_fire', LOCK, FIRE), ('open_lock', OPENL, LOCK)):
        clips[n] = turn(a0, a1, 0.12)

    # Muzzle effects and smoke, beside the trigger.
    M = 1080
    for n, y in (('eff_pucaj', 311), ('eff_pucaj2', 409)):
        e = body.add(Node(n, (M + 4, y), [particles(A('spark'), max_particles=40, duration=0.05, burst=26,
                                                     start_lifetime=[0.05, 0.16], start_speed=[3, 10], start_size=[0.08, 0.28],
                                                     start_color=[1, 0.95, 0.7, 1], end_color=[1, 0.4, 0.08, 0], direction=[1, 0.02],
                                                     spread_degrees=30, shape_radius=0.04, order=40)]))
        e.z = -0.2
        e.add(Node('Core', (M + 4, y), [flash.core(1.8, 41)]))
    sm = body.add(Node('Smoke', (M + 20, 360), [particles(A('smoke'), **PUFF, max_particles=60, duration=0.1, burst=0,
                                                          start_lifetime=[0.8, 1.6], start_speed=[0.4, 1.6], start_size=[0.2, 0.7],
                                                          start_color=[0.85, 0.85, 0.85, 0.55], end_color=[0.7, 0.7, 0.7, 0],
                                                          direction=[1, 0.35], spread_degrees=35, shape_radius=0.2, order=39)]))
    sm.z = -0.2
    body.add(Node('HintAnchor', rot(ext_at, piv, OPEN), []))

    # What the extractor throws out, and the draggable cartridge "Metak1". Seated positions are
    # those of the open barrels.
    cart, case = ((120, 92), (60.2, 46.0)), ((98, 92), (49.0, 46.0))
    axis = (math.cos(math.radians(OPEN)), -math.sin(math.radians(OPEN)))
    mouth = [rot((b[0] + 4, b[1]), piv, OPEN) for b in breech]
    seat = [(m[0] + 62 * axis[0], m[1] + 62 * axis[1]) for m in mouth]
    before = [(m[0] - 70 * axis[0], m[1] - 70 * axis[1]) for m in mouth]
    rest = (790, 690)
    m1 = root.add(Node('Metak1', rest, [sprite(A('cartridge'), cart[1], 30, cart[0]),
                                         {'type': 'ClipPlayer', 'clips': ['#GranSpawn', '#GranUlazi1', '#GranUlazi', '#GranUlazi3', '#GranUlazi2', '#GranIzlazi']},
                                         {'type': 'DragDerr', 'distance': 20, 'grenadeIn': sound('cartridge_in'), 'PatronOff': sound('refuse')},
                                         volume([0, 0], [0.8, 0.4], moving=True), source()]))
    m1.z = -0.5
    clips['GranSpawn'] = move(m1, CENTRE, [(0, rest, 0)], [shown([(0, True)])])
    for name, k, ev in (('GranUlazi1', 0, 'ShowgParts'), ('GranUlazi', 1, 'ShowgParts2')):
        c = move(m1, CENTRE, [(0, before[k], OPEN), (0.1, seat[k], OPEN)], [shown([(0, True), (0.11, False)])], length=0.12)
        c['events'] = [{'time': 0.1, 'handler': ev}]
        clips[name] = c
    for name, k, ev in (('GranUlazi3', 0, 'ShowgParts'), ('GranUlazi2', 1, 'ShowgParts2')):
        c = move(m1, CENTRE, [(0, rest, 0), (0.35, before[k], OPEN), (0.6, seat[k], OPEN)], [shown([(0, True), (0.61, False)])], length=0.62)
        c['events'] = [{'time': 0.6, 'handler': ev}]
        clips[name] = c
    clips['GranIzlazi'] = move(m1, CENTRE, out_keys(seat[0], axis, 0, OPEN), [shown([(0, True), (0.82, False)])], length=0.85)
    m2 = root.add(Node('Metak2', seat[1], [sprite(A('cartridge'), cart[1], 30, cart[0], enabled=False),
                                            {'type': 'ClipPlayer', 'clips': ['#GranIzlazi2']}]))
    m2.z = -0.45
    clips['GranIzlazi2'] = move(m2, CENTRE, out_keys(seat[1], axis, 1, OPEN), [shown([(0, True), (0.82, False)])], length=0.85)
    for k, n in enumerate(('Caura1', 'Caura2')):
        s_at = (seat[k][0] - 11 * axis[0], seat[k][1] - 11 * axis[1])
        cn = root.add(Node(n, s_at, [sprite(A('casing'), case[1], 30, case[0], enabled=False),
                                     {'type': 'ClipPlayer', 'clips': ['#caura%dout' % (k + 1)]}]))
        cn.z = -0.45
        clips['caura%dout' % (k + 1)] = move(cn, CENTRE, out_keys(s_at, axis, k, OPEN), [shown([(0, True), (0.82, False)])], length=0.85)

    # The recoil of the whole weapon, played on the scene's "MasterParent".
    clips['DerringerRec'] = {'length': 0.3, 'tracks': [track('', 'rotation', [[0, [0, 0, 0]], [0.035, [0, 0, 11]], [0.3, [0, 0, 0]]])]}

    root.comps.append({'type': '_toolScript', 'scrFIRE': 'Body/trigger', 'scrRELOAD': 'Body/Cev', 'scrLOCK': 'Body/Otvarac',
                       'scrCLIP': None, 'scrAttGrenade': 'Metak1', 'scrSilencer': None, 'scrGunStock': None,
                       'scrFrontHandle': None, 'scrRammingRod': 'Body/Cev/extractor'})
    return doc_of(root, clips, ctls)


# ---------------------------------------------------------------- the flare pistol (row 2)

def flare():
    A = lambda n: 'weapons/row02_lumen/' + n
    clips, ctls = {}, {}
    root = Node('rig_row02_lumen', CENTRE, [])
    root.scale = [1.3, 1.3, 1]
    # The flare pistol writes its counter itself ("0/1", "1/1").
    gui(root, 1, counter=False)

    body_at = (380, 560)
    body = root.add(Node('Body', body_at, [{'type': 'shakeRotate'}]))
    O = dict(ring=0, trigger=1, frame=3, barrel=6, head=7, latch=9, hammer=11)

    tp = (498, 388)
    body.add(Node('trigger', tp, [
        sprite(A('trigger'), tp, O['trigger']),
        {'type': 'triggerS', 'fireRate': 0.15, 'OKA': 'Body/trigger#AnimController',
         'Grenade_Launch': 'sounds/shots/shot_flare', 'Locked': sound('flare_dry_click'), 'LockedRelease': sound('trigger_release')},
        {'type': 'AnimController', 'controller': '#trigger'}, source(), volume([0.15, -0.45], [0.6, 1.1])]))
    ctls['trigger'] = states('Okidac_idle', [('Okidac_idle', turn(0, 0, 0.01)),
                                             ('Okidac_back', turn(0, -14, 0.06, [{'time': 0.02, 'handler': 'SmokeEndAnim'}])),
                                             ('Okidac_fwd', turn(-14, 0, 0.09))])
    body.add(Node('frame', CENTRE, [sprite(A('frame'), CENTRE, O['frame'])]))

    # Barrel: breaks open muzzle down, 40 degrees clockwise about the hinge pin.
    piv = (592, 378)
    OPEN = -40
    cev = body.add(Node('Cev', piv, [
        {'type': 'barrelS', 'barOpen': sound('flare_barrel_open'), 'barClosed': sound('flare_barrel_close'),
         'Grenade_Fall': sound('flare_case_drop'), 'grenadeOut': sound('flare_case_out'), 'Locked': sound('flare_dry_click')},
        {'type': 'AnimController', 'controller': '#cev'}, volume([2.4, 0.9], [5.0, 1.5])]))
    cev.add(Node('barrel', piv, [sprite(A('barrel'), piv, O['barrel'])]))
    ctls['cev'] = states('idle', [('idle', turn(0, 0, 0.01)), ('BarrelOpen', turn(0, OPEN, 0.2)), ('BarrelClosed', turn(OPEN, 0, 0.15))])
    cev.add(Node('chamber', (540, 290), [volume([0, 0], [1.2, 1.3], tag='cev', pickable=False)]))
    g = cev.add(Node('gPart', (478, 290), [sprite(A('flare_head'), (4, 65), O['head'], (36, 130), enabled=False)]))
    g.z = -0.05

    # Latch: slides toward the grip to free the barrel.
    lp = (430, 198)
    body.add(Node('Otvarac', lp, [sprite(A('latch'), lp, O['latch']), {'type': 'AnimController', 'controller': '#otv'}, source()]))
    lb = units(lp, body_at)
    shut, free = r3(lb + [0]), r3([lb[0] - 0.16, lb[1], 0])
    ctls['otv'] = {'default': 'otvIdle', 'states': [
        {'name': 'otvIdle', 'clip': {'tracks': [track('', 'position', [[0, shut]])]}},
        {'name': 'otvOtv', 'clip': {'length': 0.06, 'tracks': [track('', 'position', [[0, shut], [0.06, free]])]}},
        {'name': 'otvZatv', 'clip': {'length': 0.08, 'tracks': [track('', 'position', [[0, free], [0.08, shut]])]}}]}

    hp = (330, 296)
    oroz = {'type': 'orozS', 'Signalni': True, 'cock': sound('flare_hammer_cock')}
    body.add(Node('Oroz', hp, [sprite(A('hammer'), hp, O['hammer']), oroz, {'type': 'AnimController', 'controller': '#oroz'},
                               source(), volume([-0.2, 0.6], [0.8, 1.0])]))
    ctls['oroz'] = states('orozIdle', [('orozIdle', turn(0, 0, 0.01)), ('orozBack', turn(0, 40, 0.1)),
                                       ('orozFwd', turn(40, 0, 0.03)), ('orozFwdSlow', turn(40, 0, 0.25))])

    # Lanyard ring, swinging on its swivel.
    rp = (300, 694)
    ring = body.add(Node('Ring', rp, [{'type': 'swingRing'}]))
    ring.add(Node('ring', rp, [sprite(A('ring'), (30, 6), O['ring'], (64, 66))]))

    # The shot: a flash at the muzzle, and the flare leaving it as a burning star that climbs
    # away with a few sparks shed behind it (the layers start together); smoke follows.
    muzzle = (1076, 290)
    e = body.add(Node('eff_pucaj', muzzle, [particles(A('spark'), max_particles=40, duration=0.05, burst=26,
                                                       start_lifetime=[0.05, 0.14], start_speed=[1.5, 6], start_size=[0.3, 1.0],
                                                       start_color=[1, 0.95, 0.8, 1], end_color=[1, 0.3, 0.05, 0], direction=[1, 0.05],
                                                       spread_degrees=40, shape_radius=0.06, order=41)]))
    e.z = -0.2
    e.add(Node('Flare', muzzle, [particles(A('star'), max_particles=2, duration=0.05, burst=1, start_lifetime=[1.6, 1.6],
                                           start_speed=[5, 5], start_size=[0.9, 0.9], start_color=[1, 0.97, 0.9, 1],
                                           end_color=[1, 0.2, 0.08, 0.7], direction=[1, 0.12], spread_degrees=1, gravity=[0, -0.6],
                                           order=40)]))
    e.add(Node('FlareSparks', muzzle, [particles(A('star'), max_particles=30, duration=0.05, burst=14, start_lifetime=[0.3, 0.9],
                                                 start_speed=[2, 4.6], start_size=[0.12, 0.3], start_color=[1, 0.9, 0.7, 1],
                                                 end_color=[1, 0.15, 0.05, 0], direction=[1, 0.1], spread_degrees=6,
                                                 gravity=[0, -2.5], order=39)]))
    sm = body.add(Node('Smoke', (muzzle[0] + 30, muzzle[1]), [particles(A('smoke'), **PUFF, max_particles=80, duration=0.1, burst=0,
                                                                       start_lifetime=[1.2, 2.4], start_speed=[0.6, 2.4], start_size=[0.3, 1.1],
                                                                       start_color=[0.92, 0.88, 0.86, 0.6], end_color=[0.75, 0.72, 0.7, 0],
                                                                       direction=[1, 0.25], spread_degrees=30, shape_radius=0.25, order=39)]))
    sm.z = -0.2

    # The flare cartridge "Granata": dragged into the open chamber; stays there until fired;
    # its spent case is thrown out at the next opening.
    shell = ((290, 130), (145, 65))
    axis = (math.cos(math.radians(OPEN)), -math.sin(math.radians(OPEN)))
    seat = rot((623, 290), piv, OPEN)
    before = (seat[0] - 230 * axis[0], seat[1] - 230 * axis[1])
    rest = (700, 748)
    drag = {'type': 'DragObject', 'FlarePistol': True, 'distance': 20, 'grenadeIn': sound('flare_in'),
            'PatronOff': sound('refuse')}
    gr = root.add(Node('Granata', rest, [sprite(A('flare_shell'), shell[1], 30, shell[0]),
                                          {'type': 'ClipPlayer', 'clips': ['#GranSpawn', '#GranUlazi', '#GranUlazi2', '#GranIzlazi']},
                                          drag, volume([0, 0], [1.0, 0.9], moving=True), source()]))
    gr.z = -0.5
    clips['GranSpawn'] = move(gr, CENTRE, [(0, rest, 0)], [shown([(0, True)])])
    # The cartridge seats 0.33 s after the insertion begins, when the flare shows in the chamber
    # ("gPart"); the insertion itself starts that, so these clips carry no event for it.
    clips['GranUlazi'] = move(gr, CENTRE, [(0, before, OPEN), (0.14, seat, OPEN)], [shown([(0, True), (0.36, False)])], length=0.4)
    clips['GranUlazi2'] = move(gr, CENTRE, [(0, rest, 0), (0.2, before, OPEN), (0.33, seat, OPEN)],
                               [shown([(0, True), (0.36, False)])], length=0.4)
    back = (seat[0] - 300 * axis[0], seat[1] - 300 * axis[1])
    clips['GranIzlazi'] = move(gr, CENTRE, [(0, seat, OPEN), (0.2, back, OPEN - 25), (0.9, (back[0] - 240, 1000), OPEN - 300)],
                               [shown([(0, True), (0.88, False)])], length=0.9)

    clips['FlareP_Recoil'] = {'length': 0.5, 'tracks': [track('', 'rotation', [[0, [0, 0, 0]], [0.06, [0, 0, 16]], [0.5, [0, 0, 0]]])]}

    root.comps.append({'type': '_toolScript', 'scrFIRE': 'Body/trigger', 'scrRELOAD': 'Body/Cev', 'scrLOCK': 'Body/Oroz',
                       'scrCLIP': None, 'scrAttGrenade': 'Granata', 'scrSilencer': None, 'scrGunStock': None,
                       'scrFrontHandle': None, 'scrRammingRod': None})
    return doc_of(root, clips, ctls)


for name, doc in (('row11.json', pocket()), ('row02.json', flare())):
    with open(os.path.join(OUT, name), 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
print('ok')
