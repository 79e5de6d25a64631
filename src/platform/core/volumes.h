#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace gr {

class App;
class Camera;

// A volume's corners in world space (XY) and their bounds.
struct VolumeBox {
    std::array<glm::vec2, 4> c{};
    glm::vec2 lo{0.0f}, hi{0.0f};
    bool finite = true;
};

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

  private:
    friend class Volumes;
    // The world box as of a notify() pass of Volumes.
    uint64_t box_pass_ = 0;
    VolumeBox box_{};
    // Where the pick grid lists the volume: its cells, or the wide list. The volume's object
    // moving makes it stale, and the next pick lists it again.
    uint64_t seq_ = 0;     // order of making, as in Volumes::all()
    bool listed_ = false;  // in Volumes::all()
    bool stale_ = false;
    bool binned_ = false;
    bool wide_ = false;
    int64_t cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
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

    // The object's world transform changed: its volumes are listed again at the next pick.
    void moved(Object& o);

  private:
    friend class TouchVolume;
    void forget(TouchVolume* v);
    void mark_stale(TouchVolume* v);
    // Brings the pick grid up to date with the volumes' transforms.
    void refresh_grid() const;
    void bin(TouchVolume* v) const;
    void unbin(TouchVolume* v) const;
    // The volumes that may contain the point, in the order of making.
    const std::vector<TouchVolume*>& candidates(const glm::vec2& w) const;
    using Box = VolumeBox;
    const Box& box_of(TouchVolume& v);

    App& app_;
    std::vector<TouchVolume*> all_;
    struct Pair {
        Ref<Component> a, b;
    };
    std::vector<Pair> touching_;
    // Scratch of notify(), kept so that a frame with nothing to report allocates nothing.
    uint64_t pass_ = 0;
    struct Entry {
        TouchVolume* v;
        uint32_t index;  // in the snapshot of all_, which fixes the order of the reports
        bool moving;
        const Box* box;
    };
    std::vector<TouchVolume*> snapshot_;
    std::vector<Entry> entries_;
    std::vector<std::pair<const void*, const void*>> touching_keys_;
    std::vector<std::pair<uint32_t, uint32_t>> found_;
    std::vector<std::pair<uint64_t, uint32_t>> cells_;  // grid cell, moving entry
    struct Slot {
        uint64_t key = 0;
        uint32_t first = 0, last = 0;  // empty while last is 0
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> wide_;  // moving entries over too many cells
    std::vector<Pair> still_;
    std::vector<std::pair<Ref<Component>, Ref<Component>>> changed_;

    // The pick grid: each volume listed under the cells its bounds cover (a few), or as wide
    // (bounds over many cells, not finite, or too thin for the bounds to hold every point the
    // exact test accepts), which every pick tests. The cell is the volumes' mean extent as of
    // the last full build, done again when their number has doubled or halved.
    uint64_t next_seq_ = 0;
    mutable std::vector<TouchVolume*> stale_;
    mutable std::unordered_map<uint64_t, std::vector<TouchVolume*>> grid_;
    mutable std::vector<TouchVolume*> wide_list_;
    mutable float cell_ = 0.0f;
    mutable size_t built_for_ = 0;
    mutable std::vector<TouchVolume*> found_here_;
};

}  // namespace gr
