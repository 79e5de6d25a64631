#pragma once
// The gun view's weapon drawn alone, for tests that look at what a player sees: which pixels a
// part covers, where the weapon ends, what lies over what.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/camera.h"
#include "platform/core/particles.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "platform/render/sdl_renderer.h"

namespace gr::test {

constexpr Rgba kPictureKey{255, 0, 255, 255};

// One drawn frame: 1 where anything but the key colour is, and the colours.
struct Mask {
    int w = 0, h = 0;
    std::vector<char> on;
    std::vector<Rgba> rgb;
    bool at(int x, int y) const { return on[size_t(y * w + x)] != 0; }
    int count() const { return int(std::count(on.begin(), on.end(), 1)); }
    // What this frame draws where `other` drew nothing.
    Mask minus(const Mask& other) const {
        Mask m = *this;
        for (size_t i = 0; i < on.size(); ++i) m.on[i] = on[i] && !other.on[i];
        return m;
    }
    // Where this frame and `other` differ in colour.
    Mask changed(const Mask& other) const {
        Mask m = *this;
        for (size_t i = 0; i < on.size(); ++i) m.on[i] = !(rgb[i] == other.rgb[i]);
        return m;
    }
    struct Box {
        int x0, y0, x1, y1;
    };
    Box box() const {
        Box b{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y))
                    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x),
                         std::max(b.y1, y)};
        return b;
    }
};

// Draws the weapon ("MasterParent") with nothing else of the scene, on the key colour. The
// scene's other objects are switched off for the picture only.
class Picture {
  public:
    Picture(App& app, int w, int h) : app_(app), w_(w), h_(h) {
        std::string err;
        r_ = SdlRenderer::offscreen(w, h, &err);
        EXPECT_TRUE(r_) << err;
    }
    Object* weapon() {
        for (Object* root : app_.scene().roots())
            if (root->name() == "MasterParent") return root;
        return nullptr;
    }
    Mask mask() { return draw(false); }
    // Where the weapon covers the backdrop all but fully (a soft shadow's fringe is left out):
    // the same frame on two clear colours differs there by under a tenth of their difference.
    Mask opaque() {
        const Mask a = draw(false);
        const Mask b = draw(false, {0, 1, 0, 1});
        Mask m = a;
        for (size_t i = 0; i < a.on.size(); ++i) {
            const int d = std::abs(a.rgb[i].r - b.rgb[i].r) + std::abs(a.rgb[i].g - b.rgb[i].g) +
                          std::abs(a.rgb[i].b - b.rgb[i].b);
            m.on[i] = d <= 76;  // of 3 x 255 between the two clear colours
        }
        return m;
    }
    // The weapon on the backdrop the gun view shows behind it (the camera's own pictures and
    // its clear colour), without the interface.
    Mask on_backdrop() { return draw(true); }

  private:
    Mask draw(bool backdrop, Color key = {1, 0, 1, 1}) {
        Camera* cam = app_.main_camera();
        // Only the drawing is switched off: switching objects off would run their code.
        std::vector<Component*> off;
        for (Object* root : app_.scene().roots())
            if (root->name() != "MasterParent" && !(backdrop && root == cam->object()))
                hide_all(root, off);
        const Color bg = cam->background;
        if (!backdrop) cam->background = key;
        r_->draw(app_);
        cam->background = bg;
        for (Component* c : off) c->set_enabled(true);
        Mask m{w_, h_, std::vector<char>(size_t(w_ * h_)), std::vector<Rgba>(size_t(w_ * h_))};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgba c = r_->pixel(x, y);
                m.rgb[size_t(y * w_ + x)] = c;
                m.on[size_t(y * w_ + x)] = !(c == kPictureKey);
            }
        return m;
    }

  public:
    // The pixels the pictures and texts of `parts` (and their children's) show now: those that
    // change when they are not drawn. Particles are left alone: switching a system off ends it.
    Mask shown(const std::vector<Object*>& parts) {
        const Mask all = mask();
        std::vector<Component*> off;
        for (Object* p : parts) hide(p, off);
        const Mask without = mask();
        for (Component* c : off) c->set_enabled(true);
        return all.changed(without);
    }
    // The pixels `part` covers when it is drawn alone.
    Mask alone(Object* part) {
        std::vector<Component*> off;
        hide(weapon(), off, part);
        const Mask m = mask();
        for (Component* c : off) c->set_enabled(true);
        return m;
    }
    bool save(const std::string& file) { return r_->save_png(file); }

  private:
    static void hide_all(Object* o, std::vector<Component*>& off) {
        for (const auto& c : o->components())
            if (c->enabled() &&
                (dynamic_cast<SpriteRenderer*>(c.get()) || dynamic_cast<TextMesh*>(c.get()) ||
                 dynamic_cast<Graphic*>(c.get())))
                c->set_enabled(false), off.push_back(c.get());
        for (Object* k : o->children()) hide_all(k, off);
    }
    // Switches off the pictures of `o` and its children, except those of `keep`'s subtree.
    static void hide(Object* o, std::vector<Component*>& off, Object* keep = nullptr) {
        if (o == keep) return;
        for (auto* s : o->get_all<SpriteRenderer>())
            if (s->enabled()) s->set_enabled(false), off.push_back(s);
        for (auto* t : o->get_all<TextMesh>())
            if (t->enabled()) t->set_enabled(false), off.push_back(t);
        for (Object* c : o->children()) hide(c, off, keep);
    }
    App& app_;
    int w_, h_;
    std::unique_ptr<SdlRenderer> r_;
};

}  // namespace gr::test
