#pragma once
#include "platform/core/app.h"

namespace gr {

// Leaves the gun view and opens another application's store page.
class openUrl : public Behaviour {
  public:
    GR_COMPONENT(openUrl)
    static void describe(ClassBuilder<openUrl>& c) { GR_FIELDS(c, url); }
    std::string url = "https://play.google.com/store/apps";
    void on_enable() override { init_ = Ref<Object>(find("_init")); }
    void start() override;

  private:
    Ref<Object> init_;
};

}  // namespace gr
