/*
 * Runs the menu as a handful of named routines that are restarted whenever the menu is enabled.
 * Waking publishes the instance and sets the first-run switches; enabling starts the effect,
 * banner and music routines; the first frame applies the day rules. The flash setting lives in the
 * stored key, FlashTurnedOn and the check marks, which the permission methods bring into line.
 * Requests to the platform go by name through the host.
 */
#include "app/start_init.h"

#include "app/Panel_Main_Menu2.h"
#include "app/_initScript_globalVar.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "app/stored_settings.h"
#include "host/HostDialog.h"
#include "host/host.h"
#include "platform/core/anim.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "platform/core/sprite.h"
#include "platform/core/visual.h"

namespace gr {

void start_init::describe(ClassBuilder<start_init>& c) {
    GR_FIELDS(c, check1, check2, PanelMenu2, PanelMenu1, PanelEXIT, PanelINFO, PanelWeaponInfo,
              PanelMediaMenu, PanelSettings, EffObject, RainObject, btn_Short, btn_Long, P,
              RateOnBackCalled, Banners, SpriteForBanners, UrlBaners, FlashTurnedOn);
    // Messages find methods by these names: the settings panel sends "init_obj_after_settings"
    // when it closes, so a renamed method needs its senders changed too.
    GR_HANDLERS(c, provereZaFlash, AskForCameraPremission, GivePremissionToCameraFromAS,
                init_obj_after_settings, rate_Adroid, share_Adroid, MoreGames, ShowBanner,
                HideBaner, gps_showLeaderboard, playShort, playLong, exitApp, Otvori_URL,
                OpenUrlBaner, CallSetSpritesAndLinksBanners);
}

void start_init::awake() {
    shared<start_init>().Instance = Ref<start_init>(this);
    start_routine("flash_check", flash_check_later());
    app().target_frame_rate = 60;
    auto& st = settings(app());
    // This must run before cold_Init, which sets "PrviPut" to "no"; later runs then keep the
    // user's own switches. Asking for 20 entries guarantees that indexes 13 and 16 exist. Switch
    // 16 is the one music_routine obeys.
    if (st.get_string("PrviPut", "yes") == "yes") {
        auto sw = st.get_bools("checkKontrole", 20);
        sw[16] = true;
        sw[13] = true;
        st.set_bools("checkKontrole", sw);
    }
}

Routine start_init::flash_check_later() {
    co_await seconds(1.0f);
    provereZaFlash();
}

void start_init::start() {
    // Drops the enabling that came before the first frame, so P counts only returns to the menu.
    P = 0;
    app().set_time_scale(1.0f);
    app().audio().set_pitch_scale(1.0f);
    save_load_GlobalSettings::cold_Init(app());
    restart("music", music_routine());
}

void start_init::restart(const char* name, Routine r) {
    // Stopping the old routine first keeps a single one per name; a repeated "music" request
    // begins its wait again instead of adding a second wait.
    stop_routine(name);
    start_routine(name, std::move(r));
}

void start_init::on_enable() {
    // The main menu's controller keeps its parameters while the menu groups are hidden, so a
    // return from the gun view would otherwise find the main menu still hidden; the carousel,
    // if it comes back too, hides it again when it is enabled.
    if (Object* m = PanelMenu1.get())
        if (auto* anim = m->get<AnimController>()) anim->set_bool("isHidden", false);

    restart("effect", effect_routine());
    if (Object* rain = RainObject.get()) rain->set_active(false);
    restart("banners", banner_routine());
    // A 16:9 screen (1.78) gets size 5, a 4:3 screen (1.33) gets size 4.
    if (Camera* cam = app().main_camera()) cam->size = cam->aspect() >= 1.7f ? 5.0f : 4.0f;
    restart("music", music_routine());
    ++P;
    auto& bridge = host(app());
    if (shared<main_init>().advOnStart) bridge.call("Dererud_Reklame", {""});
    bridge.call("ShowBanner", {""});
    // The rating request goes out on the fourth return, when P reaches 4, and the flag keeps this
    // instance from asking again.
    if (!RateOnBackCalled && P > 3) {
        RateOnBackCalled = true;
        RateOnBack(app());
        FlurrySingle(app(), "RateOnBack");
    }
}

Routine start_init::effect_routine() {
    co_await seconds(1.5f);
    if (Object* e = EffObject.get()) e->set_active(true);
    restart("blink", blink_loop());
    host(app()).call("ShowBanner", {""});
}

Routine start_init::blink_loop() {
    for (;;) {
        // The effect shows for 20 s and is hidden for 0.1 s. The reference is read again after
        // each wait, as it may have become empty meanwhile.
        co_await seconds(20.0f);
        if (Object* e = EffObject.get()) e->set_active(false);
        co_await seconds(0.1f);
        if (Object* e = EffObject.get()) e->set_active(true);
    }
}

Routine start_init::music_routine() {
    auto& st = settings(app());
    // The switches are read before the wait, so a change made during these 3 s counts only because
    // closing the settings panel restarts the routine.
    const auto sw = st.get_bools("checkKontrole", 20);
    co_await seconds(3.0f);
    auto* src = object()->get<AudioSource>();
    if (!src) co_return;
    if (!sw[16] && st.get_string("PrviPut", "yes") != "yes") {
        src->stop();
    } else if (!src->is_playing()) {
        src->play();
    }
}

int start_init::banner_picture(int draw) {
    // Of 1000 equally likely draws, 300 give picture 0, 400 give picture 1 and 300 give picture 2.
    if (draw < 300) return 0;
    if (draw < 700) return 1;
    return 2;
}

Routine start_init::banner_routine() {
    // With pictures of its own the routine gives both banners the drawn one. Without them the
    // banners are those of the banner feed, which bring their own pictures: the routine shows
    // each that has one (so they come back with the menu) and leaves the others hidden.
    for (;;) {
        const int pick = banner_picture(random().range(0, 1000));
        // A pick past the end of the list gives no picture: with two sprites, a draw of 850 picks
        // 2 and the banners are handled as if there were none.
        const std::shared_ptr<const Sprite> picture =
            pick < static_cast<int>(SpriteForBanners.size())
                ? SpriteForBanners[static_cast<size_t>(pick)]
                : nullptr;
        for (const Ref<Object>& b : Banners) {
            Object* o = b.get();
            if (!o) continue;
            o->set_active(false);
            if (!picture) continue;
            for (auto& c : o->components())
                if (auto* v = dynamic_cast<Visual*>(c.get())) v->set_sprite(picture);
        }
        // Every banner was hidden above, but only the first two can be shown again; further
        // entries stay hidden.
        for (size_t i = 0; i < 2 && i < Banners.size(); ++i)
            if (Object* o = Banners[i].get(); o && (picture || has_picture(*o)))
                o->set_active(true);
        co_await seconds(5.0f);
    }
}

bool start_init::has_picture(const Object& o) {
    // An object with a UIImage is judged by that alone, even if it also has a SpriteRenderer.
    if (auto* img = o.get<UIImage>()) return img->sprite != nullptr;
    if (auto* spr = o.get<SpriteRenderer>()) return spr->sprite != nullptr;
    return false;
}

void start_init::update() {
    // A press made while a host dialog shows does not reach the menu's panels.
    if (app().input().back_pressed() && !HostDialog::showing(app())) back_key();
}

// Works from the topmost panels down to leaving the menu. The first three panels close together
// and do not end the search, so with PanelINFO and PanelSettings both open one press closes both.
// The carousel is left only when no panel was closed, and the exit prompt comes last.
void start_init::back_key() {
    bool closed = false;
    for (Ref<Object>* p : {&PanelINFO, &PanelEXIT, &PanelWeaponInfo})
        if (Object* o = p->get(); o && o->active_self()) {
            o->set_active(false);
            closed = true;
        }
    if (Object* media = PanelMediaMenu.get(); media && media->active_self()) {
        media->set_active(false);
        return;
    }
    if (Object* set = PanelSettings.get(); set && set->active_self()) {
        // Hiding the panel also stores its switches, through the on_disable of its settings
        // component.
        set->set_active(false);
        host(app()).call("ShowBanner", {""});
        return;
    }
    if (closed) return;
    if (Object* carousel = PanelMenu2.get(); carousel && carousel->active_self()) {
        if (Object* c = find("Panel_main-menu2")) {
            send_message(c, "sakri_Menu2");
            send_message(c, "prikazi_Menu1");
        }
        return;
    }
    auto& bridge = host(app());
    if (!bridge.development()) bridge.call("show_custom_exit", {"str"});
}

void start_init::init_obj_after_settings() {
    // The panel stores its switches before it sends this message, so the restarted routine reads
    // the new ones.
    restart("music", music_routine());
}

void start_init::rate_Adroid() {
    host(app()).call("Rate", {""});
}
void start_init::share_Adroid() {
    host(app()).call("Share", {""});
}
void start_init::MoreGames() {
    host(app()).call("More", {""});
}
void start_init::ShowBanner() {
    host(app()).call("ShowBanner", {""});
}

void start_init::play_once(const SoundRef& s) {
    if (!s) return;
    // Button sounds share the AudioSource that plays the music, hence a one-shot rather than a
    // change of its clip.
    if (auto* src = object()->get<AudioSource>()) src->play_one_shot(s);
}
void start_init::playShort() {
    play_once(btn_Short);
}
void start_init::playLong() {
    play_once(btn_Long);
}

void start_init::exitApp() {
    app().quit();
}

// The engine has no browser of its own; the host opens links as it opens store pages.
void start_init::Otvori_URL(const std::string& url) {
    if (!url.empty()) host(app()).call("OpenURL", {url});
}
void start_init::OpenUrlBaner() {
    Otvori_URL(UrlBaners);
}

void start_init::CallSetSpritesAndLinksBanners() {
    // Restarting draws a picture at once instead of waiting out the rest of the 5 s.
    restart("banners", banner_routine());
}

void start_init::RateOnBack(App& app) {
    host(app).call("RateOnBack", {});
}
void start_init::FlurrySingle(App& app, const std::string& event) {
    host(app).call("FlurryCall", {event});
}

void start_init::show_checks(bool on) {
    for (Ref<Object>* c : {&check1, &check2})
        if (Object* o = c->get()) o->set_active(on);
}

void start_init::provereZaFlash() {
    auto& st = settings(app());
    auto& sh = shared<start_init>();
    FlashTurnedOn = st.get_int("FlashUkljucen", 0);
    auto& bridge = host(app());
    // In development, or when the host gives no answer, the last known permission stands.
    if (!bridge.development())
        if (auto answer = bridge.call_bool("HasCameraaPremission", {}))
            sh.hasCameraPremission = *answer;
    if (sh.hasCameraPremission) {
        show_checks(FlashTurnedOn == 1);
        return;
    }
    show_checks(false);
    // Without permission the stored choice itself is cleared, not just hidden.
    FlashTurnedOn = 0;
    st.set_int("FlashUkljucen", 0);
    st.flush();
}

void start_init::AskForCameraPremission() {
    auto& st = settings(app());
    FlashTurnedOn = st.get_int("FlashUkljucen", 0);
    if (shared<start_init>().hasCameraPremission) {
        // A stored 1 becomes 0 and any other value becomes 1. Marks, stored key and field change
        // together.
        const int stored = FlashTurnedOn == 1 ? 0 : 1;
        show_checks(stored == 1);
        st.set_int("FlashUkljucen", stored);
        FlashTurnedOn = stored;
        st.flush();
        return;
    }
    auto& bridge = host(app());
    // Without permission the press does not toggle the setting; it only sends a request, whose
    // answer arrives in GivePremissionToCameraFromAS.
    if (bridge.development()) return;
    // A failed request means no permission for now; the flash stays off until the host answers.
    bridge.call("RequestCameraPremission", {});
    if (bridge.last_call_failed()) shared<start_init>().hasCameraPremission = false;
}

void start_init::GivePremissionToCameraFromAS(const std::string& itsBool) {
    // Only a definite yes shows the mark; a refusal and an empty result both leave it as it is.
    if (apply_camera_permission(app(), itsBool) == std::optional<bool>(true))
        if (Object* c = check2.get()) c->set_active(true);
}

}  // namespace gr
