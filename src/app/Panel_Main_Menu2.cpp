/*
 * Steps a stored slot number through the weapon order, turns it into a catalogue row and shows
 * that row's picture, name and sheet. nextWPN and prevWPN change pozicija and leave the rest to
 * after_step, which refreshes the badge, pozicija_vr, the texts, the stored slot and the picture.
 * Two flags keep the end card's causes apart: ring_card_ for a step past an end, beyond_ for a
 * slot without a row. A press on the big button ends in choice(), which either steps or opens the
 * weapon. Several effects land moments later in routines, so shared state may have moved on by
 * then.
 */
#include "app/Panel_Main_Menu2.h"

#include "app/_swipe.h"
#include "app/catalogue.h"
#include "app/localisation/tx_LOC.h"
#include "app/main_init.h"
#include "app/save_load_GlobalSettings.h"
#include "app/stored_settings.h"
#include "host/host.h"
#include "platform/core/anim.h"
#include "platform/core/ui.h"
#include "platform/core/visual.h"

namespace gr {

void Panel_Main_Menu2::describe(ClassBuilder<Panel_Main_Menu2>& c) {
    GR_FIELDS(c, Menu_Oruzja, oruzje, Init1, InitMenu, InitMain, InitMenuMain, SelWeap, Panel,
              MoreWeap, panelNEW, Txt, active, DerrUnlocked, SingleUnlocked);
    GR_HANDLERS(c, nextWPN, prevWPN, btn_Oruzje, WeaponInfo, prikazi_Menu1, sakri_Menu1,
                sakri_Menu2);
}

namespace {
void show(Ref<Object>& r, bool on) {
    if (Object* o = r.get()) o->set_active(on);
}
void set_picture(Object* o, const std::shared_ptr<const Sprite>& s) {
    if (!o) return;
    // The first Visual among the components takes the sprite; later ones are left as they are.
    for (auto& c : o->components())
        if (auto* v = dynamic_cast<Visual*>(c.get())) {
            v->set_sprite(s);
            return;
        }
}
}  // namespace

int Panel_Main_Menu2::row_of(int pozicija) const {
    const auto& g = shared<save_load_GlobalSettings>();
    const auto& order = g.vr_Oruzja;
    // Position 13 is reachable only on the days the carousel grows by one; then it shows the
    // machine gun, on other days (a position stored on such a day) the end card.
    if (pozicija == kMachineGunRow)
        return g.br_dostupnih_oruzja >= kMachineGunRow ? kMachineGunRow : -1;
    if (pozicija < 0 || pozicija >= kCatalogueRows) return -1;
    // Before the start-of-run rules have loaded the order it reads as its stored default.
    if (pozicija >= static_cast<int>(order.size())) return 1;
    // Slot 3 with 7 in order[3] gives row 7. An entry outside the catalogue falls back to row 1,
    // so -1 keeps its one meaning, no weapon to show, which callers test before indexing.
    const int row = order[static_cast<size_t>(pozicija)];
    return row >= 0 && row < kCatalogueRows ? row : 1;
}

void Panel_Main_Menu2::awake() {
    shared<Panel_Main_Menu2>().Instance = Ref<Panel_Main_Menu2>(this);
}

void Panel_Main_Menu2::on_enable() {
    auto& sh = shared<Panel_Main_Menu2>();
    badge_check();
    set_menu1_hidden(true);
    sh.pozicija = settings(app()).get_int("menu_pozicija", 0);
    sh.pozicija_vr = row_of(sh.pozicija);
    show_picture();
}

void Panel_Main_Menu2::start() {
    active = false;
    show_picture();
    badge_check();
    const int row = shared<Panel_Main_Menu2>().pozicija_vr;
    if (row >= 0)
        if (Object* name = find("gun_name"))
            set_text(name, shared<main_init>().oruzja_podaci[static_cast<size_t>(row)][0]);
}

void Panel_Main_Menu2::show_picture() {
    const int row = shared<Panel_Main_Menu2>().pozicija_vr;
    // A position past the table has no weapon: the end card stands in for it.
    if (row < 0) {
        show(SelWeap, false);
        show(Panel, false);
        show(MoreWeap, true);
        beyond_ = true;
        return;
    }
    // Brings the weapon view back after a slot without a row. While ring_card_ is set the card
    // must stay, although pozicija already points at a real weapon again.
    if (beyond_ && !ring_card_) {
        show(SelWeap, true);
        show(Panel, true);
        show(MoreWeap, false);
    }
    beyond_ = false;
    if (row >= static_cast<int>(Menu_Oruzja.size())) return;
    if (Object* pic = find("btn_Oruzje")) set_picture(pic, Menu_Oruzja[static_cast<size_t>(row)]);
}

void Panel_Main_Menu2::show_texts() {
    const int row = shared<Panel_Main_Menu2>().pozicija_vr;
    // Without a row the previous name and sheet stay in place, and the tables are not indexed with
    // -1.
    if (row < 0) return;
    const auto& mi = shared<main_init>();
    if (Object* name = find("gun_name"))
        set_text(name, mi.oruzja_podaci[static_cast<size_t>(row)][0]);
    if (Object* sheet = find("txt_description"))
        set_text(sheet, mi.oruzja_opis[static_cast<size_t>(row)][0]);
}

void Panel_Main_Menu2::after_step() {
    auto& sh = shared<Panel_Main_Menu2>();
    badge_check();
    // The row must be worked out before the texts and the picture, as both read pozicija_vr and
    // not pozicija.
    sh.pozicija_vr = row_of(sh.pozicija);
    show_texts();
    settings(app()).set_int("menu_pozicija", sh.pozicija);
    show_picture();
}

void Panel_Main_Menu2::nextWPN() {
    auto& sh = shared<Panel_Main_Menu2>();
    int& last = shared<save_load_GlobalSettings>().br_dostupnih_oruzja;
    // last is a reference, so a count of 9 or less is raised to 10 in the shared settings
    // themselves, not just for this step.
    if (last <= 9) last = 10;
    if (auto* clips = object()->get<ClipPlayer>()) clips->play("oruzje_levo");
    start_routine(idle_later("oruzje_idleL"));
    // A step forward from the end card lands on slot 0, whichever end the card was reached from.
    // active changes about 0.01 seconds later, so the test further down still sees the old value.
    if (active) {
        show(SelWeap, true);
        show(Panel, true);
        show(MoreWeap, false);
        ring_card_ = false;
        sh.pozicija = 0;
        start_routine(set_active_later(false));
    } else {
        sh.pozicija += 1;
    }
    // With last at 10, stepping on from slot 10 makes 11, which shows the card and puts pozicija
    // back to 10. The slot that gets stored is therefore a reachable one, and the next step
    // forward goes to 0.
    if (sh.pozicija > last && !active) {
        show(SelWeap, false);
        show(Panel, false);
        show(MoreWeap, true);
        ring_card_ = true;
        sh.pozicija = last;
        start_routine(set_active_later(true));
    }
    after_step();
}

void Panel_Main_Menu2::prevWPN() {
    auto& sh = shared<Panel_Main_Menu2>();
    int& last = shared<save_load_GlobalSettings>().br_dostupnih_oruzja;
    if (last <= 9) last = 10;
    if (auto* clips = object()->get<ClipPlayer>()) clips->play("oruzje_desno");
    start_routine(idle_later("oruzje_idleD"));
    // The mirror of nextWPN: backward from the card lands on the last slot, and backward from slot
    // 0 shows the card with pozicija held at 0.
    if (active) {
        show(SelWeap, true);
        show(Panel, true);
        show(MoreWeap, false);
        ring_card_ = false;
        sh.pozicija = last;
        start_routine(set_active_later(false));
    } else {
        sh.pozicija -= 1;
    }
    if (sh.pozicija < 0 && !active) {
        show(SelWeap, false);
        show(Panel, false);
        show(MoreWeap, true);
        ring_card_ = true;
        sh.pozicija = 0;
        start_routine(set_active_later(true));
    }
    after_step();
}

// The routine keeps just the pointer across its wait, so clip must outlive it; the callers pass
// string literals, which do.
Routine Panel_Main_Menu2::idle_later(const char* clip) {
    co_await seconds(0.12f);
    if (auto* clips = object()->get<ClipPlayer>()) clips->play(clip);
}

Routine Panel_Main_Menu2::set_active_later(bool value) {
    co_await seconds(0.01f);
    active = value;
}

void Panel_Main_Menu2::badge_check() {
    const int slot = shared<Panel_Main_Menu2>().pozicija;
    if (slot == 11 || slot == 12 || slot == kMachineGunRow) {
        start_routine(badge_routine(slot));
        return;
    }
    show(panelNEW, false);
}

Routine Panel_Main_Menu2::badge_routine(int slot) {
    co_await seconds(0.02f);
    const char* key = slot == kMachineGunRow ? "MGBool" : slot == 12 ? "SingleBool" : "DerrBool";
    auto& st = settings(app());
    const bool unlocked = st.has_int(key) && st.get_int(key, 0) > 0;
    co_await seconds(0.02f);
    // The slot is compared again after about 0.04 seconds of waiting. If the player has gone from
    // 11 to 12 meanwhile, the routine for 11 hides the badge and the one for 12 decides afresh.
    show(panelNEW, shared<Panel_Main_Menu2>().pozicija == slot && !unlocked);
}

void Panel_Main_Menu2::btn_Oruzje() {
    start_routine(choice());
    if (Object* eff = find("EffGO")) eff->set_active(false);
}

Routine Panel_Main_Menu2::choice() {
    co_await end_of_frame();
    // Read at the end of the frame. A length of 150 steps forward and -150 steps back, while
    // anything from -100 to 100, both included, counts as a tap and opens the weapon.
    const float length = shared<_swipe>().length;
    if (length < -100.0f || length > 100.0f) {
        if (length > 0)
            nextWPN();
        else
            prevWPN();
        co_return;
    }
    auto& sh = shared<Panel_Main_Menu2>();
    if (sh.pozicija_vr < 0) co_return;  // the end card has no weapon to open
    host(app()).call("callFlurry_single",
                     {"Oruzje_klik:" +
                      shared<main_init>().oruzja_podaci[static_cast<size_t>(sh.pozicija_vr)][0]});
    set_own_hidden(false);
    auto& st = settings(app());
    // The stored keys go by slot (pozicija), while the name reported above goes by catalogue row.
    // These are the keys badge_routine reads, so a value of 1 keeps the badge off from then on.
    if (sh.pozicija == kMachineGunRow) {
        st.set_int("MGBool", 1);  // the machine gun's "new" badge goes once it has been opened
    } else if (sh.pozicija == 12) {
        SingleUnlocked = true;
        st.set_int("SingleBool", 1);
    } else if (sh.pozicija == 11) {
        DerrUnlocked = true;
        st.set_int("DerrBool", 1);
    }
    co_await seconds(0.3f);
    // No wait follows the deactivation, so the remaining switches happen in the same resumption of
    // the routine and the gun view replaces the carousel in one go.
    object()->set_active(false);
    show(InitMain, true);
    show(InitMenuMain, true);
    show(Init1, false);
    show(InitMenu, false);
}

void Panel_Main_Menu2::WeaponInfo() {
    const int row = shared<Panel_Main_Menu2>().pozicija_vr;
    if (row < 0) return;
    // Row 4 gives "WeaponInfo04" and row 12 gives "WeaponInfo012"; the number is not padded. The
    // intro card uses the prefix "WeaponInfo1" instead.
    const std::string key = "WeaponInfo0" + std::to_string(row);
    if (Object* sheet = find("txt_description"))
        if (auto* loc = sheet->get<tx_LOC>()) loc->STRING = key;
    if (Object* img = find("WeaponImg"); img && row < static_cast<int>(Menu_Oruzja.size()))
        set_picture(img, Menu_Oruzja[static_cast<size_t>(row)]);
    start_routine(refresh_sheet(key));
}

// key is taken by value because the routine resumes after WeaponInfo() has returned and its local
// string is gone.
Routine Panel_Main_Menu2::refresh_sheet(std::string key) {
    co_await end_of_frame();
    show(Txt, false);
    show(Txt, true);
    if (Object* sheet = find("txt_description")) {
        show(Txt, true);
        if (auto* loc = sheet->get<tx_LOC>()) loc->STRING = key;
    }
}

void Panel_Main_Menu2::set_menu1_hidden(bool hidden) {
    if (Object* m = find("Panel_main-menu1"))
        if (auto* anim = m->get<AnimController>()) anim->set_bool("isHidden", hidden);
}

void Panel_Main_Menu2::set_own_hidden(bool hidden) {
    if (auto* anim = object()->get<AnimController>()) anim->set_bool("isHidden", hidden);
}

// Showing the main menu clears its "isHidden"; hiding it sets it.
void Panel_Main_Menu2::prikazi_Menu1() {
    set_menu1_hidden(false);
}
void Panel_Main_Menu2::sakri_Menu1() {
    set_menu1_hidden(true);
}

void Panel_Main_Menu2::sakri_Menu2() {
    set_own_hidden(false);
    start_routine(hide_later());
}

// The wait leaves the animator 0.1 seconds with the changed flag before the whole object goes
// inactive.
Routine Panel_Main_Menu2::hide_later() {
    co_await seconds(0.1f);
    object()->set_active(false);
}

}  // namespace gr
