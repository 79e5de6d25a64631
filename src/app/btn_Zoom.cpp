/*
 * Steps the main camera through three sizes, each with its own sprite, and keeps the current step
 * in the shared zoom_ratio. klik_zoom advances the step and show_step applies it, while zoomLock
 * jumps straight to the last step. On a click, the lock swipe found on "lock" decides whether the
 * drag is recentred as well. That component is reached by type and field name, so renaming either
 * one cuts the link without any message.
 */
#include "app/btn_Zoom.h"

#include "app/_drag.h"

#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"

namespace gr {

void btn_Zoom::describe(ClassBuilder<btn_Zoom>& c) {
    GR_FIELDS(c, Z0, Z1, Z2);
    GR_HANDLERS(c, klik_zoom, zoomLock);
}

// A 16:9 view (about 1.78) counts as wide; 16:10 (1.6) and 4:3 (1.33) do not. Without a main
// camera the answer is wide.
bool btn_Zoom::wide() const {
    Camera* cam = app().main_camera();
    return !cam || cam->aspect() >= 1.7f;
}

void btn_Zoom::picture(const std::shared_ptr<const Sprite>& s) {
    if (auto* img = object()->get<UIImage>()) img->set_sprite(s);
}

void btn_Zoom::on_enable() {
    if (Camera* cam = app().main_camera()) cam->size = wide() ? 5.0f : 4.1f;
    picture(Z0);
}

void btn_Zoom::start() {
    on_enable();
}

namespace {
// A lock swipe of the magazine or tube family on "lock", reached through its field table so
// that the view does not depend on the weapon families.
Component* lock_swipe(App& app, const char* type) {
    Object* lock = app.scene().find("lock");
    if (!lock) return nullptr;
    for (const auto& c : lock->components())
        if (c->type_name() == type) return c.get();
    return nullptr;
}

// Reads the field by saving it to JSON. A missing field or a value that is not a boolean reads as
// false; a boolean holds no references, so NoRefs can answer null to everything.
bool read_flag(Component& c, const char* field) {
    const FieldInfo* f = c.info().field(field);
    if (!f) return false;
    struct NoRefs : FieldSaveCtx {
        json object(const Object*) override { return nullptr; }
        json component(const Component*) override { return nullptr; }
    } ctx;
    const json v = f->save(&c, ctx);
    return v.is_boolean() && v.get<bool>();
}

// The counterpart of read_flag: loads the field from a JSON boolean. A missing field leaves the
// component untouched, and the load error is not reported.
void write_flag(Component& c, const char* field, bool value) {
    const FieldInfo* f = c.info().field(field);
    if (!f) return;
    struct NoRefs : FieldLoadCtx {
        Object* object(const std::string&, std::string&) override { return nullptr; }
        Component* component(const std::string&, std::string&) override { return nullptr; }
        std::shared_ptr<const Sprite> sprite(const std::string&, std::string&) override {
            return nullptr;
        }
        std::shared_ptr<const AudioClip> sound(const std::string&, std::string&) override {
            return nullptr;
        }
        std::shared_ptr<const Clip> clip(const std::string&, std::string&) override {
            return nullptr;
        }
        std::shared_ptr<const ControllerDef> controller(const std::string&, std::string&) override {
            return nullptr;
        }
        std::shared_ptr<const PrefabAsset> prefab(const std::string&, std::string&) override {
            return nullptr;
        }
    } ctx;
    std::string err;
    f->load(&c, json(value), ctx, err);
}

void reset_drag(App& app) {
    if (Object* d = app.scene().find("MasterParent_drag")) d->set_position({0.0f, 0.0f, 1.0f});
}
}  // namespace

void btn_Zoom::klik_zoom() {
    auto& z = shared<btn_Zoom>().zoom_ratio;
    // Cycles 0, 1, 2 and back to 0.
    z = (z + 1) % 3;
    // swipeHoriz takes precedence, and its drag is reset only while its zoomLock is set.
    // swipeLockShotgun is looked for only when there is no swipeHoriz, and it gets the flag and
    // the reset on every click.
    if (Component* s = lock_swipe(app(), "swipeHoriz")) {
        if (read_flag(*s, "zoomLock")) reset_drag(app());
    } else if (Component* t = lock_swipe(app(), "swipeLockShotgun")) {
        write_flag(*t, "zoomLock", true);
        reset_drag(app());
    }
    show_step(z);
}

void btn_Zoom::zoomLock() {
    // Same sizes as the last row in show_step, so change both together. Storing step 2 below makes
    // the next klik_zoom wrap round to step 0.
    if (Camera* cam = app().main_camera()) cam->size = wide() ? 2.0f : 1.6f;
    picture(Z2);
    shared<btn_Zoom>().zoom_ratio = 2;
}

// The step must be 0 to 2, as it indexes the table unchecked. The first column is for wide views,
// the second for narrower ones.
void btn_Zoom::show_step(int step) {
    Camera* cam = app().main_camera();
    const bool w = wide();
    const float sizes[3][2] = {{5.0f, 4.1f}, {4.0f, 2.8f}, {2.0f, 1.6f}};
    if (cam) cam->size = sizes[step][w ? 0 : 1];
    picture(step == 0 ? Z0 : step == 1 ? Z1 : Z2);
    // Back at the first step the view is recentred too: the stored pan is cleared along with the
    // object positions, so that the two agree.
    if (step == 0) {
        if (Object* mp = find("MasterParent")) mp->set_local_position({0.0f, 0.0f, -3.0f});
        shared<_drag>().pan = {0.0f, 0.0f};
        reset_drag(app());
    }
}

}  // namespace gr
