# The shot counter every rig carries ("gui_bullets" with its "txt_bullets_num" text): in front
# of everything else in the rig (smoke and flying casings included), with a dark rim so that its
# pale figures read over white smoke.
COUNTER_Z = -1.0
COUNTER_OUTLINE = [0.08, 0.06, 0.04, 0.9]
