/*
 * Plays a tilt table step by step, each wait counted from the step before; a target left out of a
 * step keeps its earlier angle and factor.
 */
#include "weapons/breakopen/tilt_steps.h"

#include "rig/shakeRotate.h"
#include "rig/swingRing.h"

namespace gr::bo {

// The span only views the table, so the table must outlive the routine, as the constexpr ones do.
Routine tilt_steps(App& app, std::span<const TiltStep> steps) {
    for (const TiltStep& s : steps) {
        co_await seconds(s.wait);
        if (s.body) {
            auto& body = app.shared<shakeRotate>();
            body.rotate = s.body->angle;
            body.rotateFloat = s.body->factor;
        }
        if (s.ring) {
            auto& ring = app.shared<swingRing>();
            ring.rotate = s.ring->angle;
            ring.rotateFloat = s.ring->factor;
        }
    }
}

}  // namespace gr::bo
