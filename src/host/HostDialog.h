#pragma once
#include <functional>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

// A yes-or-no question the desktop host puts to the player (leave the simulator, rate it, lend
// the camera), drawn in the game's own dialog style above whatever scene is showing: the
// prefabs "ui/question_exit", "ui/question_rate" and "ui/question_camera", whose Yes and No
// buttons send "Yes" and "No" to this component. It answers exactly once: Yes, No, or No when
// it goes away unanswered (the scene changed under it).
class HostDialog : public Behaviour {
  public:
    GR_COMPONENT(HostDialog)
    static void describe(ClassBuilder<HostDialog>& c);

    std::function<void(bool)> on_answer;

    void Yes() { answer(true); }
    void No() { answer(false); }
    // Back (Escape) answers No, and nothing under the dialog sees that Back.
    void update() override;
    void on_destroy() override;

    // A question is showing: the menus leave Back to it.
    static bool showing(App& app);

  private:
    void answer(bool yes);
    bool answered_ = false;
};

}  // namespace gr
