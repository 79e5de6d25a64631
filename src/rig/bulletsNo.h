#pragma once
#include "platform/core/app.h"

namespace gr {

// The ammunition counter of a rig, on "gui_bullets": rounds loaded over the capacity, shown in
// "txt_bullets_num".
class bulletsNo : public Behaviour {
  public:
    GR_COMPONENT(bulletsNo)
    struct Shared {
        int Bullets = 0;
        int max_bullets = 0;
        static void describe(Fields<Shared>& f) {
            f.field("Bullets", &Shared::Bullets).field("max_bullets", &Shared::max_bullets);
        }
    };
    static void describe(ClassBuilder<bulletsNo>& c);

    int brojMetkova = 0;  // the weapon's capacity

    void start() override;
    void update() override;

    static void inc_bulets(App& app);
    void dec_bulets();
    void set_bulets(int i);

  private:
    void show();
    Ref<Object> text_;
};

}  // namespace gr
