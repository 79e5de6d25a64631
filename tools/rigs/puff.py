# How every rig's smoke changes over a puff's life (the ParticleSystem's curves, from birth to
# death): a puff swells as it drifts and comes in softly, and its colours fade it out. Black
# powder's cloud swells further.
PUFF = {'size_over_life': [0.6, 1.5, 2.2], 'alpha_over_life': [0.3, 1, 1]}
BLACK_POWDER = {'size_over_life': [0.7, 1.9, 3.0], 'alpha_over_life': [0.2, 1, 1]}
