/*
 * Runs the gun view from entry to the way back to the menu. Enabling it refreshes the settings and
 * starts setup, which turns the stored menu slot into a catalogue row, builds that weapon's rig
 * under MasterParent, fits it to the screen and fills the tool panel. It then applies the switches
 * through init_obj_after_settings, which can also be called by itself after a change. The switches
 * are kept in the shared checkKontrole_b, which the range panels and the mirror read as well.
 * Leaving destroys the rig, so every entry builds a new one.
 */
#include "app/main_init.h"

#include <algorithm>
#include <cstdio>

#include "app/KeyControls.h"
#include "app/ReadinessPanel.h"
#include "app/ShotTimer.h"
#include "app/TipGuide.h"
#include "app/_drag.h"
#include "app/_toolScript.h"
#include "app/btn_Zoom.h"
#include "app/catalogue.h"
#include "app/localisation/tx_LOC.h"
#include "app/mirror.h"
#include "app/save_load_GlobalSettings.h"
#include "app/start_init.h"
#include "app/stored_settings.h"
#include "host/HostDialog.h"
#include "host/host.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/prefabs.h"
#include "platform/core/sprite.h"
#include "platform/core/ui.h"
#include "rig/malfunction.h"

namespace gr {

main_init::Shared::Shared()
    : oruzja_podaci(build_weapon_table()), oruzja_opis(build_weapon_descriptions()) {}

void main_init::Shared::describe(Fields<Shared>& f) {
    GR_FIELDS(f, checkKontrole_b, _unlimitAmmo, ShowTipsOnStart, VariousSnd, advOnStart);
}

void main_init::describe(ClassBuilder<main_init>& c) {
    GR_FIELDS(c, oruzja, M_Parent, Sound_Effects, source_Sound_Effects, Particle_Media_Effect,
              Init1, InitMenu, InitMain, InitMenuMain, PanelMediaMenu, PanelSettings,
              MasterParentDrag, Tips, VarSoundsGO, RainGO, BureRain, RainSplit);
    GR_HANDLERS(c, init_obj_after_settings, SarzerReklama, btn_menu_back, eff_no);
}

// Gives 1 at 16:9 and moves one for one with the aspect: 4:3 gives about 0.56 and 2:1 about 1.22.
float main_init::parent_scale(float aspect) {
    return aspect - 1.7777778f + 1.0f;
}

glm::vec3 main_init::rig_scale(float aspect, glm::vec3 t, int row) {
    // The result is multiplied by parent_scale of the anchor, which grows with the width, so the
    // factors here shrink: at 2:1 the width comes to 0.70 x 1.22, about 0.86, against 0.83 at
    // 16:9. Both axes start from the template's x; its y and z count only in the last case.
    const float s = t.x;
    if (aspect >= 2.3f) return {0.58f * s, 0.56f * s, 1.0f};
    if (aspect >= 2.0f) return {0.70f * s, 0.71f * s, 1.0f};
    if (aspect > 1.5f) {
        // The long guns and the musket have room at 16:9 between the tool buttons and the
        // sound buttons that the narrower and wider shapes do not give them (the musket a
        // little less: stood up to be loaded, its flask stays above the tips line).
        float k = 1.0f;
        if (row == 0 || row == 3 || row == 4) k = 1.1f;
        if (row == 10) k = 1.05f;
        return {0.83f * s * k, 0.85f * s * k, 1.0f};
    }
    return t;
}

void main_init::on_enable() {
    // The tips that lead run beside the view: they read the weapon on screen each frame.
    if (!object()->get<TipGuide>()) object()->add<TipGuide>();
    // Opening and closing the settings panel makes its component load the stored values, store
    // them back and announce them to this view.
    if (Object* p = PanelSettings.get()) {
        // The first child stays switched on inside the hidden panel, so it shows as soon as the
        // panel is opened again.
        Object* first = p->child(0);
        p->set_active(true);
        if (first) first->set_active(true);
        p->set_active(false);
    }
    auto& sh = shared<main_init>();
    // Defaults for this entry. setup reads both only at its very end, so a change made in the
    // meantime still counts.
    sh.ShowTipsOnStart = false;
    sh.VariousSnd = true;
    start_routine("setup", setup());
    start_routine("view_size", view_size());
    // First entry into the gun view: vibration on for the rest of this run.
    auto& st = settings(app());
    if (st.get_int("FirstTimeInApp", 0) == 0) {
        auto& sl = shared<save_load_GlobalSettings>();
        auto& sw = sl.checkKontrole_b;
        // With no switches loaded yet the mark is not stored, and the next entry tries again.
        if (!sw.empty()) {
            sw[0] = true;
            sl.vibrateThisRun = true;
            st.set_int("FirstTimeInApp", 1);
            st.flush();
        }
    }
}

void main_init::start() {
    // view_size raises this flag again after a short wait, and skips that wait when the flag is
    // already up.
    shared<main_init>().advOnStart = false;
}

Routine main_init::setup() {
    co_await end_of_frame();
    Object* mp = find("MasterParent");
    M_Parent = Ref<Object>(mp);
    if (!mp) {
        app().log().warn("gun view: no object 'MasterParent'");
        co_return;
    }
    // The anchor's first child is taken to be the rig, here and in bind_tools and btn_menu_back,
    // so nothing else may stand before it.
    if (Object* old = mp->child(0)) scene().destroy(old);
    rig::reset_malfunction(app());  // a stoppage belongs to the rig it happened in
    auto& st = settings(app());
    const int slot = st.get_int("menu_pozicija", 0);
    const auto& order = shared<save_load_GlobalSettings>().vr_Oruzja;
    int row =
        slot >= 0 && slot < static_cast<int>(order.size()) ? order[static_cast<size_t>(slot)] : 1;
    if (order.empty()) row = 1;  // the permutation's default reads 1 everywhere
    // The row indexes the weapon tables without another check, so a stored 20 becomes 12. The
    // clamp would also turn 13 into 12, which is why the machine gun's row is set after it.
    row = std::clamp(row, 0, kCatalogueRows - 1);
    if (slot == kMachineGunRow) row = kMachineGunRow;  // the slot after the permutation's
    shown_row = row;

    shared<btn_Zoom>().zoom_ratio = 0;
    Camera* cam = app().main_camera();
    if (cam) cam->size = 5.0f;
    mp->set_local_position({-0.5f, 0.0f, -3.0f});
    if (Object* drag = find("MasterParent_drag")) drag->set_position({0.0f, 0.0f, 1.0f});
    shared<_drag>().pan = {0.0f, 0.0f};
    // Has to come before the new rig is made, since its name may carry the same mark until it is
    // renamed below.
    destroy_clones();

    Object* rig = nullptr;
    if (row < static_cast<int>(oruzja.size()) && oruzja[static_cast<size_t>(row)]) {
        // The rig is read now and let go once built: a run keeps only the rows it shows.
        const std::string& path = oruzja[static_cast<size_t>(row)].path;
        std::string why;
        std::vector<LoadError> errors;
        if (auto tpl = app().assets().prefab(path, &why)) {
            rig = app().prefabs().instantiate(*tpl, nullptr, true, &errors);
            app().assets().forget_prefab(path);
        } else {
            app().log().warn("gun view: " + why);
        }
        for (const auto& e : errors) app().log().warn(e.str());
        if (!rig)
            app().log().warn("gun view: the rig of row " + std::to_string(row) +
                             " could not be built (see above)");
    } else {
        app().log().warn("gun view: no rig template for row " + std::to_string(row));
    }
    if (rig) {
        rig->set_position({0.0f, 0.0f, -1.0f});
        rig->set_rotation(glm::quat(1, 0, 0, 0));
        std::string n = rig->name();
        // destroy_clones goes by this mark in the name and would take the rig too; 7 is the length
        // of "(Clone)".
        if (auto at = n.find("(Clone)"); at != std::string::npos) n.erase(at, 7);
        rig->set_name(n);
        // Read before the rig is attached, because rig_scale must start from the template's own
        // scale. Local scale and position are written again once the rig hangs under the anchor,
        // so nothing of the previous anchor scale stays in them.
        const glm::vec3 template_scale = rig->local_scale();
        mp->set_local_scale({1, 1, 1});
        rig->set_parent(mp);
        const float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
        const float ps = parent_scale(aspect);
        mp->set_local_scale({ps, ps, ps});
        rig->set_local_scale(rig_scale(aspect, template_scale, row));
        rig->set_local_position({0.0f, 0.0f, 0.0f});
        go_GUN = Ref<Object>(rig);
    }

    Object* panel = find("panel_gun_menu");
    panel_gun_meny = Ref<Object>(panel);
    const auto& table = shared<main_init>().oruzja_podaci;
    if (panel) {
        if (Object* title = panel->find_child("txt_gun_name"))
            set_text(title, table[static_cast<size_t>(row)][0]);
        // Only shown buttons use up a place, so the column has no gaps: with button 2 hidden,
        // button 3 moves up to -90.
        float y = -55.0f;
        for (int i = 1; i <= 9; ++i) {
            Object* b = panel->find_child("btn_gun_meny_" + std::to_string(i));
            if (!b) continue;
            auto* img = b->get<UIImage>();
            if (table[static_cast<size_t>(row)][static_cast<size_t>(i)] == " ") {
                if (img) img->set_sprite(app().assets().sprite("scene_gun/Menu_Guns/xx"));
                b->set_active(false);
            } else {
                b->set_active(true);
                if (img)
                    img->set_sprite(
                        app().assets().sprite("scene_gun/Menu_Guns/0" + std::to_string(i - 1)));
                // Sprite numbers start at zero: button 1 shows "00" and button 9 "08".
                if (auto* rt = b->get<RectTransform>()) rt->anchored_position.y = y;
                y -= 35.0f;
                label_tool_key(b, i);
            }
        }
    }
    // The tip says what this weapon needs, in its steps.
    if (Object* t = Tips.get())
        if (auto* loc = t->get<tx_LOC>()) {
            char key[8];
            std::snprintf(key, sizeof key, "Tip%02d", row);
            loc->STRING = key;
            // A visible text would not notice the new key by itself. A hidden one looks it up when
            // it is enabled.
            if (t->active_in_hierarchy()) loc->on_enable();
        }
    start_routine("bind_tools", bind_tools());
    // The sources stay on this object, so a later entry reuses them. One is made for each clip,
    // even an empty one, which keeps the positions in step with sound_switch.
    if (source_Sound_Effects.empty()) {
        for (const auto& clip : Sound_Effects) {
            auto* src = object()->add<AudioSource>();
            src->clip = clip;
            src->loop = true;
            src->play_on_awake = false;
            source_Sound_Effects.emplace_back(src);
        }
    }
    // Must follow the creation of the sources, which it starts and stops.
    init_obj_after_settings();
    // Slightly longer than the wait in bind_tools, so the tips and the sound panel appear after
    // the tools have been bound.
    co_await seconds(0.35f);
    if (Object* t = Tips.get()) t->set_active(shared<main_init>().ShowTipsOnStart);
    if (Object* v = VarSoundsGO.get()) v->set_active(shared<main_init>().VariousSnd);
}

// Each tool button shows the key that presses it, in its bottom-right corner.
void main_init::label_tool_key(Object* button, int tool) {
    auto* keys = app().service<KeyControls>();
    const std::string key = keys ? keys->key_label("tool" + std::to_string(tool)) : "";
    Object* label = button->find_child("Key");
    // The label is made once per button, and later calls only change its text. Without a
    // KeyControls service the text is empty.
    if (!label) {
        label = scene().create("Key", button);
        auto* rt = label->add<RectTransform>();
        rt->anchor_min = rt->anchor_max = rt->pivot = {1.0f, 0.0f};
        rt->anchored_position = {-1.0f, 0.0f};
        rt->size_delta = {14.0f, 12.0f};
        auto* t = label->add<UIText>();
        t->font_size = 9;
        t->bold = true;
        t->align = "right";
        t->raycast_target = false;
        t->color = Color(1.0f, 0.92f, 0.7f, 1.0f);
    }
    if (auto* t = label->get<UIText>()) t->text = key;
}

Routine main_init::bind_tools() {
    // Re-enabling the anchor lets the new rig's parts run their enable handlers.
    if (Object* mp = M_Parent.get()) {
        mp->set_active(false);
        mp->set_active(true);
    }
    co_await seconds(0.3f);
    // The rig is looked up again after the wait, since the player may have left the view and
    // destroyed it.
    if (Object* mp = M_Parent.get())
        if (Object* rig = mp->child(0))
            if (auto* tools = rig->get<_toolScript>()) tools->bind_all();
}

Routine main_init::view_size() {
    co_await end_of_frame();
    // 16:9 (1.78) gets 5.0 and 4:3 gets 4.1. setup writes 5.0 at the end of the same frame, so the
    // smaller size holds only if this routine resumes after it; on_enable starts it second.
    if (Camera* cam = app().main_camera()) cam->size = cam->aspect() >= 1.7f ? 5.0f : 4.1f;
    if (!shared<main_init>().advOnStart) {
        co_await seconds(0.2f);
        shared<main_init>().advOnStart = true;
    }
}

void main_init::init_obj_after_settings() {
    auto& st = settings(app());
    auto& sh = shared<main_init>();
    // The code below reads switches up to number 18 without a size check, so the list must be at
    // least 19 long.
    sh.checkKontrole_b = st.get_bools("checkKontrole", 20);
    const auto& sw = sh.checkKontrole_b;
    Camera* cam = app().main_camera();
    if (cam) {
        cam->background = {0, 0, 0, 1};
        if (Object* back = cam->object()->child(0))
            if (auto* sr = back->get<SpriteRenderer>()) {
                // Switch 14 wins when both are on; with neither on, the backdrop is cleared.
                if (sw[14])
                    sr->set_sprite(app().assets().sprite("scene_gun/Menu_Guns/blur"));
                else if (sw[15])
                    sr->set_sprite(app().assets().sprite("scene_gun/Menu_Guns/blur2"));
                else
                    sr->set_sprite(nullptr);
            }
    }
    // Entry i is the switch of source i, so the fifth sound follows switch 18. The order must
    // match that of Sound_Effects.
    const int sound_switch[5] = {6, 7, 8, 9, 18};
    for (size_t i = 0; i < 5 && i < source_Sound_Effects.size(); ++i) {
        AudioSource* src = source_Sound_Effects[i].get();
        if (!src) continue;
        if (sw[static_cast<size_t>(sound_switch[i])]) {
            src->play();
            if (i == 1) src->set_volume(0.3f);
        } else {
            src->stop();
        }
    }
    // Slider values from 20 up mean full speed; 10 gives half speed and 0 stops time.
    app().set_time_scale(std::min(st.get_float("slider", 100.0f) / 20.0f, 1.0f));
    follow_time_scale(app());
    // The third and fourth effects share switch 10.
    const int particle_switch[4] = {12, 11, 10, 10};
    for (size_t i = 0; i < 4 && i < Particle_Media_Effect.size(); ++i)
        if (Object* p = Particle_Media_Effect[i].get())
            p->set_active(sw[static_cast<size_t>(particle_switch[i])]);
    sh._unlimitAmmo = sw[5];
    apply_range_panels();
    start_routine("mirror", mirror_later());
}

void main_init::apply_range_panels() {
    const auto& sw = shared<main_init>().checkKontrole_b;
    // With the view's object inactive both panels are hidden, whatever the switches say. The size
    // tests below cover a call from on_disable before any switches were read.
    const bool here = object()->active_in_hierarchy();
    if (here && sw.size() > 1 && sw[1])
        ShotTimer::show(app());
    else
        ShotTimer::hide(app());
    if (here && sw.size() > 2 && sw[2])
        ReadinessPanel::show(app());
    else
        ReadinessPanel::hide(app());
}

// The range panels belong to the gun view: they go with it and come back with it.
void main_init::on_disable() {
    apply_range_panels();
}

Routine main_init::mirror_later() {
    co_await end_of_frame();
    // Reads the switch when the frame ends, so a change made after the routine was started is
    // included.
    shared<mirror>().mirorBool = shared<main_init>().checkKontrole_b[3];
}

void main_init::SarzerReklama() {
    host(app()).call("reklama_Home_NoAdmob", {""});
}

void main_init::destroy_clones() {
    // Gathered first and destroyed afterwards, so that the scene does not change while it is being
    // walked.
    std::vector<Object*> clones;
    scene().for_each([&](Object& o) {
        if (o.name().find("(Clone)") != std::string::npos) clones.push_back(&o);
    });
    for (Object* o : clones) scene().destroy(o);
}

void main_init::btn_menu_back() {
    // The rain parts go back to their own parent before the rig is destroyed; any that hung under
    // the rig would be lost with it.
    if (Object* rain = RainGO.get()) {
        if (Object* s = RainSplit.get()) s->set_parent(rain);
        if (Object* b = BureRain.get()) b->set_parent(rain);
    }
    // The slow motion chosen for the gun view must not carry over to the menu. The stored slider
    // value is untouched and applies again on the next entry.
    app().set_time_scale(1.0f);
    follow_time_scale(app());
    if (Object* mp = M_Parent.get())
        if (Object* rig = mp->child(0)) scene().destroy(rig);
    rig::reset_malfunction(app());  // a stoppage belongs to the rig it happened in
    destroy_clones();
    for (Ref<Object>* g : {&Init1, &InitMenu})
        if (Object* o = g->get()) o->set_active(true);
    for (Ref<Object>* g : {&InitMain, &InitMenuMain})
        if (Object* o = g->get()) o->set_active(false);
}

void main_init::update() {
    // While a host dialog is showing, the back key does nothing here.
    if (app().input().back_pressed() && !HostDialog::showing(app())) back_key();
}

void main_init::back_key() {
    // Each press undoes one layer: the media panel first, then the settings, and only with both
    // closed does it leave the view.
    if (Object* media = PanelMediaMenu.get(); media && media->active_self()) {
        media->set_active(false);
        return;
    }
    if (Object* set = PanelSettings.get(); set && set->active_self()) {
        set->set_active(false);
        // Closing the settings this way also has to switch the drag object back on.
        if (Object* d = MasterParentDrag.get()) d->set_active(true);
        return;
    }
    btn_menu_back();
    if (auto menu = shared<start_init>().Instance)
        if (Object* p = menu->PanelMenu2.get()) p->set_active(true);
    if (Object* carousel = find("Panel_main-menu2"))
        send_message(carousel, "sakri_Menu1", {}, false);
}

}  // namespace gr
