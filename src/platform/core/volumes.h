#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

class App;
class Camera;

// An oriented box in the XY plane on a part: it is what a touch hits, and what reports other
// volumes entering and leaving it. A switched-off volume neither collides nor picks.
class TouchVolume : public Component {
  public:
    GR_COMPONENT(TouchVolume)
    static void describe(ClassBuilder<TouchVolume>& c);
    ~TouchVolume() override;

    glm::vec2 center{0.0f};
    glm::vec2 size{1.0f};
    std::string tag;  // empty: the object's tag
    // A moving part's volume: overlaps are looked for between pairs where at least one moves.
    bool moving = false;
    bool pickable = true;

    const std::string& volume_tag() const;
    // The four corners in world space (XY).
    std::array<glm::vec2, 4> corners() const;
    bool contains(const glm::vec2& world_xy) const;
    bool overlaps(const TouchVolume& other) const;
    float world_z() const;

    void awake() override;
    void on_disable() override;
};

class Volumes {
  public:
    explicit Volumes(App& app) : app_(app) {}
    // Frame step 3: enter and leave notifications.
    void notify();
    // The pickable volume under a screen point, nearest to the camera first.
    TouchVolume* pick(const Camera& cam, const glm::vec2& screen) const;
    std::vector<TouchVolume*> pick_all(const Camera& cam, const glm::vec2& screen) const;
    const std::vector<TouchVolume*>& all() const { return all_; }
    bool touching(const TouchVolume& a, const TouchVolume& b) const;

  private:
    friend class TouchVolume;
    void forget(TouchVolume* v);
    App& app_;
    std::vector<TouchVolume*> all_;
    struct Pair {
        Ref<Component> a, b;
    };
    std::vector<Pair> touching_;
};

}  // namespace gr
