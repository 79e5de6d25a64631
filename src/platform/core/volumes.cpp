#include "platform/core/volumes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/app.h"
#include "platform/core/camera.h"

namespace gr {

void TouchVolume::describe(ClassBuilder<TouchVolume>& c) {
    c.field("center", &TouchVolume::center)
        .field("size", &TouchVolume::size)
        .field("tag", &TouchVolume::tag)
        .field("moving", &TouchVolume::moving)
        .field("pickable", &TouchVolume::pickable);
}

TouchVolume::~TouchVolume() {
    if (object()) app().volumes().forget(this);
}

void TouchVolume::awake() {
    auto& v = app().volumes().all_;
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void TouchVolume::on_disable() {}

const std::string& TouchVolume::volume_tag() const {
    return tag.empty() ? object()->tag : tag;
}

std::array<glm::vec2, 4> TouchVolume::corners() const {
    const glm::mat4 m = object()->world_matrix();
    const glm::vec2 h = size * 0.5f;
    const glm::vec2 local[4] = {center + glm::vec2(-h.x, -h.y), center + glm::vec2(h.x, -h.y),
                                center + glm::vec2(h.x, h.y), center + glm::vec2(-h.x, h.y)};
    std::array<glm::vec2, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    return out;
}

float TouchVolume::world_z() const {
    return object()->transform_point(glm::vec3(center, 0.0f)).z;
}

namespace {
float cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Separating-axis test of two convex quadrilaterals.
bool quads_overlap(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    for (const auto* poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            const glm::vec2 axis(-e.y, e.x);
            if (glm::dot(axis, axis) < 1e-12f) continue;
            float amin = std::numeric_limits<float>::max(), amax = -amin;
            float bmin = amin, bmax = -amin;
            for (const auto& p : a) {
                const float d = glm::dot(axis, p);
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const auto& p : b) {
                const float d = glm::dot(axis, p);
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            if (amax < bmin || bmax < amin) return false;
        }
    }
    return true;
}
}  // namespace

bool TouchVolume::contains(const glm::vec2& p) const {
    const auto c = corners();
    // Inside a convex quad: the same side of every edge (either winding, for mirrored scales).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const float s = cross2(c[(i + 1) % 4] - c[i], p - c[i]);
        if (std::fabs(s) < 1e-9f) continue;
        const int si = s > 0 ? 1 : -1;
        if (sign == 0)
            sign = si;
        else if (si != sign)
            return false;
    }
    return true;
}

bool TouchVolume::overlaps(const TouchVolume& o) const {
    return quads_overlap(corners(), o.corners());
}

void Volumes::forget(TouchVolume* v) {
    all_.erase(std::remove(all_.begin(), all_.end(), v), all_.end());
}

bool Volumes::touching(const TouchVolume& a, const TouchVolume& b) const {
    for (const auto& p : touching_)
        if ((p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a))
            return true;
    return false;
}

namespace {
void tell(App& app, TouchVolume& self, TouchVolume& other, bool enter) {
    Object* o = self.object();
    if (!o || !o->active_in_hierarchy()) return;
    Ref<Component> rs(&self), ro(&other);
    for (auto* b : o->get_all<Behaviour>()) {
        if (!rs || !ro) return;
        if (enter)
            b->on_volume_enter(other);
        else
            b->on_volume_exit(other);
    }
    if (app.events().enabled())
        app.events().add({{"type", enter ? "volume_enter" : "volume_exit"},
                          {"object", o->name()},
                          {"other", other.object()->name()},
                          {"time", app.time()}});
}
}  // namespace

void Volumes::notify() {
    // Leaves first: pairs that no longer overlap, or whose volume was switched off or is gone.
    std::vector<Pair> still;
    std::vector<std::pair<Ref<Component>, Ref<Component>>> left;
    for (auto& p : touching_) {
        auto* a = static_cast<TouchVolume*>(p.a.get());
        auto* b = static_cast<TouchVolume*>(p.b.get());
        const bool ok =
            a && b && a->is_active_and_enabled() && b->is_active_and_enabled() && a->overlaps(*b);
        if (ok)
            still.push_back(p);
        else
            left.emplace_back(p.a, p.b);
    }
    touching_ = std::move(still);
    for (auto& [ra, rb] : left) {
        auto* a = static_cast<TouchVolume*>(ra.get());
        auto* b = static_cast<TouchVolume*>(rb.get());
        if (a && b) {
            tell(app_, *a, *b, false);
            if (ra && rb) tell(app_, *b, *a, false);
        }
    }
    // Then enters.
    std::vector<std::pair<Ref<Component>, Ref<Component>>> entered;
    const auto list = all_;
    for (size_t i = 0; i < list.size(); ++i) {
        TouchVolume* a = list[i];
        if (!a->is_active_and_enabled()) continue;
        for (size_t j = i + 1; j < list.size(); ++j) {
            TouchVolume* b = list[j];
            if (!(a->moving || b->moving) || !b->is_active_and_enabled()) continue;
            if (touching(*a, *b) || !a->overlaps(*b)) continue;
            touching_.push_back({Ref<Component>(a), Ref<Component>(b)});
            entered.emplace_back(Ref<Component>(a), Ref<Component>(b));
        }
    }
    for (auto& [ra, rb] : entered) {
        auto* a = static_cast<TouchVolume*>(ra.get());
        auto* b = static_cast<TouchVolume*>(rb.get());
        if (a && b) {
            tell(app_, *a, *b, true);
            if (ra && rb) tell(app_, *b, *a, true);
        }
    }
}

std::vector<TouchVolume*> Volumes::pick_all(const Camera& cam, const glm::vec2& screen) const {
    const glm::vec3 w = cam.screen_to_world(glm::vec3(screen, 0.0f));
    std::vector<TouchVolume*> hits;
    for (auto* v : all_)
        if (v->pickable && v->is_active_and_enabled() && v->contains(glm::vec2(w)) &&
            cam.depth_of(glm::vec3(w.x, w.y, v->world_z())) >= cam.near_clip)
            hits.push_back(v);
    // Nearest to the camera first; among equals the later-made part lies on top.
    std::stable_sort(hits.begin(), hits.end(), [&](TouchVolume* a, TouchVolume* b) {
        const float za = a->world_z(), zb = b->world_z();
        if (std::fabs(za - zb) > 1e-6f) return za < zb;
        return a->object()->serial() > b->object()->serial();
    });
    return hits;
}

TouchVolume* Volumes::pick(const Camera& cam, const glm::vec2& screen) const {
    auto hits = pick_all(cam, screen);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace gr
