# Writes the rig templates of the two tube-fed long guns: assets/prefabs/rigs/row00.json (the
# Brask pump shotgun) and assets/prefabs/rigs/row03.json (the Ostra lever gun), from the parts
# under assets/art/weapons/row00_brask and row03_ostra (tools/art/longguns/).
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import contextlib, io
from counter import COUNTER_OUTLINE, COUNTER_Z  # noqa: E402
import flash  # noqa: E402
from puff import BLACK_POWDER, PUFF  # noqa: E402
with contextlib.redirect_stdout(io.StringIO()):
    from rigs import Node, sprite, volume, track, r3, OUT  # the revolver generator's helpers

SND = 'sounds/longgun/'  # the long guns' own sounds
MECH = 'sounds/mech/'  # the mechanical sounds every family shares


def audio_src(volume=1.0):
    return {'type': 'AudioSource', 'volume': volume}


def rel(at, parent):
    return [(at[0] - parent[0]) / 100.0, -(at[1] - parent[1]) / 100.0]


def rot_state(name, a0, a1, t):
    keys = [[0, [0, 0, a0]], [t, [0, 0, a1]]] if t > 0 else [[0, [0, 0, a1]]]
    return {'name': name, 'clip': {'tracks': [track('', 'rotation', keys)]}}


def particles(sprite_path, canvas, order, **kw):
    c = {'type': 'ParticleSystem', 'max_particles': 40, 'duration': 0, 'looping': False, 'emission_rate': 0,
         'start_lifetime': [0.9, 1.2], 'start_speed': [3, 5], 'start_size': [1, 1], 'start_rotation': [0, 360],
         'start_color': [1, 1, 1, 1], 'end_color': [1, 1, 1, 1], 'gravity': [0, -14], 'direction': [-0.4, 1],
         'spread_degrees': 25, 'world_space': True, 'sprite': sprite_path, 'order': order}
    c.update(kw)
    return c


def smoke(order, **kw):
    c = {'type': 'ParticleSystem', 'max_particles': 80, 'duration': 0, 'looping': False, 'emission_rate': 0,
         'start_lifetime': [0.6, 1.4], 'start_speed': [0.3, 1.4], 'start_size': [0.25, 0.7],
         'start_color': [0.82, 0.82, 0.8, 0.45], 'end_color': [0.75, 0.75, 0.75, 0], 'gravity': [0, 0.6],
         'direction': [1, 0.3], 'spread_degrees': 60, 'shape_radius': 0.08, 'world_space': True,
         'sprite': 'fx/smoke_puff', 'order': order, **PUFF}
    c.update(kw)
    return c


def build(g):
    W, H = g['canvas']
    cv = (W, H)
    d = g['dir']
    A = lambda n: 'weapons/%s/%s' % (d, n)
    parts = {p['name']: p for p in json.load(open(os.path.join(os.path.dirname(OUT), '..', 'art', 'weapons', d, 'parts.json')))['parts']}
    piv = lambda n: tuple(parts[n]['pivot'])
    centre = (W / 2, H / 2)
    order = {n: i * 10 for i, n in enumerate(g['stack'])}
    clips, ctls = {}, {}
    root = Node(g['root'], centre, [])
    root.scale = [g['scale'], g['scale'], 1]
    lever = g['lever']

    for n in ('stock', 'barrel', 'receiver'):
        root.add(Node(n, centre, [sprite(A(n), None, order[n], cv)]))

    # Trigger: the part takes the touches; its blade "okidac" turns.
    tp = piv('trigger')
    trig = root.add(Node('trigger', tp, [
        dict({'type': 'shotguntrigger', 'fireRate': g['fireRate'], 'lockFree': g['lockFree'], 'brask': not lever, 'Ostra': lever,
              'Transp': lever, 'SemiAuto': lever, 'Oroz': lever,
              # The calibre's shot and its metal version, shared with the other weapons.
              'GunShot': 'sounds/shots/' + g['shot'], 'GunShotMetal': 'sounds/shots/' + g['shot'] + '_metal',
              'Locked': SND + 'dry_click', 'LockedReleased': SND + 'trigger_release'},
             **{'ZombieHit%d' % i: 'sounds/theme/zombie_hit_%d' % i for i in range(1, 6)},
             **{'ZombieAct%d' % i: 'sounds/theme/zombie_growl_%d' % i for i in range(1, 6)},
             **{'Glass%d' % i: 'sounds/theme/glass_break_%d' % i for i in range(1, 5)}),
        {'type': 'ClipPlayer', 'clips': ['#trigger_back', '#trigger_idle']}, audio_src(),
        volume(g['trigger_vol'][0], g['trigger_vol'][1])]))
    trig.add(Node('okidac', tp, [sprite(A('trigger'), tp, order['trigger'], cv)]))
    # The trigger sits inside the lever's loop: its touch volume lies in front of the lever's.
    trig.z = -0.05
    ta = g['trigger_angle']
    clips['trigger_back'] = {'tracks': [track('okidac', 'rotation', [[0, [0, 0, 0]], [0.12, [0, 0, ta]]])]}
    clips['trigger_idle'] = {'tracks': [track('okidac', 'rotation', [[0, [0, 0, ta]], [0.1, [0, 0, 0]]])]}

    # Muzzle flash, smoke and the emitters of the action.
    mz = g['muzzle']
    fx = root.add(Node('eff_pucaj', mz, [{'type': 'ParticleSystem', 'max_particles': 80, 'duration': 0.05, 'looping': False,
        'emission_rate': 0, 'burst': 55, 'start_lifetime': [0.06, 0.2], 'start_speed': [4, 16], 'start_size': [0.2, 0.6],
        'start_color': [1, 0.95, 0.65, 1], 'end_color': [1, 0.35, 0.05, 0], 'direction': [1, 0.02], 'spread_degrees': 30,
        'shape_radius': 0.06, 'world_space': True, 'sprite': 'weapons/row08_corvan/spark', 'order': 200}]))
    fx.z = -0.2
    fx.add(Node('Core', mz, [flash.core(g['flash'], 201)]))
    # Black powder leaves a bigger cloud that lingers and hangs over the muzzle.
    muzzle_smoke = (dict(start_lifetime=[1.6, 3.4], start_speed=[0.2, 1.5], start_size=[0.5, 1.2], shape_radius=0.3, gravity=[0, 0.25],
                         start_color=[0.92, 0.91, 0.88, 0.7], end_color=[0.8, 0.79, 0.77, 0], **BLACK_POWDER)
                    if g.get('black_powder') else dict(start_speed=[0.8, 2.6]))
    root.add(Node('Smoke', mz, [smoke(190, direction=[1, 0.15], **muzzle_smoke)])).z = -0.15
    root.add(Node('smoke', mz, [smoke(189, looping=False, duration=1.6, emission_rate=14, start_lifetime=[1.2, 2.2],
                                      start_speed=[0.1, 0.5], direction=[0.2, 1], start_color=[0.8, 0.8, 0.8, 0.3])])).z = -0.15
    port = g['port']
    loose = g['loose']
    # The thrown case and round: square pictures (tools/art/longguns), a unit across as the rig is shown.
    root.add(Node('Caure', port, [particles(A(loose['case'] + '_fly'), None, 180, start_size=[1, 1], direction=g['eject_dir'])])).z = -0.3
    root.add(Node('Meci', port, [particles(A(loose['round'] + '_fly'), None, 181, start_size=[1, 1], direction=g['eject_dir'])])).z = -0.3
    root.add(Node('SmokeC', port, [smoke(182, direction=[0, 1], start_speed=[0.2, 0.9], start_size=[0.15, 0.4])])).z = -0.25
    lc = g['loose_canvas']
    cpos = g['chamber_at']
    root.add(Node('Caura', cpos, [sprite(A(loose['case']), (lc[0] / 2, lc[1] / 2), order['chamber'], lc, enabled=False)]))
    root.add(Node('metakCev', cpos, [sprite(A(loose['round']), (lc[0] / 2, lc[1] / 2), order['chamber'], lc, enabled=False)]))

    # The action.
    bp = piv('bolt')
    gz = {'type': 'gizmoShotgun', 'XlockMin': 0, 'XlockMax': g['xlock'], 'leverAction': lever, 'sacmara': False, 'gatling': False,
          'Transp': lever, 'invert': False, 'vertical': False, 'metakCev': 'metakCev',
          'Gun_Reload_Back': MECH + g['snd_back'], 'Gun_Reload_Fwd': MECH + g['snd_fwd'],
          'Bull_Fall': SND + g['round_drop'], 'Shell_Fall': SND + g['case_drop']}
    if lever:
        # The lever pivot carries both actions, the thrown lever and the rotary lever (the toggle
        # picks one). The pivot itself turns: the strokes' clips swing it open and shut, the rotary
        # lever turns it by hand; the lever "Repertir" and the touch volume turn with it.
        lp = piv('lever')
        rot = {'type': 'gizmoShotgunTest', 'enabled': False, 'leverAction': True, 'Transp': True, 'metakCev': 'metakCev',
               'maxRotation': 48, 'Gun_Reload_Back': gz['Gun_Reload_Back'], 'Gun_Reload_Fwd': gz['Gun_Reload_Fwd'],
               'Bull_Fall': gz['Bull_Fall'], 'Shell_Fall': gz['Shell_Fall'], 'izmedju': SND + 'lever_between'}
        rb = root.add(Node('rel_button', lp, [gz, rot, {'type': 'ClipPlayer', 'clips': ['#rel_part_back2', '#rel_part_fwd2']},
                                              audio_src(), volume(g['action_vol'][0], g['action_vol'][1])]))
        rb.add(Node('Repertir', lp, [sprite(A('lever'), lp, order['lever'], cv), {'type': 'AnimController', 'controller': '#repertir'}]))
        clips['rel_part_back2'] = {'tracks': [track('', 'rotation', [[0, [0, 0, 0]], [0.13, [0, 0, 48]]])]}
        clips['rel_part_fwd2'] = {'tracks': [track('', 'rotation', [[0, [0, 0, 48]], [0.12, [0, 0, 0]]])]}
        ctls['repertir'] = {'default': 'repetirIdle', 'states': [rot_state('repetirIdle', 0, 0, 0), rot_state('repetirLevo', 0, 0, 0.13),
                                                                   rot_state('repetirDesno', 0, 0, 0.12)]}
        rail = root.add(Node('BoltRail', bp, []))
        rail.add(Node('bolt', bp, [sprite(A('bolt'), bp, order['bolt'], cv),
                                   {'type': 'LeverLink', 'lever': 'rel_button', 'leverChild': 'rel_button/Repertir',
                                    'maxAngle': 48, 'travel': g['bolt_travel']}]))
        tg = root.add(Node('ActionToggle', g['toggle_at'], [
            {'type': 'leverActionToggle', 'action': 'rel_button', 'markSwipe': 'ActionToggle/swipe', 'markRotary': 'ActionToggle/rotary',
             'click': MECH + 'safety_on'}, audio_src(), volume([0, 0], [1.0, 1.0])]))
        tg.z = -0.3
        for n in ('swipe', 'rotary'):
            tg.add(Node(n, None, [sprite(A('toggle_' + n), (50, 50), 310, (100, 100))]))
        hp = piv('hammer')
        ham = root.add(Node('oroz', hp, [sprite(A('hammer'), hp, order['hammer'], cv), {'type': 'AnimController', 'controller': '#oroz'},
                                         {'type': 'orozShotgun', 'cock': SND + 'hammer_cock'}, audio_src(),
                                         volume(g['hammer_vol'][0], g['hammer_vol'][1])]))
        ctls['oroz'] = {'default': 'orozIdle', 'states': [rot_state('orozIdle', 0, 0, 0), rot_state('orozHalfCock', 0, 14, 0.08),
                                                            rot_state('orozFullCock', 20, 32, 0.07), rot_state('orozDeCock', 32, 0, 0.16),
                                                            rot_state('orozDeCockF', 32, 0, 0.03)]}
        gp = piv('loading_gate')
        root.add(Node('LoadingGate1', gp, [sprite(A('loading_gate'), gp, order['loading_gate'], cv),
                                           {'type': 'AnimController', 'controller': '#gate'}]))
        ctls['gate'] = {'default': 'gateClosed', 'states': [rot_state('gateOpen', 0, 6, 0.05), rot_state('gateClosed', 6, 0, 0.06)]}
        # The rounds in the see-through tube, from the receiver end forward: the spring pushes them back.
        for i, x in enumerate(g['tube_x']):
            t = root.add(Node('MetakT%d' % (i + 1), (x, g['tube_y']), [sprite(A(loose['round']), (lc[0] / 2, lc[1] / 2), order['tube'], lc, enabled=False)]))
            t.scale = [0.8, 0.62, 1]
    else:
        pp = piv('pump')
        rail = root.add(Node('PumpRail', pp, []))
        rb = rail.add(Node('rel_button', pp, [gz, {'type': 'ClipPlayer', 'clips': ['#rel_part_back2', '#rel_part_fwd2', '#UbaciMetak']},
                                              audio_src(), volume(g['action_vol'][0], g['action_vol'][1])]))
        rb.add(Node('pump', pp, [sprite(A('pump'), pp, order['pump'], cv)]))
        rb.add(Node('bolt', bp, [sprite(A('bolt'), bp, order['bolt'], cv)]))
        x = g['xlock']
        clips['rel_part_back2'] = {'tracks': [track('', 'position', [[0, [0, 0, 0]], [0.12, [x, 0, 0]]])]}
        clips['rel_part_fwd2'] = {'tracks': [track('', 'position', [[0, [x, 0, 0]], [0.1, [0, 0, 0]]])]}
        clips['UbaciMetak'] = {'length': 0.2, 'tracks': [track('pump', 'visible', [[0, True]])]}
        sp = piv('safety')
        lock = root.add(Node('lock', sp, [{'type': 'swipeLockShotgun', 'on': MECH + 'safety_on', 'off': SND + 'dry_click'},
                                          {'type': 'ClipPlayer', 'clips': ['#locked_auto']}, audio_src(),
                                          volume([0, 0], [0.7, 0.5])]))
        lock.add(Node('slider', sp, [sprite(A('safety'), sp, order['safety'], cv)]))
        clips['locked_auto'] = {'tracks': [track('slider', 'position', [[0, [0, 0, 0]], [0.08, [0.1, 0, 0]]])]}

    # The loading port and the round that is dragged into it.
    lp_at = g['load_port']
    root.add(Node('LoadPort', lp_at, [volume([0, 0], g['load_port_size'])])).tag = 'cev'
    rest = g['round_rest']
    rd = root.add(Node('MetakDrag', rest, [sprite(A(loose['round']), (lc[0] / 2, lc[1] / 2), 300, lc),
        {'type': 'ClipPlayer', 'clips': ['#GranSpawn', '#GranUlazi', '#GranUlazi2']}, audio_src(),
        {'type': 'DragObject', 'distance': 21.5, 'leverAction': lever, 'grenadeIn': g['snd_load'], 'PatronOff': SND + 'refuse'},
        volume([0, 0], [lc[0] / 100.0 + 0.2, lc[1] / 100.0 + 0.25], moving=True)]))
    rd.z = -0.5
    r0 = rel(rest, centre)
    into = rel(lp_at, centre)
    z = -0.5
    push = g['push']
    clips['GranSpawn'] = {'tracks': [track('', 'position', [[0, [r0[0], r0[1], z]]]), track('', 'visible', [[0, True]]),
                                     track('', 'rotation', [[0, [0, 0, 0]]])]}
    clips['GranUlazi'] = {'length': 0.35, 'tracks': [
        track('', 'position', [[0, [into[0], into[1], z]], [0.25, [into[0] + push[0], into[1] + push[1], z]]]),
        track('', 'rotation', [[0, [0, 0, g['load_angle']]]]), track('', 'visible', [[0, True], [0.26, False]])]}
    clips['GranUlazi2'] = {'length': 0.75, 'tracks': [
        track('', 'position', [[0, [r0[0], r0[1], z]], [0.45, [into[0], into[1], z]], [0.65, [into[0] + push[0], into[1] + push[1], z]]]),
        track('', 'rotation', [[0, [0, 0, 0]], [0.4, [0, 0, g['load_angle']]]]), track('', 'visible', [[0, True], [0.66, False]])]}

    gui = root.add(Node('gui_bullets', (W - 160, 50), [{'type': 'bulletsNo', 'brojMetkova': g['capacity']}]))
    gui.z = COUNTER_Z
    gui.add(Node('txt_bullets_num', None, [{'type': 'TextMesh', 'outline': COUNTER_OUTLINE, 'text': '0/%d' % g['capacity'], 'char_size': 0.7, 'bold': True,
                                            'color': [0.95, 0.9, 0.75, 1]}]))

    path_rb = 'rel_button' if lever else 'PumpRail/rel_button'
    root.comps.append({'type': '_toolScript', 'scrFIRE': 'trigger', 'scrRELOAD': path_rb, 'scrLOCK': None if lever else 'lock',
                       'scrCLIP': None, 'scrAttGrenade': 'MetakDrag', 'scrSilencer': None, 'scrGunStock': None,
                       'scrFrontHandle': None, 'scrRammingRod': None})
    rj = root.to_json(centre)
    rj['position'] = [0, 0, 0]
    return {'format': 'gunroom-prefab', 'version': 1, 'root': rj, 'clips': clips, 'controllers': ctls}


GUNS = [
    {'file': 'row00.json', 'dir': 'row00_brask', 'root': 'rig_row00_brask', 'canvas': (1700, 480), 'scale': 1.0, 'lever': False,
     'stack': ['stock', 'barrel', 'chamber', 'pump', 'bolt', 'receiver', 'trigger', 'safety'],
     'capacity': 5, 'fireRate': 0.12, 'lockFree': False, 'shot': 'shot_12ga', 'trigger_angle': -14,
     'trigger_vol': ([0.05, -0.2], [0.7, 0.9]), 'muzzle': (1652, 149), 'flash': 5.0, 'port': (730, 150), 'eject_dir': [-0.35, 1],
     'loose': {'round': 'shell', 'case': 'casing'}, 'loose_canvas': (120, 36), 'chamber_at': (716, 159),
     'xlock': -1.4, 'action_vol': ([0.0, 0.0], [2.9, 0.9]), 'snd_back': 'pump_back', 'snd_fwd': 'pump_forward',
     'round_drop': 'shell_drop', 'case_drop': 'hull_drop', 'snd_load': SND + 'shell_load',
     'load_port': (760, 222), 'load_port_size': [1.6, 0.7], 'round_rest': (930, 400), 'push': [0.6, 0.1], 'load_angle': 0},
    {'file': 'row03.json', 'dir': 'row03_ostra', 'root': 'rig_row03_ostra', 'canvas': (1660, 460), 'scale': 1.0, 'lever': True,
     'stack': ['stock', 'barrel', 'tube', 'chamber', 'bolt', 'receiver', 'loading_gate', 'hammer', 'trigger', 'lever'],
     'capacity': 4, 'fireRate': 0.12, 'lockFree': True, 'shot': 'shot_4570', 'black_powder': True, 'trigger_angle': -12,
     'trigger_vol': ([0.05, -0.2], [0.6, 0.8]), 'muzzle': (1620, 147), 'flash': 4.2, 'port': (690, 128), 'eject_dir': [-0.3, 1],
     'loose': {'round': 'cartridge', 'case': 'casing'}, 'loose_canvas': (124, 30), 'chamber_at': (652, 147),
     'xlock': -1.0, 'bolt_travel': -1.0, 'action_vol': ([-2.0, -0.7], [1.6, 1.2]), 'hammer_vol': ([-0.3, 0.35], [0.8, 0.7]),
     'snd_back': 'lever_open', 'snd_fwd': 'lever_close', 'round_drop': 'round_drop', 'case_drop': 'case_drop', 'snd_load': MECH + 'tube_load',
     'load_port': (765, 190), 'load_port_size': [1.4, 0.6], 'round_rest': (1000, 380), 'push': [0.7, 0.0], 'load_angle': 0,
     'tube_x': [1200, 1300, 1400, 1500], 'tube_y': 179, 'toggle_at': (150, 80)},
]

if __name__ == '__main__':
    for g in GUNS:
        with open(os.path.join(OUT, g['file']), 'w') as f:
            json.dump(build(g), f, indent=1)
            f.write('\n')
    print('ok')
