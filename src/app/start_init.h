#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/audio.h"
#include "platform/core/ui.h"

namespace gr {

// The menu controller. It registers itself as the Instance when it wakes; the gun view, the
// settings panels and the shot feedback read its flash state. It runs the menu's music, effect
// and banner routines, answers the Back key of the menu and forwards the menu buttons to the
// host.
class start_init : public Behaviour {
  public:
    GR_COMPONENT(start_init)
    struct Shared {
        Ref<start_init> Instance;
        bool hasCameraPremission = false;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, Instance, hasCameraPremission); }
    };
    static void describe(ClassBuilder<start_init>& c);

    int FlashTurnedOn = 0;
    Ref<Object> check1, check2;  // the flash check marks of the menu and gun view settings
    Ref<Object> PanelMenu2;
    Ref<Object> PanelEXIT, PanelINFO, PanelWeaponInfo, PanelMediaMenu, PanelSettings;
    // The main menu panel, whose "isHidden" the carousel drives.
    Ref<Object> PanelMenu1;
    Ref<Object> EffObject, RainObject;
    SoundRef btn_Short, btn_Long;
    int P = 0;  // menu enablings since the first frame
    bool RateOnBackCalled = false;
    std::vector<Ref<Object>> Banners;
    std::vector<std::shared_ptr<const Sprite>> SpriteForBanners;
    std::string UrlBaners;

    void awake() override;
    void start() override;
    void on_enable() override;
    void update() override;

    // The flash setting's permission logic: the check once after waking, the toggle, and the
    // host's answer to a permission request.
    void provereZaFlash();
    void AskForCameraPremission();
    void GivePremissionToCameraFromAS(const std::string& itsBool);

    // Buttons and named messages.
    void init_obj_after_settings();
    void rate_Adroid();
    void share_Adroid();
    void MoreGames();
    void ShowBanner();
    void HideBaner() {}
    void gps_showLeaderboard() {}
    void playShort();
    void playLong();
    void exitApp();
    void Otvori_URL(const std::string& url);
    void OpenUrlBaner();
    void CallSetSpritesAndLinksBanners();

    // Class-wide host requests: the rating prompt and a single analytics event.
    static void RateOnBack(App& app);
    static void FlurrySingle(App& app, const std::string& event);

    // The banner picture for a draw from 0 to 999: 0 below 300, 1 below 700, else 2.
    static int banner_picture(int draw);
    // Whether a banner object holds a picture to show.
    static bool has_picture(const Object& o);

  private:
    void show_checks(bool on);
    void back_key();
    void play_once(const SoundRef& s);
    Routine flash_check_later();
    Routine effect_routine();
    Routine blink_loop();
    Routine music_routine();
    Routine banner_routine();
    void restart(const char* name, Routine r);
};

}  // namespace gr
