#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "rig/readiness.h"

namespace gr {

// One step of loading a weapon as the tips lead the player through it: what the tip says (a
// language key), the part the hand shows, how the hand moves, and the session lines that take
// the step the way a finger would (a scripted first session follows them).
struct TipStep {
    std::string text;                // language key of the short text, "TipSafety"
    std::string part;                // the object the hand sits on, "lock"
    std::string gesture;             // the hand's state in "HelpMeS", "HelpDown"
    std::vector<std::string> lines;  // "drag lock -0.8 0 0.1", "release"
};

// The next step for a weapon of the catalogue `row` in the condition `r`, or none when it is
// ready to fire, in the plain or the `mirrored` layout. Steps follow each weapon's loading
// order.
std::optional<TipStep> next_tip(int row, const rig::Readiness& r, bool mirrored = false);
// While a stoppage holds (rig/malfunction.h): its drill's next step ("TipDrillRack" on the
// part the step is done on), which the tips lead through before any loading step.
std::optional<TipStep> drill_tip(App& app);

// The gun view's tips that lead: while tips are on, the tips line shows the next step's short
// text and the animated hand points at its part, one hand at a time (a part's own hint takes
// the place of this one while it shows); silent once the weapon is ready to fire. With tips
// off the line shows the weapon's whole loading paragraph as before.
class TipGuide : public Behaviour {
  public:
    GR_COMPONENT(TipGuide)
    static void describe(ClassBuilder<TipGuide>&) {}
    void update() override;

    // The step shown now, if any.
    const std::optional<TipStep>& step() const { return step_; }

  private:
    void show_text(const std::string& key, bool on);
    std::optional<TipStep> step_;
    bool leading_ = false;  // the tips line shows a step (else the whole paragraph)
    float hand_wait_ = 0.0f;
    Ref<Object> hand_;
};

}  // namespace gr
