# Writes the four magazine-fed rig templates: assets/prefabs/rigs/row01.json ("Velo Wood"),
# row04.json ("CARVEL WOOD FINISH"), row05.json ("Tessa TAN Finish") and row07.json
# ("Brum Pistol"), from the split art under assets/art/weapons/ (tools/art/handguns,
# tools/art/longguns, tools/art/magazine). Edit this file, never the JSON.
import copy, json, math, os, re
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
import flash  # noqa: E402
from puff import PUFF  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
ART = os.path.join(ROOT, 'assets/art/weapons')
OUT = os.path.join(ROOT, 'assets/prefabs/rigs')


def r3(v):
    return [round(float(x), 4) for x in v]


class Node:
    """A rig object placed in canvas pixels (x right, y down); written in units relative to its
    parent (100 px a unit, y up)."""
    def __init__(self, name, at=None, comps=None, active=True):
        self.name, self.at, self.comps, self.children, self.active = name, at, comps or [], [], active
        self.z, self.rot, self.scale, self.parent = 0.0, None, None, None
        self.shift = (0.0, 0.0)  # units added to this node's place only, not to its children's

    def add(self, n):
        n.parent = self
        self.children.append(n)
        return n

    def where(self):
        return self.at if self.at is not None else self.parent.where()

    def local(self):
        """Local position in units (what a position track keys)."""
        if self.parent is None:
            return [0.0, 0.0, self.z]
        a, p = self.where(), self.parent.where()
        return [(a[0] - p[0]) / 100.0 + self.shift[0], -(a[1] - p[1]) / 100.0 + self.shift[1], self.z]

    def path(self):
        names, n = [], self
        while n.parent is not None:
            names.append(n.name)
            n = n.parent
        return '/'.join(reversed(names))

    def to_json(self):
        d = {'name': self.name}
        if not self.active:
            d['active'] = False
        d['position'] = r3(self.local()) if self.parent is not None else [0, 0, 0]
        if self.rot:
            d['rotation'] = r3(self.rot)
        if self.scale:
            d['scale'] = r3(self.scale)
        d['components'] = self.comps
        d['children'] = [c.to_json() for c in self.children]
        return d


def trimmed_rect(path):
    """The painted rectangle (x, y, w, h) on the canvas of a part picture trimmed by
    tools/art/trim.py, or None for a picture that fills its own canvas."""
    f = os.path.join(ROOT, 'assets/art', path + '.svg')
    if not os.path.exists(f):
        return None
    with open(f) as svg:
        head = svg.read(4096)
    m = re.search(r'<svg\b[^>]*\bviewBox="([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)"[^>]*data-canvas=', head)
    return tuple(float(v) for v in m.groups()) if m else None


def sprite(path, pivot_px=None, canvas=None, order=0, enabled=True, color=None):
    """A picture whose object sits at `pivot_px` on `canvas` (the canvas's centre when not
    given); a trimmed picture is placed where it was on the canvas."""
    c = {'type': 'SpriteRenderer', 'sprite': path, 'order': order}
    rect = trimmed_rect(path)
    if rect is not None:
        x, y, w, h = rect
        if pivot_px is None:
            W, H = (float(v) for v in re.search(r'data-canvas="([\d.]+) ([\d.]+)"', open(
                os.path.join(ROOT, 'assets/art', path + '.svg')).read(4096)).groups())
            pivot_px = (W / 2.0, H / 2.0)
        c['pivot'] = r3([(pivot_px[0] - x) / w, 1 - (pivot_px[1] - y) / h])
    elif pivot_px is not None:
        c['pivot'] = r3([pivot_px[0] / canvas[0], 1 - pivot_px[1] / canvas[1]])
    if not enabled:
        c['enabled'] = False
    if color:
        c['color'] = color
    return c


def volume(center, size):
    return {'type': 'TouchVolume', 'center': r3(center), 'size': r3(size)}


def source(snd, volume=1.0):
    return {'type': 'AudioSource', 'clip': 'sounds/' + snd, 'volume': volume}


def track(path, prop, keys, step=False):
    t = {'path': path, 'property': prop, 'keys': keys}
    if step:
        t['interpolation'] = 'step'
    return t


def add3(a, b):
    return r3([a[0] + b[0], a[1] + b[1], a[2] + (b[2] if len(b) > 2 else 0)])


def rot_clip(a0, a1, t, axis=2):
    e0, e1 = [0, 0, 0], [0, 0, 0]
    e0[axis], e1[axis] = a0, a1
    return {'tracks': [track('', 'rotation', [[0, e0], [t, e1]])]}


def particles(sprite_path, **kw):
    p = {'type': 'ParticleSystem', 'max_particles': 40, 'duration': 0, 'looping': False,
         'emission_rate': 0, 'burst': 0, 'world_space': True, 'sprite': sprite_path}
    p.update(kw)
    return p


# The family's sounds: the calibre's shot from the shared shots ('cal' of a row), the shared
# mechanical set (slide, magazine, safety, latch), the shared zombie and glass theme sounds and
# the family's own small sounds (assets/sounds/magazine/).
SND = {
    'zombie': 'rev/shot_zombie', 'glass': 'rev/shot_glass', 'shell': 'magazine/case_drop',
    'dry': 'magazine/dry_click', 'release': 'magazine/trigger_release', 'back': 'mech/slide_back',
    'fwd': 'mech/slide_forward', 'round': 'magazine/round_drop', 'mag_in': 'mech/mag_in',
    'mag_out': 'mech/mag_out', 'safe_on': 'mech/safety_on', 'safe_off': 'magazine/safety_refuse',
    'hammer': 'hammer_cock', 'stock': 'mech/latch',
}


def snd(key, row=None):
    if key in ('shot', 'shot_metal'):
        return 'sounds/shots/shot_%s%s' % (row['cal'], '_metal' if key == 'shot_metal' else '')
    return 'sounds/' + SND[key]


def build(row):
    d = os.path.join(ART, row['dir'])
    pj = json.load(open(os.path.join(d, 'parts.json')))
    W, H = pj['canvas']
    parts = {os.path.splitext(p['file'])[0]: p for p in pj['parts']}
    loose = {os.path.splitext(p['file'])[0]: p for p in pj.get('items', []) + pj.get('loose', [])}
    A = lambda n: 'weapons/%s/%s' % (row['dir'], n)
    piv = lambda n: tuple(parts[n]['pivot'])
    canvas = (W, H)
    centre = (W / 2.0, H / 2.0)
    clips, ctls, owners = {}, {}, {}
    order = {n: 2 * i for i, n in enumerate(row['stack'])}
    pistol = row['pistol']

    root = Node(row['root'], centre, [])
    gui = root.add(Node('gui_bullets', row.get('counter', (W - 160, 50)), [{'type': 'bulletsNo', 'brojMetkova': row['capacity']}]))
    gui.z = COUNTER_Z
    gui.add(Node('txt_bullets_num', None, [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/%d' % row['capacity'], 'char_size': 0.7,
                                            'bold': True, 'color': [0.95, 0.9, 0.75, 1]}]))
    pose = root.add(Node('GunPose', centre, [{'type': 'shakeRotate'}]))
    # The weapon sits a little high so that the magazine, once out, stays on a 2:1 screen.
    pose.shift = tuple(row.get('lift', (0.0, 0.0)))

    for n in row['static']:
        pose.add(Node(n, centre, [sprite(A(n), None, None, order[n])]))

    cart, case = loose['cartridge'], loose['casing']
    cart_sprite = lambda at, o, enabled=True: sprite(A('cartridge'), tuple(cart['pivot']), tuple(cart['canvas']), o, enabled)
    port, muzzle = row['port'], row['muzzle']

    # Effects beside the trigger (the trigger looks for "eff_pucaj" and "smoke" among its siblings).
    fx = pose.add(Node('eff_pucaj', muzzle, [particles(A('spark'), max_particles=60, burst=40, duration=0.05,
        start_lifetime=[0.05, 0.16], start_speed=[3, 11], start_size=[0.1, row['flash']], start_color=[1, 0.95, 0.7, 1],
        end_color=[1, 0.4, 0.05, 0], direction=[1, 0.02], spread_degrees=30, shape_radius=0.03, order=60)]))
    fx.z = -0.2
    fx.add(Node('Core', muzzle, [flash.core(row['flash'] * 5, 61)]))
    bs = pose.add(Node('smoke', muzzle, [particles(A('smoke_puff'), **PUFF, max_particles=60, duration=1.6, emission_rate=22,
        start_lifetime=[0.9, 1.6], start_speed=[0.3, 0.8], start_size=[0.25, 0.6], start_color=[0.85, 0.85, 0.85, 0.35],
        end_color=[0.7, 0.7, 0.7, 0], direction=[0.2, 1], spread_degrees=25, gravity=[0, 0.3], order=58)]))
    bs.z = -0.2
    sm = pose.add(Node('Smoke', muzzle, [particles(A('smoke_puff'), **PUFF, max_particles=40, start_lifetime=[0.4, 0.9],
        start_speed=[0.6, 2.2], start_size=[0.2, 0.55], start_color=[0.9, 0.9, 0.9, 0.45], end_color=[0.75, 0.75, 0.75, 0],
        direction=[1, 0.15], spread_degrees=40, order=57)]))
    sm.z = -0.2
    sc = pose.add(Node('SmokeC', port, [particles(A('smoke_puff'), **PUFF, max_particles=40, start_lifetime=[0.3, 0.7],
        start_speed=[0.3, 1.0], start_size=[0.12, 0.3], start_color=[0.9, 0.9, 0.9, 0.35], end_color=[0.8, 0.8, 0.8, 0],
        direction=[0, 1], spread_degrees=50, order=57)]))
    sc.z = -0.2
    # Thrown-out rounds and cases fly in world units: drawn at the rig's scale, a little smaller
    # than the art so that they read as the calibre's size beside the slide.
    csz = max(case['canvas']) / 100.0 * row['scale'] * 0.6
    pose.add(Node('Caure', port, [particles(A('casing'), max_particles=20, start_lifetime=[0.7, 0.9], start_speed=[3.5, 5.5],
        start_size=[csz * 0.9, csz], start_rotation=[0, 360], direction=[-0.35, 1], spread_degrees=25, gravity=[0, -16],
        order=56)])).z = -0.25
    msz = max(cart['canvas']) / 100.0 * row['scale'] * 0.6
    pose.add(Node('Meci', port, [particles(A('cartridge'), max_particles=10, start_lifetime=[0.7, 0.9], start_speed=[3, 4.5],
        start_size=[msz * 0.9, msz], start_rotation=[0, 360], direction=[-0.3, 1], spread_degrees=20, gravity=[0, -16],
        order=56)])).z = -0.25
    # The chambered round and the spent case lie under the slide, or inside the barrel where the
    # slide's open top shows it.
    chamber = order[row.get('chamber_under', 'slide_part')] - 1
    pose.add(Node('Caura', port, [sprite(A('casing'), tuple(case['pivot']), tuple(case['canvas']), chamber, False)]))
    pose.add(Node('Metak', port, [cart_sprite(port, chamber, False)]))

    # Trigger.
    tp = piv('trigger')
    ta = row['trigger_angle']
    trig_comps = [sprite(A('trigger'), tp, canvas, order['trigger']), {'type': 'ClipPlayer', 'clips': []},
                  source(SND['dry']), volume(row['trigger_vol'][0], row['trigger_vol'][1])]
    trig = pose.add(Node('trigger', tp, trig_comps))
    tclips = {'trigger_back': (0, ta, 0.05), 'trigger_idle': (ta, 0, 0.07), 'trigger_lil': (0, ta * 0.35, 0.03),
              'trigger_lil_back': (ta * 0.35, 0, 0.05), 'trigger_idle_half': (ta, ta * 0.3, 0.06),
              'triggerDoPola': (0, ta * 0.3, 0.05), 'triggerOdPola': (ta * 0.3, 0, 0.05),
              'triggerOdPolaDoKraja': (ta * 0.3, ta, 0.03)}
    for n, (a0, a1, t) in tclips.items():
        clips[n] = rot_clip(a0, a1, t)
        owners[n] = trig
        trig_comps[1]['clips'].append('#' + n)

    # Slide or bolt. "rel_button" sits at its rest place at local (0, 0, 0) under a holder.
    sp = piv(row['slide_art'])
    travel = row['travel'] / 100.0
    if row['panel'] == 'parent':
        holder = pose.add(Node('rel_panel', sp, [{'type': 'ClipPlayer', 'clips': ['#rel_panel']}]))
        panel_node = holder
    else:
        holder = pose.add(Node('rel_base', sp, []))
        panel_node = None
    rel_comps = [sprite(A(row['slide_art']), sp, canvas, order['slide_part']),
                 {'type': 'ClipPlayer', 'clips': ['#rel_part_back2', '#rel_part_fwd2', '#UbaciMetak']},
                 {'type': 'AnimController', 'controller': '#rel_rest'}, source(SND['back'], 0.7),
                 volume(row['slide_vol'][0], row['slide_vol'][1])]
    rel = holder.add(Node('rel_button', sp, rel_comps))
    # Pictures that move with the slide in a layer of their own (the Velo's bolt body under the
    # receiver, the Carvel's handle over it).
    for n in row.get('slide_extra', []):
        rel.add(Node(n, sp, [sprite(A(n), sp, canvas, order[n])]))
    if row['panel'] == 'child':
        bp = piv(row['panel_art'])
        panel_node = rel.add(Node('rel_panel', bp, [sprite(A(row['panel_art']), bp, canvas, order[row['panel_art']]),
                                                    {'type': 'ClipPlayer', 'clips': ['#rel_panel']}]))
    if panel_node is not None:
        b = panel_node.local()
        clips['rel_panel'] = {'length': 0.1, 'tracks': [track('', 'position', [[0, r3(b)], [0.1, add3(b, [travel, 0, 0])]])]}
        owners['rel_panel'] = panel_node
    clips['rel_part_back2'] = {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.035, [travel, 0, 0]]])]}
    clips['rel_part_fwd2'] = {'tracks': [track('', 'position', [[0, [travel, 0, 0]], [0.05, [0, 0, 0]]])]}
    feed = rel.add(Node('FeedRound', (port[0] + 6, port[1] + 4), [cart_sprite(port, order['slide_part'] - 1, False)]))
    fb = feed.local()
    clips['UbaciMetak'] = {'length': 0.12, 'tracks': [
        track('FeedRound', 'visible', [[0, True], [0.11, False]]),
        track('FeedRound', 'position', [[0, add3(fb, [-0.25, -0.08, 0])], [0.12, r3(fb)]])]}
    for n in ('rel_part_back2', 'rel_part_fwd2', 'UbaciMetak'):
        owners[n] = rel
    ctls['rel_rest'] = {'default': 'rel_rest', 'states': [{'name': 'rel_rest', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, 0]]])]}}]}
    gz = {'type': 'gizmo', 'XlockMin': 0.0, 'XlockMax': travel, 'pistol': pistol, 'Transp': row.get('transp', False),
          'metakCev': 'GunPose/Metak', 'Gun_Reload_Back': snd('back'), 'Gun_Reload_Fwd': snd('fwd'),
          'Bull_Fall': snd('round'), 'Shell_Fall': snd('shell')}

    # Hammer.
    if row.get('hammer'):
        hp = piv('hammer')
        ha = row['hammer']
        pose.add(Node('Oroz', hp, [sprite(A('hammer'), hp, canvas, order['hammer']), {'type': 'AnimController', 'controller': '#oroz'},
                                   {'type': 'orozS', 'cock': snd('hammer')}, source(SND['hammer']),
                                   volume(row['hammer_vol'][0], row['hammer_vol'][1])]))
        ctls['oroz'] = {'default': 'orozIdle', 'states': [
            {'name': 'orozIdle', 'clip': rot_clip(0, 0, 0.01)}, {'name': 'orozBack', 'clip': rot_clip(ha * 0.7, ha, 0.06)},
            {'name': 'orozFwd', 'clip': rot_clip(ha, 0, 0.025)}, {'name': 'orozFwdSlow', 'clip': rot_clip(ha, 0, 0.3)}]}

    # Safety lever.
    lp = piv('safety')
    lock_parent = rel if row.get('safety_on_slide') else pose
    lock = lock_parent.add(Node('lock', lp, [sprite(A('safety'), lp, canvas, order['safety']), {'type': 'ClipPlayer', 'clips': ['#locked_auto']},
                                             source(SND['safe_on']), volume(row['lock_vol'][0], row['lock_vol'][1]),
                                             {'type': 'swipeHoriz', 'on': snd('safe_on'), 'off': snd('safe_off')}]))
    lock.z = -0.02
    kind, amount = row['safety']
    if kind == 'turn':
        lock.rot = [0, 0, row.get('safety_safe_angle', 0)]
        clips['locked_auto'] = rot_clip(row.get('safety_safe_angle', 0), row.get('safety_safe_angle', 0) + amount, 0.1)
    else:
        b = lock.local()
        clips['locked_auto'] = {'tracks': [track('', 'position', [[0, r3(b)], [0.1, add3(b, amount)]])]}
    owners['locked_auto'] = lock

    # Magazine, starting out of the weapon.
    mp = piv('magazine')
    out = row['mag_out']
    mag = pose.add(Node('clip', mp, [sprite(A('magazine'), mp, canvas, order['magazine']), {'type': 'AnimController', 'controller': '#clip'},
                                     source(SND['mag_in']), volume(row['mag_vol'][0], row['mag_vol'][1])]))
    mb = mag.local()
    mo = add3(mb, [out[0] / 100.0, -out[1] / 100.0, 0])
    ctls['clip'] = {'default': 'clip_out', 'states': [
        {'name': 'clip_out', 'clip': {'tracks': [track('', 'position', [[0, mo]])]}},
        {'name': 'clip_down', 'clip': {'tracks': [track('', 'position', [[0, r3(mb)], [0.16, mo]])]}},
        {'name': 'clip_up', 'clip': {'tracks': [track('', 'position', [[0, mo], [0.1, r3(mb)]])]}}]}
    cs = {'type': 'clip_script', 'objToMove': 'GunPose/%s/rel_button' % holder.name, 'clip_in': snd('mag_in'), 'clip_out': snd('mag_out'),
          'Transp': row.get('transp', False), 'plocica': False, 'releaseBolt': row['release_bolt']}
    top = None
    meci_off = []
    if row.get('transp'):
        # Twenty-eight rounds seen through the magazine, MetakT28 on top, and the follower spring.
        # The rounds lie across the curved magazine, noses forward, in a double stack that
        # follows the magazine's centre line (canvas px, top to bottom).
        line = row['stack_line']
        def centre(f):
            y = line[0][1] + (line[-1][1] - line[0][1]) * f
            for (xa, ya), (xb, yb) in zip(line, line[1:]):
                if ya <= y <= yb:
                    return xa + (xb - xa) * (y - ya) / (yb - ya), y
            return line[-1]
        for k in range(28, 0, -1):
            cx, cy = centre((28 - k) / 27.0)
            at = (cx + (5 if k % 2 else -5), cy)
            m = mag.add(Node('MetakT%d' % k, at, [cart_sprite(at, order['magazine'] + 1)]))
            m.scale = [row['stack_scale'], row['stack_scale'], 1]
            meci_off.append('GunPose/clip/MetakT%d' % k)
        sx, sy = line[-1]
        sg = mag.add(Node('Opruga', (sx - 4, sy + 6), [sprite(A('spring'), (24, 4), (48, 82), order['magazine'] + 1, color=[1, 1, 1, 0.85])]))
        sg.scale = [0.3, 0.2, 1]
    else:
        top = mag.add(Node('MetakSarzer', row['mag_top'], [cart_sprite(row['mag_top'], order['magazine'] + 1)]))
        cs['metakSarzer'] = 'GunPose/clip/MetakSarzer'
        gz['MetakSarzer'] = 'GunPose/clip/MetakSarzer'
    mag.comps.append(cs)
    rel.comps.append(gz)

    flags = {row['flag']: True}
    mt = {'type': 'mguntrigger', 'objToMove': 'GunPose/%s/rel_button' % holder.name, 'fireRate': 0.12, 'lockFree': False,
          'GunShot': snd('shot', row), 'GunShotMetal': snd('shot_metal', row), 'Shells_falls': snd('shell'), 'Locked': snd('dry'),
          'LockedReleased': snd('release'), 'Transp': row.get('transp', False), 'Pistol': pistol, 'BoltBack': row['boltback'],
          'Oroz': bool(row.get('hammer')), 'panelAnim': row.get('panelAnim', False), 'MeciOff': meci_off}
    mt.update(flags)
    if top is not None:
        mt['MetakSarzer'] = 'GunPose/clip/MetakSarzer'
    for i in range(1, 6):
        mt['ZombieHit%d' % i] = snd('zombie')
        mt['ZombieAct%d' % i] = snd('zombie')
    for i in range(1, 5):
        mt['Glass%d' % i] = snd('glass')
    trig_comps.append(mt)

    # Folding stock with the zoom that follows it.
    if row.get('stock'):
        st = row['stock']
        pose.children = [c for c in pose.children if c.name != 'stock']
        sk = pose.add(Node('Drska_Levo', st['hinge'], [sprite(A('stock'), st['hinge'], canvas, order['stock']),
                                                      {'type': 'ClipPlayer', 'clips': ['#Gunstock']}, source(SND['stock']),
                                                      volume(st['vol'][0], st['vol'][1]),
                                                      {'type': 'gunstock', 'm203': True, 'cock': snd('stock')}]))
        sk.rot = [0, st['folded'], 0]
        clips['Gunstock'] = {'tracks': [track('', 'rotation', [[0, [0, st['folded'], 0]], [0.3, [0, 0, 0]]])]}
        owners['Gunstock'] = sk

    root.comps.append({'type': '_toolScript', 'scrFIRE': 'GunPose/trigger', 'scrRELOAD': rel.path(), 'scrLOCK': lock.path(),
                       'scrCLIP': 'GunPose/clip', 'scrAttGrenade': None, 'scrSilencer': None, 'scrGunStock': None,
                       'scrFrontHandle': None, 'scrRammingRod': None})
    root.scale = [row['scale'], row['scale'], 1]
    rj = root.to_json()
    rj['scale'] = r3(root.scale)
    return {'format': 'gunroom-prefab', 'version': 1, 'root': rj, 'clips': copy.deepcopy(clips),
            'controllers': copy.deepcopy(ctls)}


ROWS = [
    {'file': 'row01.json', 'cal': '22lr', 'dir': 'row01_velo', 'root': 'rig_row01_velo', 'flag': 'Velo', 'capacity': 10, 'scale': 1.15, 'lift': (0.0, 0.6),
     'pistol': True, 'boltback': True, 'panel': None, 'release_bolt': True,
     'stack': ['magazine', 'trigger', 'bolt_body', 'frame', 'barrel', 'slide_part', 'safety', 'grip'], 'static': ['frame', 'barrel', 'grip'],
     'slide_art': 'slide', 'slide_extra': ['bolt_body'], 'travel': -80, 'port': (488, 282), 'muzzle': (1096, 284), 'flash': 0.35,
     'trigger_angle': -12, 'trigger_vol': ([0.05, -0.45], [0.45, 0.75]), 'slide_vol': ([0.9, 0.02], [2.6, 0.5]),
     'safety': ('turn', -35), 'lock_vol': ([-0.15, 0.0], [0.75, 0.4]),
     'mag_out': (-45, 175), 'mag_top': (420, 338), 'mag_vol': ([-0.05, 0.35], [1.1, 0.75])},
    {'file': 'row07.json', 'cal': '9mm', 'dir': 'row07_brum', 'root': 'rig_row07_brum', 'flag': 'Brum', 'capacity': 30, 'scale': 0.82, 'lift': (0.0, 1.1), 'counter': (1290, 330),
     'pistol': True, 'boltback': True, 'panel': 'parent', 'panelAnim': True, 'release_bolt': True, 'hammer': 50,
     'stack': ['magazine', 'trigger', 'frame', 'barrel', 'slide_part', 'hammer', 'safety', 'grip'],
     'static': ['frame', 'barrel', 'grip'], 'slide_art': 'slide', 'travel': -120, 'port': (610, 200), 'muzzle': (1080, 208), 'chamber_under': 'barrel',
     'flash': 0.45, 'trigger_angle': -14, 'trigger_vol': ([0.1, -0.6], [0.5, 1.0]), 'slide_vol': ([1.0, 0.15], [7.5, 1.0]),
     'hammer_vol': ([-0.05, 0.3], [0.6, 1.2]), 'safety': ('turn', 60), 'safety_safe_angle': -60, 'safety_on_slide': True,
     'lock_vol': ([0.25, 0.0], [0.9, 0.5]), 'mag_out': (-50, 250), 'mag_top': (372, 316), 'mag_vol': ([0.05, 0.45], [1.7, 1.2])},
    {'file': 'row04.json', 'cal': '22lr', 'dir': 'row04_carvel', 'root': 'rig_row04_carvel', 'flag': 'Carvel', 'capacity': 10, 'scale': 1.0,
     'pistol': False, 'boltback': False, 'panel': 'parent', 'release_bolt': False,
     'stack': ['magazine', 'stock', 'barrel', 'slide_part', 'receiver', 'handle', 'trigger', 'safety'],
     'static': ['stock', 'barrel', 'receiver'], 'slide_art': 'bolt', 'slide_extra': ['handle'], 'travel': -90, 'port': (690, 150), 'muzzle': (1604, 150),
     'flash': 0.4, 'trigger_angle': -12, 'trigger_vol': ([0.0, -0.25], [0.4, 0.55]), 'slide_vol': ([-0.1, -0.05], [1.2, 0.4]),
     'safety': ('slide', [0.05, -0.05, 0]), 'lock_vol': ([0.0, 0.0], [0.45, 0.35]),
     'mag_out': (0, 90), 'mag_top': (800, 192), 'mag_vol': ([0.0, -0.1], [0.9, 0.5])},
    {'file': 'row05.json', 'cal': '22lr', 'dir': 'row05_tessa', 'root': 'rig_row05_tessa', 'flag': 'Tessa', 'capacity': 28, 'scale': 1.0,
     'pistol': False, 'boltback': True, 'panel': 'child', 'panel_art': 'bolt', 'release_bolt': False, 'transp': True,
     # The stock folds onto the near side of the receiver, where it can be seen and tapped.
     'stack': ['magazine', 'barrel', 'handguard', 'lower', 'bolt', 'receiver', 'stock', 'slide_part', 'trigger', 'safety'],
     'static': ['stock', 'barrel', 'handguard', 'lower', 'receiver'], 'slide_art': 'charging_handle', 'travel': -90,
     'port': (640, 150), 'muzzle': (1585, 160), 'flash': 0.45, 'trigger_angle': -12, 'chamber_under': 'bolt',
     'trigger_vol': ([0.0, -0.25], [0.4, 0.55]), 'slide_vol': ([0.0, 0.0], [0.9, 0.35]),
     'safety': ('turn', -90), 'lock_vol': ([0.1, 0.0], [0.5, 0.35]),
     'mag_out': (0, 200), 'stack_line': [(643, 212), (645, 300), (655, 390), (672, 452)], 'stack_scale': 0.55, 'mag_vol': ([0.05, -0.6], [1.1, 1.8]),
     'stock': {'hinge': (340, 150), 'folded': 165, 'vol': ([-1.6, -0.5], [2.8, 1.6])}},
]

if __name__ == '__main__':
    for row in ROWS:
        doc = build(row)
        with open(os.path.join(OUT, row['file']), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')
    print('ok')
