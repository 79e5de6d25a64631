#pragma once
// The shakes of the break-open barrels as tables: each step waits, then turns the weapon body
// (`shakeRotate`) and the swinging ring (`swingRing`) toward an angle at a blend factor.
#include <optional>
#include <span>

#include "platform/core/app.h"
#include "platform/core/routine.h"

namespace gr::bo {

struct Tilt {
    float angle;   // degrees about the forward axis
    float factor;  // blend per frame
};

struct TiltStep {
    float wait;  // seconds before the step acts
    std::optional<Tilt> body;
    std::optional<Tilt> ring;
};

// Runs the steps in order; awaited inside a barrel's routine or started on its own.
Routine tilt_steps(App& app, std::span<const TiltStep> steps);

// The opening shake up to the moment the barrel swings (both pistols act there), and the
// first part of the closing shake, which is the whole of the pocket pistol's.
inline constexpr TiltStep kOpenLead[] = {
    {0.012f, Tilt{-8.0f, 0.22f}, {}},
    {0.01f, {}, Tilt{-70.0f, 0.04f}},
    {0.05f, Tilt{0.0f, 0.14f}, {}},
};
inline constexpr TiltStep kCloseLead[] = {
    {0.15f, Tilt{5.0f, 0.12f}, Tilt{70.0f, 0.04f}},
    {0.08f, Tilt{0.0f, 0.1f}, {}},
};

}  // namespace gr::bo
