# Writes the belt-fed machine gun's rig template assets/prefabs/rigs/row13.json ("Harrow
# Belt-Fed", catalogue position 13) from the split art of tools/art/machinegun. It shares the
# magazine family's slide, belt box (the magazine part in belt mode) and selector. Edit this
# file, never the JSON.
import copy, json, os, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from magazine import Node, add3, particles, r3, rot_clip, source, sprite, track, volume  # noqa: E402
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
import flash  # noqa: E402
from puff import PUFF  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
ART = os.path.join(ROOT, 'assets/art/weapons/row13_harrow')
OUT = os.path.join(ROOT, 'assets/prefabs/rigs/row13.json')
A = lambda n: 'weapons/row13_harrow/' + n
SND = lambda n: 'sounds/' + n

BELT = 50
TRAVEL = -1.5  # the charging handle's stroke, units


def build():
    pj = json.load(open(os.path.join(ART, 'parts.json')))
    W, H = pj['canvas']
    canvas = (W, H)
    parts = {os.path.splitext(p['file'])[0]: p for p in pj['parts']}
    items = {os.path.splitext(p['file'])[0]: p for p in pj['items']}
    piv = lambda n: tuple(parts[n]['pivot'])
    stack = ['stock', 'bipod', 'barrel', 'grip', 'trigger', 'receiver', 'charging_handle', 'selector', 'box']
    order = {n: 2 * i for i, n in enumerate(stack)}
    clips, ctls = {}, {}
    centre = (W / 2.0, H / 2.0 + 40)

    root = Node('rig_row13_harrow', centre, [])
    gui = root.add(Node('gui_bullets', (W - 120, 120), [{'type': 'bulletsNo', 'brojMetkova': BELT}]))
    gui.z = COUNTER_Z
    gui.add(Node('txt_bullets_num', None, [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/%d' % BELT, 'char_size': 0.9, 'bold': True,
                                            'color': [0.95, 0.9, 0.75, 1]}]))
    pose = root.add(Node('GunPose', centre, [{'type': 'shakeRotate'}]))
    for n in ('stock', 'bipod', 'barrel', 'grip', 'receiver'):
        pose.add(Node(n, centre, [sprite(A(n), None, None, order[n])]))

    port, muzzle = (790, 268), (1650, 270)
    cart, case, link = items['cartridge'], items['casing'], items['link']
    fx = pose.add(Node('eff_pucaj', muzzle, [particles(A('spark'), max_particles=60, burst=30, duration=0.04,
        start_lifetime=[0.03, 0.09], start_speed=[4, 12], start_size=[0.15, 0.55], start_color=[1, 0.95, 0.7, 1],
        end_color=[1, 0.4, 0.05, 0], direction=[1, 0.0], spread_degrees=35, shape_radius=0.04, order=60)]))
    fx.z = -0.2
    fx.add(Node('Core', muzzle, [flash.core(3.6, 61)]))
    for name, at, kw in (
            ('smoke', muzzle, dict(max_particles=80, duration=2.5, emission_rate=24, start_lifetime=[1.0, 1.8],
                                   start_speed=[0.3, 0.8], start_size=[0.3, 0.7], direction=[0.2, 1], gravity=[0, 0.3])),
            ('Smoke', muzzle, dict(max_particles=60, start_lifetime=[0.3, 0.8], start_speed=[0.8, 2.4],
                                   start_size=[0.25, 0.6], direction=[1, 0.15])),
            ('Smoke1', port, dict(max_particles=20, start_lifetime=[0.3, 0.6], start_speed=[0.3, 1.0],
                                  start_size=[0.15, 0.35], direction=[0, 1]))):
        n = pose.add(Node(name, at, [particles(A('smoke_puff'), **PUFF, start_color=[0.88, 0.88, 0.86, 0.4],
                                              end_color=[0.75, 0.75, 0.75, 0], spread_degrees=35, order=58, **kw)]))
        n.z = -0.2
    csz = max(case['canvas']) / 100.0 * 0.75
    # Cases and links leave the port up and forward and fall ahead of the belt box, not over it.
    pose.add(Node('Caure', port, [particles(A('casing'), max_particles=60, start_lifetime=[0.6, 0.8], start_speed=[4.5, 6],
        start_size=[csz * 0.9, csz], start_rotation=[0, 360], direction=[0.6, 1], spread_degrees=12, gravity=[0, -18],
        order=56)])).z = -0.25
    lsz = max(link['canvas']) / 100.0 * 0.75
    pose.add(Node('Links', port, [particles(A('link'), max_particles=60, start_lifetime=[0.6, 0.8],
        start_speed=[4, 5], start_size=[lsz * 0.9, lsz], start_rotation=[0, 360], direction=[0.7, 1],
        spread_degrees=12, gravity=[0, -18], order=56)])).z = -0.25
    msz = max(cart['canvas']) / 100.0 * 0.75
    pose.add(Node('Meci', port, [particles(A('cartridge'), max_particles=10, start_lifetime=[0.7, 0.9], start_speed=[3, 4.5],
        start_size=[msz * 0.9, msz], start_rotation=[0, 360], direction=[0.6, 1], spread_degrees=12, gravity=[0, -16],
        order=56)])).z = -0.25
    pose.add(Node('SmokeC', port, [particles(A('smoke_puff'), **PUFF, max_particles=30, start_lifetime=[0.3, 0.6],
        start_speed=[0.3, 1.0], start_size=[0.12, 0.3], start_color=[0.9, 0.9, 0.9, 0.35], end_color=[0.8, 0.8, 0.8, 0],
        direction=[0, 1], spread_degrees=50, order=57)])).z = -0.2
    # The case and the chambered round lie inside the receiver.
    pose.add(Node('Caura', port, [sprite(A('casing'), tuple(case['pivot']), tuple(case['canvas']), order['receiver'] - 1, False)]))

    # Trigger.
    tp = piv('trigger')
    trig = pose.add(Node('trigger', tp, [sprite(A('trigger'), tp, canvas, order['trigger']),
                                         {'type': 'ClipPlayer', 'clips': ['#trigger_back', '#trigger_idle']},
                                         source('magazine/dry_click'), volume([0.1, -0.3], [1.2, 1.0])]))
    clips['trigger_back'] = rot_clip(0, -12, 0.04)
    clips['trigger_idle'] = rot_clip(-12, 0, 0.06)
    trig.comps.append({'type': 'gatlingtrigger', 'fireRate': 0.085, 'shortRed': False, 'noReload': False,
                       'doubleBarrel': False, 'GunShot': SND('machinegun/shot_762'),
                       'Shells_falls': SND('machinegun/cases_fall'), 'Locked': SND('magazine/dry_click'),
                       'SmokedBarrel': SND('machinegun/barrel_hiss')})

    # Charging handle: "rel_button" under a holder, at rest at local (0, 0, 0).
    hp = piv('charging_handle')
    holder = pose.add(Node('rel_base', hp, []))
    rel = holder.add(Node('rel_button', hp, [sprite(A('charging_handle'), hp, canvas, order['charging_handle']),
                                             {'type': 'ClipPlayer', 'clips': ['#rel_part_back2', '#rel_part_fwd2', '#UbaciMetak']},
                                             {'type': 'AnimController', 'controller': '#rel_rest'},
                                             source('mech/slide_back', 0.7), volume([0.0, 0.0], [1.2, 0.6])]))
    clips['rel_part_back2'] = {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.06, [TRAVEL, 0, 0]]])]}
    clips['rel_part_fwd2'] = {'tracks': [track('', 'position', [[0, [TRAVEL, 0, 0]], [0.05, [0, 0, 0]]])]}
    clips['UbaciMetak'] = {'length': 0.1, 'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.1, [0, 0, 0]]])]}
    ctls['rel_rest'] = {'default': 'rel_rest', 'states': [{'name': 'rel_rest', 'clip': {'tracks': [track('', 'position', [[0, [0, 0, 0]]])]}}]}
    pose.add(Node('Metak', port, [sprite(A('cartridge'), tuple(cart['pivot']), tuple(cart['canvas']), order['receiver'] - 1, False)]))
    pose.children[-1].rot = [0, 0, -90]
    rel.comps.append({'type': 'gizmo', 'XlockMin': 0.0, 'XlockMax': TRAVEL, 'pistol': False, 'Transp': False,
                      'metakCev': 'GunPose/Metak', 'Gun_Reload_Back': SND('mech/slide_back'),
                      'Gun_Reload_Fwd': SND('mech/slide_forward'), 'Bull_Fall': SND('magazine/round_drop'),
                      'Shell_Fall': SND('machinegun/cases_fall')})

    # Selector: the safety lever's swipes and the three positions of "Kocnica" on one part. Both
    # go toward fire with a swipe down and toward safe with a swipe up (the lever inverted). The
    # selector alone sounds a step; the safety lever's part of the work is silent.
    sp = piv('selector')
    lock = pose.add(Node('lock', sp, [{'type': 'ClipPlayer', 'clips': ['#locked_auto']}, source('mech/safety_on'),
                                      volume([0.0, 0.0], [1.2, 1.0]),
                                      {'type': 'swipeHoriz', 'vertical': True, 'invert': True},
                                      {'type': 'kalasLock', 'on': SND('mech/safety_on'), 'off': SND('magazine/safety_refuse')}]))
    # The lever's own clip holds it where it sits (a zero position would move its touch area).
    clips['locked_auto'] = {'length': 0.1, 'tracks': [track('', 'position', [[0, r3(lock.local())], [0.1, r3(lock.local())]])]}
    lock.add(Node('Kocnica', sp, [sprite(A('selector'), sp, canvas, order['selector']),
                                  {'type': 'AnimController', 'controller': '#kocnica'}]))
    safe, auto, semi = 0, -30, -60
    ctls['kocnica'] = {'default': 'safe', 'states': [
        {'name': 'safe', 'clip': rot_clip(safe, safe, 0.01)}, {'name': 'locked_auto', 'clip': rot_clip(safe, auto, 0.12)},
        {'name': 'auto_locked', 'clip': rot_clip(auto, safe, 0.12)}, {'name': 'auto_semi', 'clip': rot_clip(auto, semi, 0.12)},
        {'name': 'semi_auto', 'clip': rot_clip(semi, auto, 0.12)}]}

    # Belt box, starting out of its mount, with the belt in it.
    bp = piv('box')
    box = pose.add(Node('clip', bp, [sprite(A('box'), bp, canvas, order['box']), {'type': 'AnimController', 'controller': '#clip'},
                                     source('mech/mag_in'), volume([0.0, 0.0], [2.2, 2.2])]))
    b = box.local()
    out = add3(b, [0, -1.5, 0])
    ctls['clip'] = {'default': 'clip_out', 'states': [
        {'name': 'clip_out', 'clip': {'tracks': [track('', 'position', [[0, out]])]}},
        {'name': 'clip_down', 'clip': {'tracks': [track('', 'position', [[0, r3(b)], [0.2, out]])]}},
        {'name': 'clip_up', 'clip': {'tracks': [track('', 'position', [[0, out], [0.12, r3(b)]])]}}]}
    belt = box.add(Node('clipGO', bp, []))
    # Cartridge 1 is the belt's tail, deepest in the box; 50 is at its mouth, under the chute
    # that leads into the receiver. The belt stays in the box: out of its mount it goes with it.
    for k in range(1, BELT + 1):
        row, col = divmod(k - 1, 10)
        at = (bp[0] - 78 + col * 17 + (8 if row % 2 else 0), bp[1] + 67 - row * 38)
        belt.add(Node('MetakR%d' % k, at, [sprite(A('cartridge'), tuple(cart['pivot']), tuple(cart['canvas']), order['box'] + 1)]))
    box.comps.append({'type': 'clip_script', 'objToMove': 'GunPose/rel_base/rel_button', 'clip_in': SND('mech/belt_links'),
                      'clip_out': SND('mech/mag_out'), 'gatling': True, 'noReload': False, 'Transp': False,
                      'plocica': False, 'releaseBolt': False})

    root.comps.append({'type': '_toolScript', 'scrFIRE': 'GunPose/trigger', 'scrRELOAD': rel.path(), 'scrLOCK': lock.path(),
                       'scrCLIP': 'GunPose/clip', 'scrAttGrenade': None, 'scrSilencer': None, 'scrGunStock': None,
                       'scrFrontHandle': None, 'scrRammingRod': None})
    root.scale = [0.72, 0.72, 1]
    rj = root.to_json()
    rj['scale'] = r3(root.scale)
    return {'format': 'gunroom-prefab', 'version': 1, 'root': rj, 'clips': copy.deepcopy(clips),
            'controllers': copy.deepcopy(ctls)}


if __name__ == '__main__':
    with open(OUT, 'w') as f:
        json.dump(build(), f, indent=1)
        f.write('\n')
    print('ok')
