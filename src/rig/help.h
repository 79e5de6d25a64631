#pragma once
#include "platform/core/app.h"

namespace gr {

// The lifetime of a hint marker: it removes itself 0.7 s (single-shot marker) or 1.5 s after
// its first frame.
class help : public Behaviour {
  public:
    GR_COMPONENT(help)
    static void describe(ClassBuilder<help>& c) { GR_FIELDS(c, singleShot); }
    bool singleShot = false;  // a single-shot marker: it lives 0.7 s instead of 1.5 s
    void start() override { start_routine("life", life()); }

  private:
    Routine life() {
        co_await seconds(singleShot ? 0.7f : 1.5f);
        scene().destroy(object());
    }
};

}  // namespace gr
