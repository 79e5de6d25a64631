#!/usr/bin/env python3
"""Writes the calibres' shots, assets/sounds/shots/shot_NAME.json and shot_NAME_metal.json.

Every shot is made of the same few layers: the shock front (a doublet click), the muzzle blast
(driven noise through a band closing as the gas cools), the gas body (pink noise under 1-2 kHz),
the thump (a falling tone: the calibre's weight), and the calibre's own extras (the bullet's
N-wave, a revolver's cylinder gap, black powder burning, the flare's hiss, the musket's echoes).
The sound gate holds each calibre to its voice (tools/sfx/README.md, "Calibre voices") and every
two calibres at least 5 dB apart over the third-octave bands, so each has its spectral place:
where its blast peaks, how much body it has below 200 Hz, how much air above 6 kHz.

`NAME_metal` is the same shot (its own seed) with a steel target struck 40 ms later, for the metal
theme (heavier calibres strike it sooner and harder); it is at least 1.6 s long so that the
plate rings out.

Run through tools/generators.sh; the JSON files are generated, edit this file instead.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sounds', 'shots')


def r(v):
    return round(v, 6)


def hp(freq, stages=1, q=0.707):
    f = {'type': 'highpass', 'freq': r(freq), 'q': q}
    if stages > 1:
        f['stages'] = stages
    return f


def lp(freq, stages=1, q=0.707, to=None, time=None):
    f = {'type': 'lowpass', 'freq': r(freq), 'q': q}
    if stages > 1:
        f['stages'] = stages
    if to is not None:
        f['sweep_to'] = r(to)
        f['sweep_time'] = r(time)
    return f


def bp(freq, q=1.0):
    return {'type': 'bandpass', 'freq': r(freq), 'q': q}


def peak(freq, gain, q=0.8):
    return {'type': 'peaking', 'freq': r(freq), 'q': q, 'gain_db': r(gain)}


def env(attack, hold, decay):
    return {'attack': r(attack), 'hold': r(hold), 'decay': r(decay), 'release': 0.005}


def crack(gain, low=1400, high=9000, start=0.0):
    """The shock front leaving the muzzle: a doublet a fraction of a millisecond long."""
    return {'name': 'shock front', 'start': r(start),
            'source': {'type': 'click', 'shape': 'doublet', 'width': 0.0004},
            'envelope': {'attack': 0, 'hold': 0.001, 'decay': 0.0, 'release': 0.005},
            'filters': [{'type': 'highpass', 'freq': low, 'q': 0.6}, lp(high)], 'gain_db': r(gain)}


def blast(gain, hold, decay, low, high, closes_to, color='white', attack=0.0003, shape=(),
          start=0.0002, drive=2.5):
    """The muzzle blast: driven noise whose band closes from `high` to `closes_to` as it fades."""
    return {'name': 'muzzle blast', 'start': r(start), 'source': {'type': 'noise', 'color': color},
            'envelope': env(attack, hold, decay),
            'filters': [hp(low, 2), lp(high, 2, to=closes_to, time=hold + decay / 2)] + list(shape),
            'drive': drive, 'gain_db': r(gain)}


def body(gain, hold, decay, high, low=110, attack=0.0008, start=0.0005):
    """The gas body: pink noise under `high`."""
    return {'name': 'gas body', 'start': r(start), 'source': {'type': 'noise', 'color': 'pink'},
            'envelope': env(attack, hold, decay), 'filters': [hp(low, 2), lp(high, 2)],
            'drive': 1.5, 'gain_db': r(gain)}


def thump(gain, freq, decay, hold=0.006, start=0.0, sweep_from=2.2):
    """The weight of the charge: a tone falling onto `freq`."""
    return {'name': 'thump', 'start': r(start),
            'source': {'type': 'tone', 'freq': r(freq), 'sweep_from': sweep_from, 'sweep_time': 0.03},
            'envelope': env(0.0005, hold, decay), 'gain_db': r(gain)}


def gap(jet_gain, hiss_gain, freq, hiss_decay):
    """A revolver's cylinder gap: a jet of gas as the bullet jumps into the barrel."""
    return [{'name': 'cylinder gap jet', 'start': 0.0003,
             'source': {'type': 'click', 'shape': 'pulse', 'width': 8e-05},
             'envelope': {'attack': 0, 'hold': 0.001, 'decay': 0.0, 'release': 0.005},
             'filters': [bp(freq), hp(2000)], 'gain_db': r(jet_gain)},
            {'name': 'cylinder gap hiss', 'start': 0.0003, 'source': {'type': 'noise', 'color': 'white'},
             'envelope': env(0.0003, 0.006, hiss_decay), 'filters': [bp(freq, 0.8)],
             'gain_db': r(hiss_gain)}]


def powder_burn(gain, decay, high=2500, closes_to=900):
    """Black powder burning on after the ball has left: a slow, dark rush."""
    return {'name': 'powder burn', 'start': 0.002, 'source': {'type': 'noise', 'color': 'pink'},
            'envelope': env(0.004, 0.02, decay),
            'filters': [hp(250), lp(high, to=closes_to, time=decay)], 'gain_db': r(gain)}


def echo(t, gain, high):
    """The report coming back from a far bank or a wood line: dark, soft-edged, late."""
    return {'name': 'echo', 'start': r(t), 'source': {'type': 'noise', 'color': 'pink'},
            'envelope': env(0.025, 0.03, 0.35), 'filters': [hp(90, 2), lp(high, 2)],
            'gain_db': r(gain)}


def room(decay, size, wet):
    return {'type': 'room', 'decay': decay, 'size': size, 'damping': 0.6, 'wet': wet,
            'reflections': 14, 'predelay': 0.004}


def steel(t, freq, decay, gain):
    """The metal theme's target: a steel plate struck `t` s after the shot, and the bullet's
    splash on it (4 dB under the plate)."""
    return [
        {'name': 'steel plate struck', 'start': t,
         'source': {'type': 'modes', 'freq': freq, 'count': 28, 'spread': 7, 'decay': decay, 'tilt': 0.5,
                    'rolloff': -2, 'excite': 0.0008},
         'envelope': {'attack': 0, 'hold': decay, 'decay': 0.05, 'release': 0.005}, 'gain_db': gain},
        {'name': 'bullet splash on steel', 'start': t, 'source': {'type': 'noise', 'color': 'white'},
         'envelope': {'attack': 0.0001, 'hold': 0.001, 'decay': 0.02, 'release': 0.005},
         'filters': [{'type': 'highpass', 'freq': 2500, 'q': 0.707}], 'gain_db': gain - 4},
    ]


def shot(name, seed, length, layers, reverb, limiter, fade, target, peak_dbfs=-1.0, master_hp=90):
    """A calibre's shot; `target` is its steel plate for the metal theme (steel())."""
    return name, target, {
        'kind': 'shot', 'length': length, 'seed': seed, 'peak_dbfs': peak_dbfs, 'variants': 4,
        'vary': {'pitch': 0.03, 'gain_db': 0.75}, 'layers': layers,
        'filters': [hp(master_hp, 2)], 'reverb': reverb,
        'limiter': {'threshold_db': limiter, 'release': 0.03}, 'fade': fade}


SHOTS = [
    # .22LR (Velo Wood, Carvel, Tessa): a soft, thin snap in a small room, its blast peaking
    # near 2.5 kHz with little under 1 kHz or over 6 kHz.
    shot('shot_22lr', 2201, 0.9, [
        crack(6, 1800, 6000),
        blast(-2, 0.004, 0.04, 900, 5000, 2200, shape=[peak(2500, 6, 1.2)]),
        body(-14, 0.01, 0.04, 1500, low=400),
        thump(-30, 160, 0.03),
    ], room(0.55, 0.7, 0.18), -10, 0.3, steel(0.06, 900, 0.5, -10), peak_dbfs=-6),
    # 6 mm (the pocket pistol): the smallest pop, all of it high (4-8 kHz).
    shot('shot_6mm', 601, 0.8, [
        crack(5, 3000, 10000),
        blast(-6, 0.002, 0.03, 1500, 10000, 5000, shape=[peak(5500, 6, 1.0)]),
        body(4, 0.008, 0.035, 2000, low=600),
    ], room(0.5, 0.6, 0.15), -9, 0.3, steel(0.05, 1000, 0.45, -12), peak_dbfs=-7, master_hp=300),
    # 9 mm (Brum): a sharp blast centred on 1-1.6 kHz, a little body.
    shot('shot_9mm', 901, 1.2, [
        crack(12, 1500, 8000),
        blast(0, 0.02, 0.06, 500, 4000, 1500, shape=[peak(1250, 7, 1.0)]),
        body(-10, 0.014, 0.08, 1200, low=300),
        thump(-10, 110, 0.09),
    ], room(0.8, 1.0, 0.3), -13, 0.3, steel(0.05, 700, 0.7, -6), peak_dbfs=-3),
    # .357 Magnum (Corvan): the loudest handgun, a long hot blast and a bright cylinder gap jet,
    # air up to 12 kHz and a solid body.
    shot('shot_357', 3571, 1.5, [
        crack(15, 1300, 12000),
        blast(2, 0.03, 0.07, 300, 12000, 5000, shape=[peak(8000, 5, 0.8)]),
        body(0, 0.02, 0.1, 1400),
        thump(-2, 95, 0.12),
    ] + gap(14, -4, 8000, 0.05), room(1.0, 1.1, 0.34), -20, 0.3, steel(0.04, 620, 0.8, -4)),
    # .380 revolver with the longer barrel (Ranch): round, its weight at 500-1000 Hz, dark on top.
    shot('shot_380', 3801, 1.2, [
        crack(14, 1600, 5000),
        blast(-1, 0.022, 0.065, 350, 3500, 900, shape=[peak(750, 6, 1.0)]),
        body(-4, 0.016, 0.07, 900, low=250),
        thump(-16, 120, 0.06),
    ] + gap(0, -22, 3000, 0.015), room(0.85, 1.0, 0.3), -12, 0.3, steel(0.05, 720, 0.7, -6),
        peak_dbfs=-3),
    # .380 snub (Serpa): the short barrel, sharp at 3-4 kHz with a gap jet, yet some body.
    shot('shot_380_snub', 3811, 1.1, [
        crack(8, 1800, 8000),
        blast(0, 0.02, 0.055, 1500, 7000, 3500, shape=[peak(3500, 6, 1.0)]),
        body(-8, 0.014, 0.05, 1500, low=600),
        thump(-4, 130, 0.08),
    ] + gap(12, -10, 6000, 0.02), room(0.75, 0.9, 0.26), -12, 0.3, steel(0.05, 760, 0.65, -6),
        peak_dbfs=-4),
    # .45 black powder (the Duelmark percussion pistol): a slow rise, a dull boom peaking near
    # 500 Hz, powder burning on, nothing bright.
    shot('shot_45bp', 4501, 1.8, [
        crack(14, 1500, 6000),
        blast(0, 0.02, 0.09, 300, 4000, 900, color='pink', attack=0.0012, shape=[peak(500, 5, 1.0)]),
        body(-4, 0.02, 0.18, 700, low=200, attack=0.002),
        thump(-8, 80, 0.14),
        powder_burn(-8, 0.16, 1500, 600),
    ], room(1.2, 1.2, 0.36), -15, 0.3, steel(0.08, 560, 0.8, -5), peak_dbfs=-2),
    # .58 black powder (the Marlow musket): the longest, deepest boom, rolling away over a few
    # late, dark echoes out to 2 s and more.
    shot('shot_58bp', 5801, 3.4, [
        crack(16, 1400, 6000),
        blast(0, 0.03, 0.12, 250, 3000, 700, color='pink', attack=0.0015, shape=[peak(400, 4, 1.0)]),
        body(-6, 0.03, 0.3, 400, low=80, attack=0.003),
        thump(-10, 58, 0.35, hold=0.02),
        powder_burn(-8, 0.22, 1200, 500),
        echo(0.52, -5, 700),
        echo(0.81, -12, 600),
        echo(1.38, -17, 500),
        echo(2.02, -22, 450),
    ], room(1.5, 1.4, 0.4), -14, 0.6, steel(0.07, 480, 0.9, -4), master_hp=40),
    # 12 gauge (Brask): big and wide, a long blast over 0.5-3 kHz on a heavy body.
    shot('shot_12ga', 1201, 2.0, [
        crack(13, 1200, 9000),
        blast(1, 0.03, 0.07, 400, 5000, 2000, shape=[peak(1500, 3, 0.5)]),
        body(-4, 0.02, 0.16, 1000, attack=0.0008),
        thump(-6, 72, 0.2, hold=0.015),
    ], room(1.4, 1.4, 0.38), -21, 0.45, steel(0.04, 520, 0.9, -3), master_hp=45),
    # .45-70 (the Ostra lever rifle): the bullet's N-wave crack bright over 4-10 kHz, then a big
    # blast on a deep body, hollow in the middle.
    shot('shot_4570', 4571, 2.0, [
        {'name': 'bullet crack (N-wave)', 'source': {'type': 'nwave', 'duration': 0.00045, 'rise': 2e-05},
         'envelope': {'attack': 0, 'hold': 0.002, 'decay': 0.0, 'release': 0.0005},
         'filters': [hp(700)], 'gain_db': 2},
        crack(13, 1200, 12000, start=0.0012),
        blast(1, 0.014, 0.07, 260, 9000, 5000, shape=[peak(6000, 3, 0.7), peak(1200, -5, 0.8)],
              start=0.0014),
        body(-8, 0.015, 0.14, 600, start=0.0017),
        thump(-11, 65, 0.2, start=0.0012, hold=0.012),
    ], room(1.4, 1.3, 0.36), -14, 0.45, steel(0.06, 450, 1.0, -2), master_hp=45),
    # The 1 inch flare (Lumen): a hollow thump from the wide barrel (its weight near 500 Hz),
    # then the flare hissing away 10-15 dB under it; far quieter than a shotgun.
    shot('shot_flare', 2541, 1.6, [
        crack(12, 1500, 7000),
        {'name': 'barrel thump', 'start': 0.0, 'source': {'type': 'noise', 'color': 'pink'},
         'envelope': env(0.002, 0.02, 0.12), 'filters': [bp(480, 1.6), hp(300, 2)], 'drive': 1.5,
         'gain_db': 6},
        thump(-5, 190, 0.1, sweep_from=1.8),
        {'name': 'flare burning away', 'start': 0.09, 'source': {'type': 'noise', 'color': 'white'},
         'envelope': env(0.04, 0.3, 0.7), 'filters': [hp(3000), lp(9000)],
         'tremolo_rate': 31, 'tremolo_depth': 0.35, 'gain_db': -19.5},
    ], room(0.9, 1.0, 0.16), -12, 0.4, steel(0.12, 600, 0.6, -8), peak_dbfs=-9, master_hp=140),
]


def write(name, recipe):
    with open(os.path.join(OUT, name + '.json'), 'w') as f:
        json.dump(recipe, f, indent=2)
        f.write('\n')


def main():
    for name, target, recipe in SHOTS:
        write(name, recipe)
        metal = dict(recipe, seed=recipe['seed'] + 1000, length=max(recipe['length'], 1.6),
                     layers=recipe['layers'] + target)
        write(name + '_metal', metal)


if __name__ == '__main__':
    main()
