#pragma once
#include <vector>

#include "platform/core/app.h"
#include "rig/malfunction.h"

namespace gr {

class shotguntrigger;
class gizmoShotgun;
class gizmoShotgunTest;

// The pump and lever guns' stoppages and their drills (rig/malfunction.h). Both are drawn at a
// shot that goes and take hold as the action is opened after it:
//
//   short_stroke  the stroke came up short: the case is out, but the next shell is left
//                 crooked on the lifter and the action will not close     open fully, close
//   extract       the extractor slipped: the empty hull stays in the chamber, the next shell
//                 rides up behind it and the action will not close       open again, close
//
// Pushing the action closed before it has been worked again is the wrong step: it stops short
// of closing with the trigger's own "Locked" click. The shell on the lifter is out of the tube
// and not yet chambered: the counter still holds it. The actions (the pump or thrown lever,
// the rotary lever and tool button 2's strokes) call these hooks, marked "malfunctions".
struct LongGunStoppages {
    static std::vector<rig::Malfunction> kinds();

    // After a shot went with `before` rounds counted before it: a stoppage drawn for it
    // waits for the next opening of the action.
    static void after_shot(shotguntrigger& t, int before);
    // Before the action's opening stroke: true when the stroke belongs to a drill (its "open",
    // or an extra stroke while the drill asks to close, which changes nothing).
    // `stroke` plays the stroke's clip and sound (the pump dragged by hand plays its own).
    static bool opening(gizmoShotgun& g, bool stroke = true);
    static bool opening(gizmoShotgunTest& g);
    // After the opening stroke: a stoppage drawn for the last shot takes hold now.
    static void opened(gizmoShotgun& g);
    static void opened(gizmoShotgunTest& g);
    // Before the closing stroke: true when the stroke is refused (the action will not close
    // yet); the drill's "close" clears the stoppage and lets the stroke run.
    static bool closing(gizmoShotgun& g);
    static bool closing(gizmoShotgunTest& g);
    // The pump, each frame and as it is dragged: held short of closing while the drill asks
    // for "open" (a push past that point is refused once a push); its "close" when it is home.
    // Answers the place the pump may have.
    static float pump_rest(gizmoShotgun& g, float x, bool pushed);
    // The pump let go while a stoppage holds it: it chambers nothing as it springs forward.
    static void pump_released(gizmoShotgun& g);
    // A thrown lever's swipe while a stoppage holds it: true when taken (opens or closes).
    static bool lever_swiped(gizmoShotgun& g, bool opens);
    // A shell sits on the lifter: out of the tube, not chambered (the see-through tube and
    // the readout leave it out of the tube's rounds).
    static int on_lifter(App& app);
    // Each frame from the trigger: the stoppage stays drawn whatever the strokes' own
    // routines hide (the chamber sprite, the case at the port).
    static void keep_picture(shotguntrigger& t);
    // The fired hull is still in the chamber (a failure to extract).
    static bool hull_in_chamber(App& app);
    // The action is held open by a stoppage.
    static bool holding_open(App& app);
    // A new rig: nothing drawn is left waiting.
    static void reset(App& app);

    // The family's adapter for `malfunction NAME` (from register_longgun_classes).
    static void add_adapter(App& app);
};

}  // namespace gr
