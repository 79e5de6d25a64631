# The layered muzzle flash every rig's spark burst carries as a child (ParticleSystem.play starts
# it with the burst): one picture, fx/muzzle_flash (a white-hot core, a cone of petals, two side
# jets), held at the muzzle for a few frames, its size by calibre in world units: about 1.8 for
# the 6 mm pop (on the pocket pistol's small rig, so that it reads at a glance), 1.8-2.3 for
# the .22 and 9 mm, 3.6 for the 7.62, 4.2 for the .45-70 and 5 for the 12 gauge.


def core(size, order):
    return {'type': 'ParticleSystem', 'max_particles': 2, 'duration': 0.05, 'looping': False, 'emission_rate': 0,
            'burst': 1, 'start_lifetime': [0.05, 0.07], 'start_speed': [0, 0], 'start_size': [size * 0.9, size],
            'start_rotation': [0, 0], 'start_color': [1, 1, 1, 1], 'end_color': [1, 0.55, 0.15, 0], 'direction': [1, 0],
            'spread_degrees': 0, 'world_space': False, 'sprite': 'fx/muzzle_flash', 'order': order}
