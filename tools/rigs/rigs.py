# Writes the three revolver rig templates (rows 8, 9 and 12).
import json, math, os
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
ART = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets/art/weapons'))
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets/prefabs/rigs'))
W, H = 1200.0, 800.0

def r3(v): return [round(x, 4) for x in v]

class Node:
    def __init__(self, name, at=None, comps=None, active=True):
        self.name, self.at, self.comps, self.children, self.active = name, at, comps or [], [], active
        self.z = 0.0; self.rot = None; self.scale = None; self.tag = None
    def add(self, n): self.children.append(n); return n
    def to_json(self, parent_at):
        at = self.at if self.at is not None else parent_at
        d = {'name': self.name}
        if self.tag: d['tag'] = self.tag
        if not self.active: d['active'] = False
        d['position'] = r3([(at[0] - parent_at[0]) / 100.0, -(at[1] - parent_at[1]) / 100.0, self.z])
        if self.rot: d['rotation'] = r3(self.rot)
        if self.scale: d['scale'] = r3(self.scale)
        d['components'] = self.comps
        d['children'] = [c.to_json(at) for c in self.children]
        return d

def sprite(path, pivot_px=None, order=0, canvas=(W, H), enabled=True, color=None, size=None):
    c = {'type': 'SpriteRenderer', 'sprite': path, 'order': order}
    if pivot_px is not None:
        c['pivot'] = r3([pivot_px[0] / canvas[0], 1 - pivot_px[1] / canvas[1]])
    if not enabled: c['enabled'] = False
    if color: c['color'] = color
    if size: c['size'] = size
    return c

def volume(center, size, tag=None, moving=False):
    c = {'type': 'TouchVolume', 'center': r3(center), 'size': r3(size)}
    if tag: c['tag'] = tag
    if moving: c['moving'] = True
    return c

def audio(name, snd, volume=1.0):
    return Node(name, None, [{'type': 'AudioSource', 'clip': 'sounds/rev/' + snd, 'volume': volume}])

def track(path, prop, keys, step=False):
    t = {'path': path, 'property': prop, 'keys': keys}
    if step: t['interpolation'] = 'step'
    return t

def rot_clip(path, a0, a1, t, extra=None, length=None):
    c = {'tracks': [track(path, 'rotation', [[0, [0, 0, a0]], [t, [0, 0, a1]]])]}
    if extra: c['tracks'] += extra
    if length: c['length'] = length
    return c

def build(row):
    dir_ = os.path.join(ART, row['dir'])
    parts = {os.path.splitext(p['file'])[0]: p for p in json.load(open(os.path.join(dir_, 'parts.json')))['parts']}
    items = {os.path.splitext(p['file'])[0]: p for p in json.load(open(os.path.join(dir_, 'parts.json')))['items']}
    A = lambda n: 'weapons/%s/%s' % (row['dir'], n)
    piv = lambda n: tuple(parts[n]['pivot'])
    single = row['single']
    clips, ctls = {}, {}
    centre = (W / 2, H / 2)
    cyl = piv('cylinder')

    root = Node(row['root'], centre, [])
    # The counter first: its per-frame text comes before the controller's, which wins.
    gui = root.add(Node('gui_bullets', (centre[0] + 480, centre[1] - 460), [{'type': 'bulletsNo', 'brojMetkova': 6}]))
    gui.z = COUNTER_Z
    gui.add(Node('txt_bullets_num', None, [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/6', 'char_size': 0.7, 'bold': True, 'color': [0.95, 0.9, 0.75, 1]}]))

    pose = root.add(Node('GunPose', cyl, [{'type': 'AnimController', 'controller': '#gunpose'}]))
    ctls['gunpose'] = {'default': 'gunidle', 'states': [
        {'name': 'gunidle', 'clip': {'tracks': [track('', 'rotation', [[0, [0, 0, 0]]])]}},
        {'name': 'gunanime', 'clip': {'tracks': [track('', 'rotation', [[0, [0, 0, 0]], [0.2, [0, 0, row['tilt']]]])]}},
        {'name': 'gunanime stop', 'clip': {'tracks': [track('', 'rotation', [[0, [0, 0, row['tilt']]], [0.25, [0, 0, 0]]])]}}]}
    gun = pose.add(Node('gun', cyl, [{'type': 'ClipPlayer', 'clips': ['#gunshake']}]))
    muzzle = row['muzzle']
    clips['gunshake'] = {'length': 0.3, 'tracks': [
        track('', 'rotation', [[0, [0, 0, 0]], [0.04, [0, 0, 9]], [0.3, [0, 0, 0]]]),
        track('', 'position', [[0, [0, 0, 0]], [0.04, [-0.12, 0.02, 0]], [0.3, [0, 0, 0]]])],
        'events': [{'time': 0, 'handler': 'StartFlash'}]}
    gun.comps += [{'type': 'gunflash', 'flash1': 'GunPose/gun/flash1', 'flash2': 'GunPose/gun/flash2', 'animeSmoke': 'GunPose/gun/smoke'},
                  {'type': 'gunshake', 'SplitGO': 'GunPose/gun/SplitGO', 'SplitGO2': 'GunPose/gun/chamber/barel3d/SplitGO2'}]
    order = {}
    for i, p in enumerate(row['stack']): order[p] = i * 2
    for p in ('frame', 'barrel', 'grip'):
        gun.add(Node(p, centre, [sprite(A(p), None, order[p])]))

    # Trigger: the part takes touches; its drawn blade "okidac" turns.
    tp = piv('trigger')
    trig = gun.add(Node('trigger', tp, [
        {'type': 'trigerscript', 'fireRate': row['fireRate'], 'triggerObj': 'GunPose/gun/trigger/okidac', 'Colt': row['colt'], 'SingleShot': single,
         'TrigerAudioCock': 'GunPose/gun/trigger/TrigerAudioCock', 'TrigerAudioDryShot': 'GunPose/gun/trigger/TrigerAudioDryShot',
         'TrigerAudioRelease': 'GunPose/gun/trigger/TrigerAudioRelease'},
        volume([0.05, -0.45], [0.9, 1.1])]))
    trig.add(Node('okidac', tp, [sprite(A('trigger'), tp, order['trigger']), {'type': 'AnimController', 'controller': '#trigger'}]))
    trig.add(audio('TrigerAudioCock', 'trigger_pull'))
    trig.add(audio('TrigerAudioDryShot', 'trigger_pull'))
    trig.add(audio('TrigerAudioRelease', 'spin_click'))
    ta = row['trigger_angle']
    def tstate(name, a0, a1, t=0.06):
        return {'name': name, 'clip': rot_clip('', a0, a1, t)}
    ctls['trigger'] = {'default': 'triggeriddle', 'states': [
        tstate('triggeriddle', ta * 0.3, 0, 0.08), tstate('triggerDoPola', 0, ta * 0.35), tstate('triggerDoKraja', ta * 0.35, ta, 0.04),
        tstate('triggeranim', 0, ta, 0.07), tstate('triggerback', ta * 0.35, 0), tstate('triggerOdPola', ta * 0.35, 0),
        tstate('triggerdecock', 0, ta, 0.05), tstate('triggerMalo', 0, ta * 0.25, 0.04), tstate('triggerMaloBack', ta * 0.25, 0, 0.05)]}
    mz = gun.add(Node('eff_pucaj', muzzle, [{'type': 'ParticleSystem', 'max_particles': 60, 'duration': 0.05, 'looping': False, 'emission_rate': 0,
        'burst': 40, 'start_lifetime': [0.08, 0.25], 'start_speed': [3, 12], 'start_size': [0.15, 0.45], 'start_color': [1, 0.93, 0.6, 1],
        'end_color': [1, 0.35, 0.05, 0], 'direction': [1, 0.05], 'spread_degrees': 38, 'shape_radius': 0.05, 'world_space': False,
        'sprite': A('spark'), 'order': 40}]))
    mz.z = -0.2
    fl = {'x': muzzle[0] - 10, 'y': muzzle[1] - 60}
    for n, s, k in (('flash1', 'muzzle_flash', 1.8), ('flash2', 'muzzle_flash_small', 1.3)):
        f = gun.add(Node(n, (muzzle[0], muzzle[1]), [sprite(A(s), (0, 60), 38, (200, 120), enabled=False)]))
        f.z = -0.15
        f.scale = [k, k, 1]
    # The shot's smoke: a soft puff that swells, drifts up and forward and fades.
    sm = gun.add(Node('smoke', (muzzle[0] + 20, muzzle[1]), [sprite('fx/smoke_puff', (64, 64), 37, (128, 128), color=[0.8, 0.8, 0.8, 0]),
        {'type': 'AnimController', 'controller': '#smoke'}]))
    ctls['smoke'] = {'default': 'smokeidle', 'states': [
        {'name': 'smokeidle', 'clip': {'tracks': [track('', 'color', [[0, [0.8, 0.8, 0.8, 0]]])]}},
        {'name': 'smokestart', 'clip': {'tracks': [track('', 'color', [[0, [0.9, 0.9, 0.88, 0.3]], [0.15, [0.88, 0.88, 0.86, 0.6]], [1.0, [0.8, 0.8, 0.8, 0]]]),
                                                   track('', 'scale', [[0, [0.3, 0.25, 1]], [1.0, [1.6, 1.0, 1]]]),
                                                   track('', 'position', [[0, [0, 0, 0]], [1.0, [0.6, 0.5, 0]]])]}}]}
    sm.z = -0.15

    # Hammer.
    hp = piv('hammer')
    ha, hh = row['hammer_angle'], row['hammer_half']
    ham = gun.add(Node('Oroz', hp, [sprite(A('hammer'), hp, order['hammer']), {'type': 'AnimController', 'controller': '#oroz'},
        {'type': 'backtriger', 'BTrigerAudio': 'GunPose/gun/Oroz/BTrigerAudio', 'BTrigerAudioRel': 'GunPose/gun/Oroz/BTrigerAudioRel',
         'Colt': row['colt'], 'singleShot': single}, volume(row['hammer_vol'][0], row['hammer_vol'][1])]))
    ham.add(audio('BTrigerAudio', 'half_cock' if single else 'cock'))
    ham.add(audio('BTrigerAudioRel', 'cock' if single else 'hammer_release'))
    def hstate(name, a0, a1, t):
        return {'name': name, 'clip': rot_clip('', a0, a1, t)}
    ctls['oroz'] = {'default': 'orozIdle', 'states': [
        hstate('orozIdle', 0, 0, 0.01), hstate('orozHalfCock', 0, hh, 0.1), hstate('orozCock', hh if single else 0, ha, 0.1 if single else 0.07),
        hstate('orozDecock', ha, 0, 0.12), hstate('orozDecockF', ha, 0, 0.035), hstate('orozHalfCockMalo', hh, hh + 3, 0.04),
        hstate('orozHalfCockMaloBack', hh + 3, hh, 0.05)]}
    # Cocked indicator and its pin.
    ind = row['indicator']
    gun.add(Node('Indicator', ind, [sprite(A('cock_indicator'), (12, 12), 30, (24, 24), enabled=False)]))
    pinbase = gun.add(Node('CockIndBase', (ind[0] + 26, ind[1] + 4), []))
    pinbase.add(Node('CockInd', None, [sprite(A('cock_pin'), (8, 15), order['hammer'] - 1, (16, 30))]))

    # Cylinder assembly: "chamber" carries the swing (or, on the single action, nothing but the
    # close state), "barel3d" the turning cylinder.
    if single:
        chamber = gun.add(Node('chamber', cyl, [{'type': 'AnimController', 'controller': '#chamber'}]))
        ctls['chamber'] = {'default': 'chamberidle', 'states': [{'name': n, 'clip': {'tracks': [track('', 'position', [[0, [0, 0, 0]]])]}}
                                                                 for n in ('chamberidle', 'chamberstart', 'chamberBack', 'chamberstop')]}
        cyl_parent = chamber
    else:
        cp = piv('crane')
        chamber = gun.add(Node('chamber', cp, [{'type': 'AnimController', 'controller': '#chamber'}]))
        chamber.add(Node('crane', cp, [sprite(A('crane'), cp, order['crane'])]))
        out = [0, [-0.05, -1.25, -0.6]]
        opened = [[0, [0, 0, 0]], [0.22, out[1]]]
        closed = [[0, out[1]], [0.18, [0, 0, 0]]]
        sc_o = [[0, [1, 1, 1]], [0.22, [1.05, 1.05, 1]]]
        sc_c = [[0, [1.05, 1.05, 1]], [0.18, [1, 1, 1]]]
        ctls['chamber'] = {'default': 'chamberidle', 'states': [
            {'name': 'chamberidle', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, 0]]])]}},
            {'name': 'chamberstart', 'clip': {'tracks': [track('', 'position', opened), track('', 'scale', sc_o)]}},
            {'name': 'chamberBack', 'clip': {'tracks': [track('', 'position', closed), track('', 'scale', sc_c)]}},
            {'name': 'chamberstop', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, 0]]]), track('', 'scale', [[0, [1, 1, 1]]])]}}]}
        if row['latch'] == 'lockRotate':
            # Closing from the first frame must leave a closed cylinder where it is.
            ctls['chamber']['states'][3]['clip'] = {'tracks': [track('', 'position', closed), track('', 'scale', sc_c)]}
        cyl_parent = chamber
    b3 = cyl_parent.add(Node('barel3d', cyl, [
        {'type': 'chamber3d', 'singleShot': single, 'rotor': 'GunPose/gun/chamber/barel3d/rotor',
         'BurenceZat': 'GunPose/gun/chamber/barel3d/BurenceZat', 'Spin1': 'GunPose/gun/chamber/barel3d/Spin1',
         'Spin2': 'GunPose/gun/chamber/barel3d/Spin2', 'Off': 'GunPose/gun/chamber/barel3d/Off'},
        volume([0, 0], [1.7, 1.65], tag='cev')]))
    b3.add(Node('body', centre, [sprite(A('cylinder_body'), None, order['cylinder'])]))
    if not single:
        # Under the frame: out of sight in the closed frame, in front of it once swung out.
        b3.add(Node('CaseRims', centre, [sprite(A('case_rims'), None, order['frame'] - 1, enabled=False)]))
    rotor = b3.add(Node('rotor', cyl, []))
    fx0, fx1, rad = row['flute']
    for i in range(6):
        phi = math.radians(30 + 60 * i)
        f = rotor.add(Node('flute%d' % (i + 1), ((fx0 + fx1) / 2, cyl[1] - 0.96 * rad * math.cos(phi)), [sprite(A('flute'), None, order['cylinder'] + 1)]))
        f.z = round(-0.96 * rad * math.sin(phi) / 100.0, 4)
        f.rot = [90 - math.degrees(phi), 0, 0]
    b3.add(Node('SplitGO2', cyl, []))
    for n, s in (('BurenceZat', 'cyl_close'), ('Spin1', 'spin'), ('Spin2', 'spin_click'), ('Off', 'refuse')):
        b3.add(audio(n, s))
    gun.add(Node('SplitGO', (muzzle[0] - 250, muzzle[1] - 40), []))

    # Ejector rod and what it throws out.
    ep = piv('ejector_rod')
    ej_comps = [{'type': 'gunempty', 'SingleShot': single, 'Serpa': row['serpa'], 'gunobj': 'GunPose',
                 'EjectingRodClip': 'sounds/rev/ejector', 'Puni': 'sounds/rev/PunMetak',
                 'Prazni': None, 'NijeSpusten': None}, {'type': 'AnimController', 'controller': '#eject'}, {'type': 'AudioSource'}]
    if single:
        ej = chamber.add(Node('ejector', ep, ej_comps + [volume([0.45, 0], [1.6, 0.4])]))
        igla = ej.add(Node('IglaBurence', ep, [sprite(A('ejector_rod'), ep, order['ejector_rod']), {'type': 'ClipPlayer', 'clips': ['#extractShell']}]))
        clips['extractShell'] = {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.18, [-1.45, 0, 0]], [0.45, [0, 0, 0]]])]}
        gate = piv('gate')
        casings = [(gate[0] + 10, gate[1] - 20)]
    else:
        ej = chamber.add(Node('ejector', ep, ej_comps + [volume([1.35, -0.05], [2.6, 0.4])]))
        ej.add(Node('rod', ep, [sprite(A('ejector_rod'), ep, order['ejector_rod'])]))
        casings = [(cyl[0] - 30, cyl[1] - 45), (cyl[0] - 30, cyl[1]), (cyl[0] - 30, cyl[1] + 45)]
    ej.comps[0]['emptyobj'] = 'GunPose/gun/chamber/ejector'
    ej.comps[0]['Prazni'] = 'GunPose/gun/chamber/ejector/Prazni'
    ej.comps[0]['NijeSpusten'] = 'GunPose/gun/chamber/ejector/NijeSpusten'
    ej.add(audio('Prazni', 'PrazanMetak'))
    ej.add(audio('NijeSpusten', 'refuse'))
    cas = items['casing']
    eject_tracks, stop_tracks = [], []
    for i, c in enumerate(casings):
        n = 'caura%d' % (i + 1)
        cn = ej.add(Node(n, c, [sprite(A('casing'), tuple(cas['pivot']), 36, tuple(cas['canvas']))], active=True))
        cn.z = -0.3
        eject_tracks += [track(n, 'visible', [[0, False], [0.08 + 0.05 * i, True], [0.9, False]]),
                         track(n, 'position', [[0, [0, 0, 0]], [0.12 + 0.05 * i, [-0.3, 0, 0]], [0.5, [-1.2 - 0.3 * i, -1.2, 0]], [0.9, [-1.6 - 0.3 * i, -4.5, 0]]]),
                         track(n, 'rotation', [[0, [0, 0, 0]], [0.9, [0, 0, 300 + 70 * i]]])]
        stop_tracks += [track(n, 'visible', [[0, False]]), track(n, 'position', [[0, [0, 0, 0]]])]
    if not single:
        eject_tracks.append(track('rod', 'position', [[0, [0, 0, 0]], [0.12, [-0.6, 0, 0]], [0.6, [-0.6, 0, 0]], [0.75, [0, 0, 0]]]))
        stop_tracks.append(track('rod', 'position', [[0, [0, 0, 0]]]))
    ctls['eject'] = {'default': 'emptystop', 'states': [
        {'name': 'emptystop', 'clip': {'tracks': stop_tracks}},
        {'name': 'emptyanim', 'clip': {'length': 0.9, 'tracks': eject_tracks}}]}

    # Latch, or the loading gate of the single action.
    if single:
        gp = piv('gate')
        latch = gun.add(Node('otvarac', gp, [sprite(A('gate'), gp, order['gate']), {'type': 'AnimController', 'controller': '#lock'}]))
        ctls['lock'] = {'default': 'locksingleBack', 'states': [
            {'name': 'locksingle', 'clip': rot_clip('', 0, -88, 0.15)}, {'name': 'locksingleBack', 'clip': rot_clip('', -88, 0, 0.12)}]}
        lvol = volume([-0.05, 0.3], [0.45, 0.7])
    else:
        lp = piv('cylinder_latch')
        latch = gun.add(Node('otvarac', lp, [sprite(A('cylinder_latch'), lp, order['cylinder_latch']), {'type': 'AnimController', 'controller': '#lock'}]))
        slide_out = lambda: {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.08, [-0.14, 0, 0]]])]}
        slide_in = lambda: {'tracks': [track('', 'position', [[0, [-0.14, 0, 0]], [0.08, [0, 0, 0]]])]}
        if row['latch'] == 'lockColt':
            ctls['lock'] = {'default': 'lockcoltidle', 'states': [{'name': 'lockcolt', 'clip': slide_out()}, {'name': 'lockcoltidle', 'clip': slide_in()}]}
        else:
            ctls['lock'] = {'default': 'lockrotatestop', 'states': [{'name': 'lockrotate', 'clip': slide_out()}, {'name': 'lockrotatestop', 'clip': slide_in()}]}
        lvol = volume([0.1, 0], [0.6, 0.45])
    latch.comps += [{'type': 'lockSC', row['latch']: True, 'BurenceOtv': 'GunPose/gun/otvarac/BurenceOtv', 'BurenceZat': 'GunPose/gun/otvarac/BurenceZat',
                     'chamberObj': 'GunPose/gun/chamber', 'helpPosition': row['latch_help']}, lvol]
    latch.add(audio('BurenceOtv', 'cyl_open'))
    latch.add(audio('BurenceZat', 'cyl_close'))
    gun.add(Node('EmptObj', row['empt_obj'], []))
    gun.add(Node('HintAnchor', cyl, []))

    # Cylinder seen from the breech: the chamber indicators ride on it.
    cf = items['cylinder_front']
    view_at = row['view_at']
    vscale = row['view_scale']
    holder = root.add(Node('CylViewHolder', view_at, []))
    holder.scale = [vscale, vscale, 1]
    holder.z = -0.2
    view = holder.add(Node('CylView', None, [sprite(A('cylinder_front'), (200, 200), 50, (400, 400)), {'type': 'Spinning'}, volume([0, 0], [3.6, 3.6])]))
    mark = holder.add(Node('HammerMark', None, [sprite(A('view_mark'), (20, 20), 58, (40, 40))]))
    mark.children = []
    mark_pos = {'HammerMark': (0, 2.15)}
    if single:
        mark_pos['GateMark'] = (2.15, 0)
        gm = holder.add(Node('GateMark', None, [sprite(A('view_mark'), (20, 20), 58, (40, 40))]))
        gm.rot = [0, 0, -90]
    chambers = cf['chambers']
    fields = {}
    for k in range(1, 7):
        cx, cy = chambers[k - 1]
        at = ((cx - 200) / 100.0, -(cy - 200) / 100.0)
        for n, s, o in (('bullet', 'chamber_rim', 51), ('shell', 'casing_face', 52), ('metak', 'round_face', 53), ('buletUsed', 'primer_dent', 54)):
            nd = view.add(Node('%s%d' % (n, k), None, [sprite(A(s), (60, 60), o, (120, 120), enabled=False)]))
            nd.pos_override = at
            fields['%s%d' % (n, k)] = 'CylViewHolder/CylView/%s%d' % (n, k)

    # The controller.
    sk = gun.add(Node('skripta', cyl, [dict({'type': 'guncontrol', 'singleShot': single, 'Serpa': row['serpa'], 'bulletnumberInt': 6,
        'Corak': 'GunPose/gun/skripta/Corak', 'CorakPrazni': 'GunPose/gun/skripta/CorakPrazni', 'Pucanj': 'GunPose/gun/skripta/Pucanj',
        'PucanjMetal': 'GunPose/gun/skripta/PucanjMetal', 'Puni': 'GunPose/gun/skripta/Puni', 'moonpuni': 'GunPose/gun/skripta/moonpuni',
        'PunMetak': 'sounds/rev/PunMetak', 'PrazanMetak': 'sounds/rev/PrazanMetak', 'GlavniGO': 'GunPose/gun',
        'GO_To_Transform': 'GunPose/gun/HintAnchor', 'helpHammer': row['help']['hammer'], 'helpBarrel': row['help']['barrel'],
        'helpGate': row['help']['gate'], 'helpBullet': row['help']['bullet'], 'helpEmpty': row['help']['empty'],
        **({} if single else {'caseRims': 'GunPose/gun/chamber/barel3d/CaseRims'})},
        **{'ZombieHit%d' % i: 'sounds/theme/zombie_hit_%d' % i for i in range(1, 6)}, **{'ZombieAct%d' % i: 'sounds/theme/zombie_growl_%d' % i for i in range(1, 6)},
        **{'Glass%d' % i: 'sounds/theme/glass_break_%d' % i for i in range(1, 5)}, **fields), {'type': 'AudioSource'}]))
    # Each revolver fires its own calibre (the shots are shared with the other weapons).
    shots = {'Pucanj': row['shot'], 'PucanjMetal': row['shot'] + '_metal'}
    for n, s in (('Corak', 'Corak'), ('CorakPrazni', 'CorakPrazni'), ('Pucanj', None), ('PucanjMetal', None), ('Puni', 'Puni'), ('moonpuni', 'moonpuni')):
        if s is None:
            sk.add(Node(n, None, [{'type': 'AudioSource', 'clip': 'sounds/shots/' + shots[n], 'volume': 1.0}]))
        else:
            sk.add(audio(n, s))
    root.add(Node('SvetloRev', cyl, [{'type': 'okreniSvetlo', 'darker': row['darker']}]))

    # Loaders.
    cart = items['cartridge']
    rest = row['dummy_rest']
    dummy = root.add(Node('metakdummy', rest, [sprite(A('cartridge'), tuple(cart['pivot']), 60, tuple(cart['canvas'])),
        {'type': 'ClipPlayer', 'clips': ['#metakIdle', '#metakload', '#metakloadShort']},
        {'type': 'DragObjRev', 'single': True, 'singleShot': single, 'distance': 9.0,
         'pickingBullet': 'sounds/rev/spin_click', 'grenadeIn': 'sounds/rev/Puni', 'PatronOff': 'sounds/rev/refuse'},
        volume([0, 0], [1.1, 0.42], moving=True), {'type': 'AudioSource'}]))
    dummy.z = -0.5
    into = row['load_at']
    d_in = [(into[0] - rest[0]) / 100.0, -(into[1] - rest[1]) / 100.0, 0]
    clips['metakIdle'] = {'tracks': [track('', 'position', [[0, [0, 0, -0.5]]]), track('', 'visible', [[0, True]]),
                                     track('', 'rotation', [[0, [0, 0, 0]]])]}
    clips['metakload'] = {'length': 0.8, 'tracks': [track('', 'position', [[0, [0, 0, -0.5]], [0.45, [d_in[0] - 1.2, d_in[1], -0.5]], [0.7, [d_in[0], d_in[1], -0.5]]]),
                                                    track('', 'visible', [[0, True], [0.72, False]])]}
    clips['metakloadShort'] = {'length': 0.12, 'tracks': [track('', 'position', [[0, [d_in[0] - 0.6, d_in[1], -0.5]], [0.08, [d_in[0], d_in[1], -0.5]]]),
                                                          track('', 'visible', [[0, True], [0.09, False]])]}
    icon = root.add(Node('metakIcon', row['icon_at'], [sprite(A('cartridge'), tuple(cart['pivot']), 60, tuple(cart['canvas'])),
        {'type': 'metakload', 'metakobj': 'metakAnimObj'}, volume([0, 0], [1.9, 0.7])]))
    icon.scale = [0.6, 0.6, 1]
    icon.z = -0.3
    an = root.add(Node('metakAnimObj', row['icon_at'], [sprite(A('cartridge'), tuple(cart['pivot']), 60, tuple(cart['canvas'])),
        {'type': 'AnimController', 'controller': '#iconload'}]))
    an.z = -0.5
    i_in = [(into[0] - row['icon_at'][0]) / 100.0, -(into[1] - row['icon_at'][1]) / 100.0, 0]
    ctls['iconload'] = {'default': 'iddle', 'states': [
        {'name': 'iddle', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, -0.5]]])]}},
        {'name': 'metakload', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, -0.5]], [0.5, [i_in[0] - 1.0, i_in[1], -0.5]], [0.8, [i_in[0], i_in[1], -0.5]]])]}}]}
    if not single:
        mc = items['moon_clip']
        mrest = row['moon_rest']
        moonp = root.add(Node('Clip moon_0', mrest, [sprite(A('moon_clip'), (200, 200), 61, (400, 400)),
            {'type': 'ClipPlayer', 'clips': ['#mooniddle', '#moonload', '#moonloadShort']},
            {'type': 'DragObjRev', 'moon': True, 'singleShot': False, 'distance': 9.0,
             'pickingBullet': 'sounds/rev/spin_click', 'grenadeIn': 'sounds/rev/moonpuni', 'PatronOff': 'sounds/rev/refuse'},
            volume([0, 0], [2.4, 2.4], moving=True), {'type': 'AudioSource'}]))
        moonp.scale = [0.42, 0.42, 1]
        moonp.z = -0.5
        m_in = [(into[0] - mrest[0]) / 100.0, -(into[1] - mrest[1]) / 100.0, 0]
        clips['mooniddle'] = {'tracks': [track('', 'position', [[0, [0, 0, -0.5]]]), track('', 'visible', [[0, True]]), track('', 'scale', [[0, [0.42, 0.42, 1]]])]}
        clips['moonload'] = {'length': 1.0, 'tracks': [track('', 'position', [[0, [0, 0, -0.5]], [0.55, [m_in[0] - 1.0, m_in[1], -0.5]], [0.85, [m_in[0], m_in[1], -0.5]]]),
                                                      track('', 'scale', [[0, [0.42, 0.42, 1]], [0.55, [0.42, 0.42, 1]], [0.85, [0.1, 0.42, 1]]]),
                                                      track('', 'visible', [[0, True], [0.88, False]])]}
        clips['moonloadShort'] = {'length': 0.14, 'tracks': [track('', 'position', [[0, [m_in[0] - 0.6, m_in[1], -0.5]], [0.1, [m_in[0], m_in[1], -0.5]]]),
                                                            track('', 'scale', [[0, [0.3, 0.42, 1]], [0.1, [0.1, 0.42, 1]]]),
                                                            track('', 'visible', [[0, True], [0.11, False]])]}
        micon = root.add(Node('moonIcon', row['moon_icon_at'], [sprite(A('moon_clip'), (200, 200), 60, (400, 400)),
            {'type': 'moon', 'moonobj': 'moonAnimObj'}, volume([0, 0], [3.6, 3.6])]))
        micon.scale = [0.2, 0.2, 1]
        micon.z = -0.3
        man = root.add(Node('moonAnimObj', row['moon_icon_at'], [sprite(A('moon_clip'), (200, 200), 60, (400, 400)),
            {'type': 'AnimController', 'controller': '#iconmoon'}]))
        man.scale = [0.2, 0.2, 1]
        mi_in = [(into[0] - row['moon_icon_at'][0]) / 100.0, -(into[1] - row['moon_icon_at'][1]) / 100.0, 0]
        ctls['iconmoon'] = {'default': 'mooniddle', 'states': [
            {'name': 'mooniddle', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, -0.5]]])]}},
            {'name': 'moonload', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, -0.5]], [0.8, [mi_in[0], mi_in[1], -0.5]]])],
                                          'events': [{'time': 0, 'handler': 'Noop'}]}}]}
        del ctls['iconmoon']['states'][1]['clip']['events']

    tool = {'type': '_toolScript', 'scrFIRE': 'GunPose/gun/trigger', 'scrRELOAD': 'GunPose/gun/chamber/ejector', 'scrLOCK': 'GunPose/gun/otvarac',
            'scrCLIP': 'GunPose/gun/Oroz', 'scrAttGrenade': 'metakdummy', 'scrSilencer': None if single else 'Clip moon_0',
            'scrGunStock': None, 'scrFrontHandle': None, 'scrRammingRod': 'GunPose/gun/chamber/barel3d'}
    root.comps.append(tool)

    def emit(n, parent_at):
        d = n.to_json(parent_at)
        return d
    doc = {'format': 'gunroom-prefab', 'version': 1, 'root': None, 'clips': clips, 'controllers': ctls}
    def fix(node, js, parent_at):
        at = node.at if node.at is not None else parent_at
        if getattr(node, 'pos_override', None) is not None:
            js['position'] = r3([node.pos_override[0], node.pos_override[1], 0])
        if node.name in mark_pos and node.at is None:
            js['position'] = r3([mark_pos[node.name][0], mark_pos[node.name][1], 0])
        for c, cj in zip(node.children, js['children']):
            fix(c, cj, at)
    AUD = {'TrigerAudioCock', 'TrigerAudioDryShot', 'TrigerAudioRelease', 'BTrigerAudio', 'BTrigerAudioRel', 'BurenceZat', 'Off', 'Spin1',
           'Spin2', 'NijeSpusten', 'Prazni', 'BurenceOtv', 'Corak', 'CorakPrazni', 'Pucanj', 'PucanjMetal', 'Puni', 'moonpuni'}
    def audfix(n):
        for c in n.comps:
            for k, v in list(c.items()):
                if k in AUD and isinstance(v, str) and not v.startswith('sounds/'):
                    c[k] = v + '#AudioSource'
        for ch in n.children: audfix(ch)
    audfix(root)
    rj = root.to_json(centre)
    rj['position'] = [0, 0, 0]
    fix(root, rj, centre)
    doc['root'] = rj
    owners = {'gunshake': 'GunPose/gun', 'extractShell': 'GunPose/gun/chamber/ejector/IglaBurence', 'metakIdle': 'metakdummy',
              'metakload': 'metakdummy', 'metakloadShort': 'metakdummy', 'mooniddle': 'Clip moon_0', 'moonload': 'Clip moon_0',
              'moonloadShort': 'Clip moon_0'}
    cowners = {'gunpose': 'GunPose', 'trigger': 'GunPose/gun/trigger/okidac', 'smoke': 'GunPose/gun/smoke', 'oroz': 'GunPose/gun/Oroz',
               'chamber': 'GunPose/gun/chamber', 'eject': 'GunPose/gun/chamber/ejector', 'lock': 'GunPose/gun/otvarac',
               'iconload': 'metakAnimObj', 'iconmoon': 'moonAnimObj'}
    def node_at(path):
        n = rj
        for p in path.split('/'):
            n = next(c for c in n['children'] if c['name'] == p)
        return n
    def offset(clip, owner):
        for t in clip['tracks']:
            if t['property'] != 'position': continue
            tgt = node_at(owner + ('/' + t['path'] if t['path'] else ''))
            base = tgt['position']
            for k in t['keys']:
                v = k[1]
                z = v[2] if len(v) > 2 else 0
                k[1] = r3([base[0] + v[0], base[1] + v[1], (base[2] + z) if z != -0.5 else z])
    # Clips share key lists while they are built; offset private copies.
    clips = json.loads(json.dumps(clips))
    ctls = json.loads(json.dumps(ctls))
    doc['clips'], doc['controllers'] = clips, ctls
    for n, c in clips.items(): offset(c, owners[n])
    for n, c in ctls.items():
        for st in c['states']: offset(st['clip'], cowners[n])
    return doc

DA = ['ejector_rod', 'trigger', 'frame', 'barrel', 'crane', 'cylinder', 'cylinder_latch', 'hammer', 'grip']
ROWS = [
    {'file': 'row08.json', 'dir': 'row08_corvan', 'root': 'rig_row08_corvan', 'shot': 'shot_357', 'single': False, 'colt': True, 'serpa': False,
     'latch': 'lockColt', 'stack': DA, 'muzzle': (1104, 326), 'tilt': 38, 'fireRate': 0.35, 'trigger_angle': -18,
     'hammer_angle': 38, 'hammer_half': 18, 'hammer_vol': ([-0.3, 0.5], [0.9, 0.7]), 'indicator': (360, 262),
     'flute': (387.6, 484.0, 80.6), 'latch_help': [-0.3, -0.2], 'empt_obj': (330, 460), 'view_at': (150, 140), 'view_scale': 0.55,
     'darker': True, 'dummy_rest': (430, 722), 'load_at': (360, 500), 'icon_at': (980, 735), 'moon_rest': (620, 690), 'moon_icon_at': (1130, 735),
     'help': {'hammer': [-1.5, 0.9], 'barrel': [0, -0.2], 'gate': [-1.0, 0.35], 'bullet': [4.0, -2.7], 'empty': [2.2, -0.05]}},
    {'file': 'row09.json', 'dir': 'row09_serpa', 'root': 'rig_row09_serpa', 'shot': 'shot_380_snub', 'single': False, 'colt': False, 'serpa': True,
     'latch': 'lockRotate', 'stack': DA, 'muzzle': (923, 326), 'tilt': 38, 'fireRate': 0.35, 'trigger_angle': -18,
     'hammer_angle': 38, 'hammer_half': 18, 'hammer_vol': ([-0.3, 0.5], [0.9, 0.7]), 'indicator': (470, 262),
     'flute': (497.6, 594.0, 80.6), 'latch_help': [-0.3, -0.2], 'empt_obj': (440, 460), 'view_at': (150, 140), 'view_scale': 0.55,
     'darker': False, 'dummy_rest': (540, 722), 'load_at': (470, 500), 'icon_at': (980, 735), 'moon_rest': (730, 690), 'moon_icon_at': (1130, 735),
     'help': {'hammer': [-1.5, 0.9], 'barrel': [0, -0.2], 'gate': [-1.0, 0.35], 'bullet': [3.3, -2.7], 'empty': [2.2, -0.05]}},
    {'file': 'row12.json', 'dir': 'row12_ranch', 'root': 'rig_row12_ranch', 'shot': 'shot_380', 'single': True, 'colt': False, 'serpa': False,
     'latch': 'lockSingle', 'stack': ['trigger', 'frame', 'barrel', 'cylinder', 'ejector_rod', 'gate', 'hammer', 'grip'], 'muzzle': (1068, 326),
     'tilt': 40, 'fireRate': 0.35, 'trigger_angle': -12, 'hammer_angle': 45, 'hammer_half': 22, 'hammer_vol': ([-0.3, 0.6], [0.8, 0.75]),
     'indicator': (392, 270), 'flute': (440.0, 518.4, 80.6), 'latch_help': [0.2, -0.4], 'empt_obj': (377, 430), 'view_at': (150, 140),
     'view_scale': 0.55, 'darker': False, 'dummy_rest': (560, 700), 'load_at': (377, 400), 'icon_at': (1060, 735),
     'help': {'hammer': [-1.45, 0.9], 'barrel': [0, -0.2], 'gate': [-0.9, -0.45], 'bullet': [3.9, -2.7], 'empty': [2.6, 0]}},
]
if __name__ == '__main__':
    for row in ROWS:
        doc = build(row)
        with open(os.path.join(OUT, row['file']), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')
    print('ok')
