/*
 * Runs the opening card from start-up to the main scene. start() launches intro(), which draws a
 * catalogue row into the shared ranR, points the data sheet at that row's text, then after its
 * waits shows the continue object and starts blink(). nastaviContinueIzAS reaches OpenScene after
 * a short wait, and OpenScene makes two host calls that NewScene leaves out. Both end in
 * enter_main, which sets the shared menu flag before it loads the scene.
 */
#include "app/LoadScene.h"

#include "app/InitGroups.h"
#include "app/catalogue.h"
#include "app/localisation/tx_LOC.h"
#include "host/host.h"
#include "platform/core/input.h"
#include "platform/core/ui.h"
#include "platform/core/visual.h"

namespace gr {

LoadScene::Shared::Shared() : oruzja_opis(build_weapon_descriptions()) {}

void LoadScene::describe(ClassBuilder<LoadScene>& c) {
    GR_FIELDS(c, Menu_Oruzja, Opis, continueGO, audSource, introText, oruzje, alfa);
    GR_HANDLERS(c, nastaviContinueIzAS, OpenScene, NewScene);
}

void LoadScene::on_enable() {
    if (Object* c = continueGO.get()) c->set_active(false);
}

void LoadScene::start() {
    audSource = Ref<AudioSource>(object()->get<AudioSource>());
    introText = Ref<Object>(find("Panel"));
    start_routine("intro", intro());
    alfa = 1.0f;
    // Read after intro() has been started, because intro() draws ranR before its first wait; this
    // picture and the data sheet both go by that row. A row with no entry in Menu_Oruzja leaves
    // the holder's picture alone.
    const int row = shared<LoadScene>().ranR;
    if (Object* holder = find("PanelOruzje");
        holder && row < static_cast<int>(Menu_Oruzja.size())) {
        oruzje = Ref<Object>(holder);
        for (auto& comp : holder->components())
            if (auto* v = dynamic_cast<Visual*>(comp.get())) {
                v->set_sprite(Menu_Oruzja[static_cast<size_t>(row)]);
                break;
            }
    }
    host(app()).call("HideBanner", {""});
    if (Object* c = continueGO.get()) c->set_active(false);
}

Routine LoadScene::intro() {
    auto& sh = shared<LoadScene>();
    sh.ranR = random().range(0, kCatalogueRows);
    if (Object* opis = Opis.get()) {
        // Row 5 gives the key "WeaponInfo15". The key is set before the object goes off and on, so
        // code that runs on enabling finds the new one.
        if (auto* loc = opis->get<tx_LOC>()) loc->STRING = "WeaponInfo1" + std::to_string(sh.ranR);
        opis->set_active(false);
        opis->set_active(true);
    }
    co_await seconds(1.0f);
    if (AudioSource* a = audSource.get()) a->play();
    co_await seconds(1.5f);
    if (Object* c = continueGO.get()) c->set_active(true);
    start_routine("blink", blink());
    set_alpha(alfa);
}

Routine LoadScene::blink() {
    // One blink takes 1.6 seconds: 0.8 at full alpha, then 0.8 at 0.4. The loop has no exit of its
    // own.
    for (;;) {
        co_await seconds(0.8f);
        set_alpha(0.4f);
        co_await seconds(0.8f);
        set_alpha(1.0f);
    }
}

void LoadScene::set_alpha(float a) {
    alfa = a;
    Object* c = continueGO.get();
    if (!c) return;
    for (auto& comp : c->components())
        if (auto* t = dynamic_cast<UIText*>(comp.get())) t->color = {1.0f, 1.0f, 1.0f, a};
}

void LoadScene::update() {
    if (app().input().back_pressed()) app().quit();
}

void LoadScene::nastaviContinueIzAS(const std::string&) {
    start_routine("continue", continue_later());
}

Routine LoadScene::continue_later() {
    co_await seconds(0.1f);
    OpenScene();
}

void LoadScene::OpenScene() {
    auto& bridge = host(app());
    bridge.call("ShowBanner", {""});
    bridge.call("ShowStartInterstital", {});
    enter_main();
}

void LoadScene::NewScene() {
    enter_main();
}

void LoadScene::enter_main() {
    shared<InitGroups>().menuFirst = true;
    app().load_scene("mainScene");
}

}  // namespace gr
