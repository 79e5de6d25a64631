#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/assets.h"

namespace gr {

// The weapon carousel on "Panel_main-menu2": one weapon slot at a time on the big button
// "btn_Oruzje", stepped with the arrows or a swipe, with an end card past either end and a
// "new" badge on slots 11 and 12 until each has been opened once. Tapping the picture opens
// the gun view for the slot, which is stored under "menu_pozicija".
class Panel_Main_Menu2 : public Behaviour {
  public:
    GR_COMPONENT(Panel_Main_Menu2)
    struct Shared {
        Ref<Panel_Main_Menu2> Instance;
        int pozicija = 0;     // the weapon slot shown, 0 to the last available one
        int pozicija_vr = 0;  // its catalogue row
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, Instance, pozicija, pozicija_vr); }
    };
    static void describe(ClassBuilder<Panel_Main_Menu2>& c);

    std::vector<std::shared_ptr<const Sprite>> Menu_Oruzja;  // one picture per catalogue row
    Ref<Object> oruzje;
    Ref<Object> Init1, InitMenu, InitMain, InitMenuMain;
    Ref<Object> SelWeap, Panel, MoreWeap, panelNEW, Txt;
    bool active = false;  // the end card is shown
    bool DerrUnlocked = false, SingleUnlocked = false;

    void awake() override;
    void on_enable() override;
    void start() override;

    void nextWPN();
    void prevWPN();
    void btn_Oruzje();
    void WeaponInfo();
    void prikazi_Menu1();
    void sakri_Menu1();
    void sakri_Menu2();

  private:
    // The catalogue row of a position; positions past the table (the last one may be 13 for
    // a day) have none and show the end card.
    int row_of(int pozicija) const;
    void show_picture();
    void show_texts();
    void set_menu1_hidden(bool hidden);
    void set_own_hidden(bool hidden);
    void after_step();
    bool ring_card_ = false;  // the end card shown by stepping past an end
    bool beyond_ = false;     // the end card shown for a position past the table
    void badge_check();
    Routine badge_routine(int slot);
    Routine idle_later(const char* clip);
    Routine set_active_later(bool value);
    Routine choice();
    Routine refresh_sheet(std::string key);
    Routine hide_later();
};

}  // namespace gr
