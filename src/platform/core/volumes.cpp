/*
 * Finds which touch volumes overlap and which lie under a screen point. A volume joins the app's
 * Volumes in awake and leaves it in its destructor. Volumes::notify compares the overlaps of now
 * with the remembered pairs and tells the behaviours of both objects, using a grid of moving
 * volumes that it builds anew for the purpose. Picking uses a second, lasting grid, brought up to
 * date from the stale list just before it is read, so a change of place must reach mark_stale.
 * Both grids only narrow the choice; the world corners decide.
 */
#include "platform/core/volumes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/app.h"
#include "platform/core/camera.h"

namespace gr {

void TouchVolume::describe(ClassBuilder<TouchVolume>& c) {
    GR_FIELDS(c, center, size, tag, moving, pickable);
}

TouchVolume::~TouchVolume() {
    // Forgetting goes through the object, both to reach the app and to lower its count of volumes.
    if (object()) app().volumes().forget(this);
}

// Lists the volume once, however often it is called. seq_ records the order of making, which
// candidates sorts by, and the stale mark gets the volume into the picking grid at the next pick.
void TouchVolume::awake() {
    Volumes& vs = app().volumes();
    auto& v = vs.all_;
    if (std::find(v.begin(), v.end(), this) != v.end()) return;
    v.push_back(this);
    listed_ = true;
    seq_ = vs.next_seq_++;
    ++object()->touch_volumes_;
    vs.mark_stale(this);
}

// A disabled volume stays listed. The next notify ends its pairs because it is no longer active
// and enabled, and picks pass over it for the same reason.
void TouchVolume::on_disable() {}

const std::string& TouchVolume::volume_tag() const {
    return tag.empty() ? object()->tag : tag;
}

// The corners go round the quad, so neighbours in the array, the last and first included, share an
// edge; the overlap and inside tests rely on that. A size of (2, 1) about a zero center gives (-1,
// -0.5), (1, -0.5), (1, 0.5), (-1, 0.5) before the object's transform.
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
// Positive when b points to the left of a, negative to the right, and zero when they are parallel.
float cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Separating-axis test of two convex quadrilaterals.
bool quads_overlap(const std::array<glm::vec2, 4>& a, const std::array<glm::vec2, 4>& b) {
    for (const auto* poly : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            const glm::vec2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            const glm::vec2 axis(-e.y, e.x);
            // An edge shorter than about 1e-6 has no usable direction, so it offers no axis.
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
            // One axis with a gap proves the quads apart. The comparison is strict, so quads that
            // merely share an edge or a corner overlap.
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
        // The point is on this edge's line, or the edge has almost no length: neither side is
        // chosen, so points on the border count as inside.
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

// Takes the volume out of the list, the stale list and the picking grid, while its object can
// still be reached. Erasing keeps the others in order of making, which notify's reports follow.
// Pairs in touching_ are left alone; notify drops them when it finds a volume gone.
void Volumes::forget(TouchVolume* v) {
    auto it = std::find(all_.begin(), all_.end(), v);
    if (it == all_.end()) return;
    all_.erase(it);
    v->listed_ = false;
    --v->object()->touch_volumes_;
    if (v->stale_) stale_.erase(std::remove(stale_.begin(), stale_.end(), v), stale_.end());
    unbin(v);
}

void Volumes::mark_stale(TouchVolume* v) {
    // The flag mirrors membership of stale_, so a volume that moves many times between picks is
    // listed and binned again once.
    if (v->stale_) return;
    v->stale_ = true;
    stale_.push_back(v);
}

void Volumes::moved(Object& o) {
    for (const auto& c : o.components())
        if (auto* v = component_cast<TouchVolume>(c.get()); v && v->listed_) mark_stale(v);
}

// Answers from the pairs of the latest notify, in either order, without testing the shapes as they
// are now.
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
    // A handler may destroy either volume, so both are watched through Refs and checked again
    // before the next behaviour is called.
    Ref<Component> rs(&self), ro(&other);
    for (auto* b : o->get_all<Behaviour>()) {
        if (!rs || !ro) return;
        if (enter)
            b->on_volume_enter(other);
        else
            b->on_volume_exit(other);
    }
    using K = EventField::Kind;
    static const EventShape kEnter{"volume_enter",
                                   {{"object", K::text}, {"other", K::text}, {"time", K::real}}};
    static const EventShape kExit{"volume_exit",
                                  {{"object", K::text}, {"other", K::text}, {"time", K::real}}};
    app.events().add(enter ? kEnter : kExit, {o->name(), other.object()->name(), app.time()});
}

// Both volumes of each pair, the second only if the first one's handlers left both alive.
void tell_pairs(App& app, const std::vector<std::pair<Ref<Component>, Ref<Component>>>& pairs,
                bool enter) {
    for (const auto& [ra, rb] : pairs) {
        auto* a = static_cast<TouchVolume*>(ra.get());
        auto* b = static_cast<TouchVolume*>(rb.get());
        if (a && b) {
            tell(app, *a, *b, enter);
            if (ra && rb) tell(app, *b, *a, enter);
        }
    }
}
}  // namespace

// Raising pass_ makes every cached box out of date at once, without visiting the volumes. Within a
// pass the corners are worked out on first use and shared by the leave and enter tests.
const Volumes::Box& Volumes::box_of(TouchVolume& v) {
    if (v.box_pass_ != pass_) {
        v.box_pass_ = pass_;
        v.box_.c = v.corners();
        v.box_.lo = v.box_.hi = v.box_.c[0];
        v.box_.finite = true;
        for (const auto& p : v.box_.c) {
            v.box_.lo = glm::min(v.box_.lo, p);
            v.box_.hi = glm::max(v.box_.hi, p);
            v.box_.finite = v.box_.finite && std::isfinite(p.x) && std::isfinite(p.y);
        }
    }
    return v.box_;
}

// Brings touching_ up to date and reports the differences, leaves before enters. In both halves
// touching_ is changed before any handler runs, so a handler that asks touching() gets the new
// state. Handlers must not call notify themselves, since changed_ is being walked while they run.
void Volumes::notify() {
    // World boxes are made once per volume and pass; a pass ends wherever behaviours may have
    // moved things (the leave reports).
    ++pass_;
    // Leaves first: pairs that no longer overlap, or whose volume was switched off or is gone.
    still_.clear();
    changed_.clear();
    // The moving flag is not asked here: a pair that has begun lasts until the volumes part, even
    // if both have since stopped being marked as moving.
    for (auto& p : touching_) {
        auto* a = static_cast<TouchVolume*>(p.a.get());
        auto* b = static_cast<TouchVolume*>(p.b.get());
        const bool ok = a && b && a->is_active_and_enabled() && b->is_active_and_enabled() &&
                        box_of(*a).finite && box_of(*b).finite &&
                        quads_overlap(box_of(*a).c, box_of(*b).c);
        if (ok)
            still_.push_back(p);
        else
            changed_.emplace_back(p.a, p.b);
    }
    touching_.swap(still_);
    if (!changed_.empty()) {
        tell_pairs(app_, changed_, false);
        // Leave handlers may have moved, resized or disabled volumes, so the boxes made above
        // cannot serve for the enters.
        ++pass_;
    }
    // Then enters, among the volumes as they are now. Only pairs with a moving volume count.
    // Broad phase: a grid whose cell is the volumes' mean extent, in which each moving volume is
    // listed under the cells its bounds cover (one covering more than kMaxCells is kept apart as
    // wide); every volume is tested against the moving ones of its cells and the wide ones.
    touching_keys_.clear();
    // Each known pair is stored with the lower address first, so one binary search finds it
    // whichever volume comes first.
    for (auto& p : touching_) {
        const void* a = p.a.get();
        const void* b = p.b.get();
        if (a && b) touching_keys_.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(touching_keys_.begin(), touching_keys_.end());
    // Positions in this copy follow the order of making. The pairs found below are kept as such
    // positions and turned back into volumes at the end.
    snapshot_.assign(all_.begin(), all_.end());
    entries_.clear();
    bool any_moving = false;
    glm::vec2 origin(std::numeric_limits<float>::max());
    float extent = 0.0f;
    for (size_t i = 0; i < snapshot_.size(); ++i) {
        TouchVolume* v = snapshot_[i];
        if (!v->is_active_and_enabled()) continue;
        const Box& b = box_of(*v);
        if (!b.finite) continue;  // a part scaled or moved to infinity touches nothing
        // The box pointer leads into the volume itself and stays good through the search, as no
        // handler runs before the pairs are collected.
        entries_.push_back({v, static_cast<uint32_t>(i), v->moving, &b});
        any_moving = any_moving || v->moving;
        origin = glm::min(origin, b.lo);
        extent += std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y);
    }
    // From here on there is at least one entry, so the mean extent can be divided out.
    if (!any_moving) return;
    // The cell's size only bears on the cost: any size finds every overlap.
    const float cell = std::max(extent / static_cast<float>(entries_.size()), 1e-6f);
    constexpr int64_t kMaxCells = 16;
    constexpr double kMaxCoord = 0x7fffffff;
    // Cell coordinates only ever grow with the position, so overlapping bounds share a cell
    // even where far-off volumes are clamped to the grid's edge.
    auto coord = [&](float x, float o) {
        // Clamping comes before the cast because a double too large for the integer type has no
        // defined conversion. The origin is the lowest corner of all entries, so coordinates start
        // at 0.
        return static_cast<int64_t>(
            std::clamp(std::floor(static_cast<double>(x - o) / cell), 0.0, kMaxCoord));
    };
    // A coordinate is at most 0x7fffffff, so two fit in one key without mixing: cell (2, 3)
    // becomes 0x0000000200000003.
    auto key = [](int64_t x, int64_t y) {
        return static_cast<uint64_t>(x) << 32 | static_cast<uint64_t>(y);
    };
    struct Span {
        int64_t x0, y0, x1, y1;
    };
    auto span = [&](const Box& b) {
        return Span{coord(b.lo.x, origin.x), coord(b.lo.y, origin.y), coord(b.hi.x, origin.x),
                    coord(b.hi.y, origin.y)};
    };
    // A span of 4 by 4 cells is still listed, one of 5 by 4 is wide. Even the largest span, 2^31
    // cells each way, multiplies to 2^62 and fits.
    auto too_wide = [](const Span& s) { return (s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1) > kMaxCells; };
    // Only the moving volumes are listed in the grid (the wide ones apart).
    cells_.clear();
    wide_.clear();
    for (size_t e = 0; e < entries_.size(); ++e) {
        if (!entries_[e].moving) continue;
        const Span s = span(*entries_[e].box);
        if (too_wide(s)) {
            wide_.push_back(static_cast<uint32_t>(e));
            continue;
        }
        for (int64_t x = s.x0; x <= s.x1; ++x)
            for (int64_t y = s.y0; y <= s.y1; ++y)
                cells_.emplace_back(key(x, y), static_cast<uint32_t>(e));
    }
    // Sorting brings the entries of one cell together, so a cell can be described by a start and
    // an end.
    std::sort(cells_.begin(), cells_.end());
    // Each listed cell's run of cells_, found through an open-addressed table.
    int bits = 4;
    while ((size_t{1} << bits) < 2 * cells_.size()) ++bits;
    // The table has at least twice as many slots as there are listings, so a search for an absent
    // cell meets an empty slot and stops. 20 listings need 40, which gives 64 slots.
    slots_.assign(size_t{1} << bits, Slot{});
    const size_t mask = slots_.size() - 1;
    auto home = [&](uint64_t k) {
        return static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    for (size_t i = 0; i < cells_.size();) {
        size_t j = i + 1;
        while (j < cells_.size() && cells_[j].first == cells_[i].first) ++j;
        size_t h = home(cells_[i].first);
        while (slots_[h].last != 0) h = (h + 1) & mask;
        // The end is one past the run and so at least 1, which lets a last of 0 mark an empty
        // slot. Keys 5, 5, 9 give the runs 0 to 2 and 2 to 3.
        slots_[h] = {cells_[i].first, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
        i = j;
    }
    found_.clear();
    // The cheap bounds tests come first and the exact one after them. Pairs already touching are
    // dropped, since their enter was reported in an earlier pass.
    auto test = [&](const Entry& a, const Entry& b) {
        if (a.v == b.v) return;
        if (b.box->lo.x > a.box->hi.x || a.box->lo.x > b.box->hi.x) return;
        if (b.box->lo.y > a.box->hi.y || a.box->lo.y > b.box->hi.y) return;
        if (!quads_overlap(a.box->c, b.box->c)) return;
        const void* pa = a.v;
        const void* pb = b.v;
        if (std::binary_search(touching_keys_.begin(), touching_keys_.end(),
                               std::make_pair(std::min(pa, pb), std::max(pa, pb))))
            return;
        // With the smaller position first, a pair met in several cells or from both sides gives
        // equal records, which are reduced to one below.
        found_.emplace_back(std::min(a.index, b.index), std::max(a.index, b.index));
    };
    // Every volume meets the moving ones in the cells it covers, the wide moving ones, or, when
    // it is wide itself, all the moving ones.
    for (const Entry& b : entries_) {
        for (uint32_t w : wide_) test(entries_[w], b);
        const Span s = span(*b.box);
        if (too_wide(s)) {
            for (const Entry& a : entries_)
                if (a.moving) test(a, b);
            continue;
        }
        for (int64_t x = s.x0; x <= s.x1; ++x)
            for (int64_t y = s.y0; y <= s.y1; ++y) {
                const uint64_t k = key(x, y);
                size_t h = home(k);
                while (slots_[h].last != 0 && slots_[h].key != k) h = (h + 1) & mask;
                // For a cell without moving volumes the search ends on an empty slot, where first
                // and last are both 0, and nothing is tested.
                for (uint32_t c = slots_[h].first; c < slots_[h].last; ++c)
                    test(entries_[cells_[c].second], b);
            }
    }
    if (found_.empty()) return;
    // Reported once each, in the order of the volumes' making, as a plain walk over every pair
    // would.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    changed_.clear();
    for (auto [i, j] : found_) {
        Ref<Component> ra(snapshot_[i]), rb(snapshot_[j]);
        touching_.push_back({ra, rb});
        changed_.emplace_back(ra, rb);
    }
    tell_pairs(app_, changed_, true);
}

namespace {
// These limits belong to the lasting picking grid and are separate from those inside notify.
constexpr int64_t kWideCells = 64;
constexpr double kCellLimit = 1 << 30;

int64_t cell_of(float x, float cell) {
    return static_cast<int64_t>(
        std::clamp(std::floor(static_cast<double>(x) / cell), -kCellLimit, kCellLimit));
}
// Cells here may be negative, so both coordinates are shifted by 2^30 to make them non-negative
// before packing: cell (-1, 0) is stored as 1073741823 and 1073741824.
uint64_t cell_key(int64_t x, int64_t y) {
    return static_cast<uint64_t>(x + (1 << 30)) << 32 | static_cast<uint64_t>(y + (1 << 30));
}
}  // namespace

// Works from the cell range saved by bin, not from the present corners, because the volume has
// usually moved since and would be looked for in the wrong cells.
void Volumes::unbin(TouchVolume* v) const {
    if (!v->binned_) return;
    v->binned_ = false;
    // The last element fills the gap, which is quick but loses the order; candidates sorts its
    // result for that reason.
    auto drop = [v](std::vector<TouchVolume*>& list) {
        auto it = std::find(list.begin(), list.end(), v);
        if (it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (v->wide_) {
        drop(wide_list_);
        return;
    }
    for (int64_t x = v->cx0_; x <= v->cx1_; ++x)
        for (int64_t y = v->cy0_; y <= v->cy1_; ++y) {
            auto it = grid_.find(cell_key(x, y));
            if (it == grid_.end()) continue;
            drop(it->second);
            // Empty cells are removed, or a volume travelling through the world would leave a
            // trail of them in the map.
            if (it->second.empty()) grid_.erase(it);
        }
}

// Enters a volume that is in no list yet; refresh_grid unbins it or clears the whole grid first,
// as a second entry would make it a candidate twice.
void Volumes::bin(TouchVolume* v) const {
    const auto c = v->corners();
    glm::vec2 lo = c[0], hi = c[0];
    bool finite = true;
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    }
    // The exact test leaves out edges shorter than its tolerance allows for, and then accepts
    // points outside the bounds: such a volume is tested at every pick.
    float shortest = std::numeric_limits<float>::max();
    for (int i = 0; i < 4; ++i) shortest = std::min(shortest, glm::length(c[(i + 1) % 4] - c[i]));
    v->binned_ = true;
    v->wide_ = !finite || shortest < 1e-4f;
    if (!v->wide_) {
        // contains ignores an edge while the cross product is under 1e-9. For the shortest edge
        // admitted here, 1e-4, that is a distance of 1e-5, so the bounds are widened by that much
        // and a share of the extent for rounding.
        const float pad = 1e-4f * std::max(hi.x - lo.x, hi.y - lo.y) + 1e-5f;
        v->cx0_ = cell_of(lo.x - pad, cell_);
        v->cy0_ = cell_of(lo.y - pad, cell_);
        v->cx1_ = cell_of(hi.x + pad, cell_);
        v->cy1_ = cell_of(hi.y + pad, cell_);
        v->wide_ = (v->cx1_ - v->cx0_ + 1) * (v->cy1_ - v->cy0_ + 1) > kWideCells;
    }
    if (v->wide_) {
        wide_list_.push_back(v);
        return;
    }
    for (int64_t x = v->cx0_; x <= v->cx1_; ++x)
        for (int64_t y = v->cy0_; y <= v->cy1_; ++y) grid_[cell_key(x, y)].push_back(v);
}

// Rebins only the stale volumes while the count stays near that of the last full build, and
// otherwise starts over with a new cell size. After a build for 100 volumes, counts from 46 to 208
// keep the grid.
void Volumes::refresh_grid() const {
    auto& stale = stale_;
    const size_t n = all_.size();
    if (cell_ > 0.0f && n <= 2 * built_for_ + 8 && 2 * n + 8 >= built_for_) {
        for (TouchVolume* v : stale) {
            v->stale_ = false;
            unbin(v);
            bin(v);
        }
        stale.clear();
        return;
    }
    // A full build: the cell follows the volumes' mean extent.
    double extent = 0.0;
    size_t counted = 0;
    for (TouchVolume* v : all_) {
        const auto c = v->corners();
        glm::vec2 lo = c[0], hi = c[0];
        for (const auto& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const double e = std::max(hi.x - lo.x, hi.y - lo.y);
        // An infinite extent is left out, since a single one would make the mean, and with it the
        // cell, infinite.
        if (std::isfinite(e)) {
            extent += e;
            ++counted;
        }
    }
    cell_ =
        counted ? static_cast<float>(std::max(extent / static_cast<double>(counted), 1e-3)) : 1.0f;
    built_for_ = n;
    grid_.clear();
    wide_list_.clear();
    // The flags must go along with the list: one left set would make mark_stale ignore that
    // volume's later moves.
    for (TouchVolume* v : stale) v->stale_ = false;
    stale.clear();
    for (TouchVolume* v : all_) {
        v->binned_ = false;
        bin(v);
    }
}

// Returns a superset of the volumes under the point, which callers must still test. One cell is
// enough, because a volume is listed in every cell its bounds cover. The result is a shared
// buffer, overwritten by the next call.
const std::vector<TouchVolume*>& Volumes::candidates(const glm::vec2& w) const {
    found_here_.clear();
    if (!std::isfinite(w.x) || !std::isfinite(w.y)) {
        // Such a point belongs to no cell, so the choice is left to the callers' exact test over
        // all volumes.
        found_here_.assign(all_.begin(), all_.end());
        return found_here_;
    }
    refresh_grid();
    found_here_.assign(wide_list_.begin(), wide_list_.end());
    auto it = grid_.find(cell_key(cell_of(w.x, cell_), cell_of(w.y, cell_)));
    if (it != grid_.end())
        found_here_.insert(found_here_.end(), it->second.begin(), it->second.end());
    std::sort(found_here_.begin(), found_here_.end(),
              [](const TouchVolume* a, const TouchVolume* b) { return a->seq_ < b->seq_; });
    return found_here_;
}

// Only x and y of the world point are used for the hit. Each volume's own z then gives the depth,
// which leaves out volumes in front of the near plane.
std::vector<TouchVolume*> Volumes::pick_all(const Camera& cam, const glm::vec2& screen) const {
    const glm::vec3 w = cam.screen_to_world(glm::vec3(screen, 0.0f));
    std::vector<TouchVolume*> hits;
    for (auto* v : candidates(glm::vec2(w)))
        if (v->pickable && v->is_active_and_enabled() && v->contains(glm::vec2(w)) &&
            cam.depth_of(glm::vec3(w.x, w.y, v->world_z())) >= cam.near_clip)
            hits.push_back(v);
    // Nearest to the camera first; among equals the later-made part lies on top.
    std::stable_sort(hits.begin(), hits.end(), [&](TouchVolume* a, TouchVolume* b) {
        const float za = a->world_z(), zb = b->world_z();
        if (std::fabs(za - zb) > 1e-6f) return za < zb;
        // Two volumes of one object have equal serials; the stable sort then leaves them in order
        // of making.
        return a->object()->serial() > b->object()->serial();
    });
    return hits;
}

TouchVolume* Volumes::pick(const Camera& cam, const glm::vec2& screen) const {
    // The first of pick_all's order, found without making the list.
    const glm::vec3 w = cam.screen_to_world(glm::vec3(screen, 0.0f));
    TouchVolume* best = nullptr;
    float best_z = 0;
    for (auto* v : candidates(glm::vec2(w))) {
        if (!v->pickable || !v->is_active_and_enabled() || !v->contains(glm::vec2(w))) continue;
        const float z = v->world_z();
        if (cam.depth_of(glm::vec3(w.x, w.y, z)) < cam.near_clip) continue;
        // A later candidate must be strictly better to replace the best, so volumes of the same
        // object at equal depth resolve to the first made, as in pick_all.
        if (best) {
            const bool nearer = std::fabs(z - best_z) > 1e-6f
                                    ? z < best_z
                                    : v->object()->serial() > best->object()->serial();
            if (!nearer) continue;
        }
        best = v;
        best_z = z;
    }
    return best;
}

}  // namespace gr
