#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/app.h"

namespace gr {

// The ammunition counter of a rig, on "gui_bullets": rounds loaded over the capacity, shown in
// "txt_bullets_num".
class bulletsNo : public Behaviour {
  public:
    GR_COMPONENT(bulletsNo)
    static constexpr const char* kText = "txt_bullets_num";
    struct Shared {
        int Bullets = 0;      // rounds now loaded; 0 when the counter starts
        int max_bullets = 0;  // the capacity, copied from `brojMetkova` every frame
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, Bullets, max_bullets); }
    };
    static void describe(ClassBuilder<bulletsNo>& c);

    // What a family does when the counter reaches a mark: the magazine family forgets that its
    // slide was worked once the counter is empty or set to 100. Families add theirs when they
    // register; the counter does not know them.
    struct Hooks {
        std::vector<std::function<void(App&)>> on_empty;    // every frame the count is 0
        std::vector<std::function<void(App&)>> on_set_100;  // set_bulets(100)
    };
    static Hooks& hooks(App& app);

    int brojMetkova = 0;  // the weapon's capacity

    void start() override;
    void update() override;
    // While the view is zoomed the counter keeps its place and size on screen, so that no zoom
    // step pushes it off the top edge.
    void late_update() override;

    static void inc_bulets(App& app);
    void dec_bulets();
    void set_bulets(int i);

  private:
    void show();
    Ref<Object> text_;
    // Where the counter rests relative to the camera at the unzoomed view, and its scale.
    bool rest_known_ = false, pinned_ = false;
    glm::vec3 rest_offset_{0.0f}, rest_local_{0.0f}, rest_scale_{1.0f};
    float rest_size_ = 0.0f;
};

}  // namespace gr
