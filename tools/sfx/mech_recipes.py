#!/usr/bin/env python3
"""Writes the shared mechanical sounds, assets/sounds/mech/NAME.json (asset path sounds/mech/NAME).

Every sound is a few dense, short transients built from the same parts: a strike (a click, a
knock of filtered noise and a bank of 10-30 metal modes), a scrape (noise through a sweeping
band-pass: a slide or a bolt travelling), a spring (a faint high bank) and grains (many tiny
strikes: powder, links). Each recipe renders three versions. The list of sounds and what each
is for is in tools/sfx/README.md ("Mechanical sounds for every family").

Run through tools/generators.sh; the JSON files are generated, edit this file instead.
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sounds', 'mech')


def r(v):
    return round(v, 6)


# The ring of hardened steel struck hard (a slide, bolt, lever or pump meeting its stop): a bank of
# modes over 2-8 kHz whose 60 dB decay is this long at 2 kHz, so that the band falls 30 dB over
# about 30-80 ms after the impact (the sound gate's impact rule).
STEEL = 0.12


def steel_ring(t, gain, decay, name):
    return [{'name': name + ' steel', 'start': r(t),
             'source': {'type': 'modes', 'freq': 2000, 'count': 18, 'spread': 4, 'decay': decay,
                        'tilt': 0.35, 'rolloff': -1, 'excite': 0.0003},
             'envelope': {'attack': 0, 'hold': r(decay), 'decay': 0.02, 'release': 0.003}, 'gain_db': r(gain)}]


def strike(t, freq, gain=0.0, count=20, spread=5.0, decay=0.05, knock=1200.0, click=2200.0, name='strike',
           knock_decay=0.015, knock_db=-3.0, ring_db=-5.0, steel=0.0, steel_db=-4.0):
    """A part hitting a stop: a sharp click, a knock of the part's body, its metal ringing briefly;
    with `steel` (a decay, s), hardened steel ringing on over 2-8 kHz as well."""
    return (steel_ring(t, gain + steel_db, steel, name) if steel else []) + [
        {'name': name + ' click', 'start': r(t), 'source': {'type': 'click', 'shape': 'impulse'},
         'filters': [{'type': 'highpass', 'freq': click, 'q': 0.707}],
         'envelope': {'attack': 0, 'hold': 0, 'decay': 0.002, 'release': 0.0005}, 'gain_db': r(gain)},
        {'name': name + ' knock', 'start': r(t), 'source': {'type': 'noise', 'color': 'pink'},
         'filters': [{'type': 'bandpass', 'freq': knock, 'q': 1.2}],
         'envelope': {'attack': 0.0001, 'hold': 0.0008, 'decay': knock_decay, 'release': 0.002},
         'gain_db': r(gain + knock_db)},
        {'name': name + ' ring', 'start': r(t),
         'source': {'type': 'modes', 'freq': freq, 'count': count, 'spread': spread, 'decay': decay,
                    'tilt': 0.6, 'rolloff': -2, 'excite': 0.0006},
         'envelope': {'attack': 0, 'hold': r(decay), 'decay': 0.02, 'release': 0.003}, 'gain_db': r(gain + ring_db)},
    ]


def thud(t, freq, gain=0.0, decay=0.03, name='thud'):
    """A heavy, dull impact (wood, a hand, a ball seating): low band noise, no ring."""
    return [{'name': name, 'start': r(t), 'source': {'type': 'noise', 'color': 'pink'},
             'filters': [{'type': 'bandpass', 'freq': freq, 'q': 0.9}, {'type': 'highpass', 'freq': 120, 'q': 0.707}],
             'envelope': {'attack': 0.0003, 'hold': 0.002, 'decay': decay, 'release': 0.003}, 'gain_db': r(gain)}]


def scrape(t, length, f_from, f_to, gain=-10.0, q=0.9, name='scrape', rattle=0.0):
    """A part sliding along another: noise through a band-pass sweeping over the travel."""
    layer = {'name': name, 'start': r(t), 'source': {'type': 'noise', 'color': 'white'},
             'filters': [{'type': 'bandpass', 'freq': f_from, 'q': q, 'sweep_to': f_to, 'sweep_time': r(length)}],
             'envelope': {'points': [[0, 0], [0.002, 1], [r(length * 0.7), 0.8], [r(length), 0]]}, 'gain_db': r(gain)}
    if rattle:
        layer['tremolo_rate'] = rattle
        layer['tremolo_depth'] = 0.6
    return [layer]


def spring(t, freq, gain=-14.0, decay=0.04, name='spring'):
    return [{'name': name, 'start': r(t),
             'source': {'type': 'modes', 'freq': freq, 'count': 12, 'spread': 3, 'decay': decay, 'tilt': 0.6,
                        'rolloff': -2, 'excite': 0.0006},
             'envelope': {'attack': 0, 'hold': r(decay), 'decay': 0.02, 'release': 0.003}, 'gain_db': r(gain)}]


def grains(t, until, rate, freq, gain=-6.0, name='grains', jitter_db=4.0):
    """Many tiny strikes at random: powder running, links jostling."""
    return [{'name': name, 'start': r(t), 'source': {'type': 'modes', 'freq': freq, 'count': 10, 'spread': 3,
                                                     'decay': 0.006, 'tilt': 0.5, 'rolloff': -2, 'excite': 0},
             'envelope': {'attack': 0, 'hold': 0.006, 'decay': 0.004, 'release': 0.001},
             'scatter': {'rate': rate, 'until': r(until), 'jitter': {'gain_db': jitter_db, 'pitch': 0.25}},
             'gain_db': r(gain)}]


def recipe(seed, length, layers, room=0.3, wet=0.09, fade=0.04):
    return {
        'length': length, 'seed': seed, 'peak_dbfs': -3.0, 'kind': 'mechanical', 'variants': 3,
        'vary': {'pitch': 0.04, 'gain_db': 1.5},
        'layers': layers,
        'filters': [{'type': 'highpass', 'freq': 120, 'q': 0.707}],
        'reverb': {'type': 'room', 'decay': room, 'size': 0.45, 'wet': wet, 'damping': 0.6, 'reflections': 10},
        'fade': fade,
    }


SOUNDS = {
    # Pistol slide: drawn back over the hammer to its stop; let go, it slams into battery.
    'slide_back': recipe(5101, 0.3, strike(0, 1500, -4, decay=0.03, name='sear lets go', steel=STEEL)
                         + scrape(0.002, 0.06, 1800, 3200, -12, name='slide over the hammer')
                         + strike(0.062, 1300, 0, count=24, decay=0.05, knock=1000, name='slide stop', steel=STEEL)),
    'slide_forward': recipe(5102, 0.3, scrape(0, 0.025, 3000, 1600, -10, name='slide runs home')
                            + strike(0.004, 1200, -6, decay=0.02, knock=2000, name='round strips', steel=STEEL)
                            + strike(0.026, 1100, 0, count=26, decay=0.07, knock=900, name='into battery', steel=STEEL)),
    # Rifle bolt: the handle lifts (cocking cam), the bolt draws back; pushed home, it turns down.
    'bolt_open': recipe(5103, 0.35, strike(0, 1700, -14, decay=0.03, knock_db=6, name='handle lifts')
                        + scrape(0.03, 0.09, 1400, 2600, -13, name='bolt draws back')
                        + strike(0.12, 1400, 0, count=22, decay=0.05, name='bolt stop', steel=STEEL), wet=0.06),
    'bolt_close': recipe(5104, 0.35, scrape(0, 0.07, 2600, 1400, -9, name='bolt runs forward')
                         + strike(0.004, 2000, -8, decay=0.02, name='bolt lifts the round', steel=STEEL)
                         + strike(0.075, 1300, 0, count=24, decay=0.05, knock=1000, name='bolt face home', steel=STEEL)
                         + strike(0.13, 1800, -4, decay=0.03, name='handle turns down', steel=STEEL)),
    # Detachable box magazine: release pressed, the magazine drops out; pushed in, it latches.
    'mag_out': recipe(5105, 0.3, strike(0, 2600, 0, count=14, spread=3, decay=0.015, knock=2200, name='release')
                      + scrape(0.008, 0.05, 1200, 700, -8, name='magazine slides out')
                      + spring(0.01, 3800, -16)),
    'mag_in': recipe(5106, 0.3, strike(0, 1300, -3, count=20, decay=0.03, knock=900, name='lips meet the well')
                     + scrape(0.002, 0.03, 700, 1300, -8, name='magazine slides in')
                     + thud(0.03, 700, -6, name='palm')
                     + strike(0.032, 1500, 0, count=22, decay=0.04, knock=1100, name='catch snaps')),
    # Safety lever or button: one detent click each way; off is the brighter.
    'safety_on': recipe(5107, 0.15, strike(0, 2400, 0, count=12, spread=3, decay=0.012, knock=1800, name='detent'),
                        fade=0.02),
    'safety_off': recipe(5108, 0.15, strike(0, 2900, 0, count=12, spread=3, decay=0.012, knock=2300, name='detent'),
                         fade=0.02),
    # Pump shotgun: the fore-end racked back (wood and steel, the shell lifted), then forward.
    'pump_back': recipe(5109, 0.35, thud(0, 500, -2, name='fore-end grip')
                        + strike(0.002, 1000, -2, count=24, decay=0.04, knock=800, name='action unlocks', steel=STEEL)
                        + scrape(0.01, 0.06, 900, 1800, -6, name='bars slide', rattle=90)
                        + strike(0.07, 900, 0, count=26, decay=0.06, knock=700, name='fore-end stop', steel=0.15)),
    'pump_forward': recipe(5110, 0.35, scrape(0, 0.055, 1800, 900, -6, name='bars slide', rattle=90)
                           + strike(0.004, 1400, -8, decay=0.02, name='shell lifter', steel=STEEL)
                           + strike(0.06, 950, 0, count=26, decay=0.06, knock=650, name='bolt locks', steel=STEEL)),
    # Lever action: the lever swung down (bolt out, carrier up) and closed again.
    'lever_open': recipe(5111, 0.35, strike(0, 1600, -2, decay=0.03, name='lever unlatches', steel=STEEL)
                         + scrape(0.006, 0.07, 1500, 2500, -10, name='bolt draws back')
                         + strike(0.08, 1250, 0, count=24, decay=0.05, knock=900, name='lever stop', steel=STEEL)
                         + strike(0.09, 2600, -10, count=12, spread=3, decay=0.02, name='carrier', steel=STEEL)),
    'lever_close': recipe(5112, 0.35, scrape(0, 0.06, 2500, 1400, -10, name='bolt runs home')
                          + strike(0.004, 2200, -8, count=12, spread=3, decay=0.02, name='carrier drops', steel=STEEL)
                          + strike(0.065, 1200, 0, count=26, decay=0.05, knock=900, name='lever latches', steel=STEEL)),
    # Tube magazine: a round thumbed past the loading gate, the gate snaps shut behind it.
    'tube_load': recipe(5113, 0.3, strike(0, 1900, -4, decay=0.02, name='gate opens')
                        + scrape(0.004, 0.05, 1300, 900, -8, name='round pushed in')
                        + spring(0.01, 3000, -16, decay=0.06)
                        + strike(0.055, 2100, 0, count=14, spread=4, decay=0.025, knock=1500, name='gate snaps')),
    # Break-open gun: the top lever pushed over (latch), the barrels hinge down; closed with a snap.
    'latch': recipe(5114, 0.2, strike(0, 1800, 0, count=18, decay=0.03, knock=1300, name='top lever')
                    + spring(0.002, 3200, -14), fade=0.03),
    'break_open': recipe(5115, 0.4, strike(0, 1700, -3, decay=0.03, name='lever')
                         + scrape(0.01, 0.08, 700, 500, -12, name='barrels swing on the hinge pin')
                         + strike(0.09, 1000, 0, count=26, decay=0.06, knock=700, name='hinge stop')),
    'break_close': recipe(5116, 0.4, thud(0, 600, -4, name='barrels meet the standing breech')
                          + strike(0.001, 1100, 0, count=26, decay=0.06, knock=800, name='bolts lock')
                          + strike(0.012, 2000, -6, count=14, decay=0.02, name='lever springs back')),
    # Extractor lifting spent cases out of the chambers, the brass knocking together.
    'extractor': recipe(5117, 0.35, strike(0, 1500, -2, count=18, decay=0.02, name='extractor cams')
                        + strike(0.012, 3200, 0, count=14, spread=3, decay=0.07, knock=2600, name='brass lifts')
                        + strike(0.03, 3500, -6, count=14, spread=3, decay=0.06, knock=2800, name='brass knocks')),
    # Percussion cap pressed onto the nipple: a small soft copper snap.
    'cap': recipe(5118, 0.15, thud(0, 1500, -6, decay=0.01, name='thumb')
                  + strike(0.002, 3400, 0, count=10, spread=3, decay=0.01, knock=2800, knock_db=-6, name='copper snap'),
                  fade=0.02),
    # Powder poured from the flask down the barrel: a trickle of grains, then the spout lifted.
    'powder_pour': recipe(5119, 0.7, strike(0, 2400, -2, count=12, spread=3, decay=0.015, knock=1600, name='spout')
                          + grains(0.004, 0.45, 700, 3500, -12, name='grains')
                          + scrape(0.004, 0.45, 3000, 2200, -18, q=0.5, name='grain hiss'),
                          fade=0.1),
    # Ramrod: drawn down the bore (a steel rod scraping), then the ball seated with two taps.
    'ramrod': recipe(5120, 0.6, strike(0, 1700, -4, count=16, decay=0.02, name='rod enters the muzzle')
                     + scrape(0.004, 0.3, 1800, 1100, -8, name='rod in the bore', rattle=25)
                     + thud(0.31, 450, 0, name='ball seats')
                     + strike(0.31, 900, -6, count=20, decay=0.03, knock=600, name='rod rings')
                     + thud(0.43, 450, -3, name='second tap'),
                     fade=0.08),
    # Machine-gun belt: links drawn through the feed, the pawl clicking over each round.
    'belt_links': recipe(5121, 0.4, strike(0, 2300, 0, count=14, spread=3, decay=0.02, knock=1700, name='feed pawl')
                         + grains(0.003, 0.2, 220, 2800, -6, name='links jostle', jitter_db=6)
                         + strike(0.1, 2100, -4, count=14, spread=3, decay=0.02, knock=1600, name='next round')),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, rec in SOUNDS.items():
        with open(os.path.join(OUT, name + '.json'), 'w') as f:
            json.dump(rec, f, indent=2)
            f.write('\n')


if __name__ == '__main__':
    main()
