#include "app/save_load_GlobalSettings.h"

#include <cmath>
#include <cstdio>

#include "app/_initScript_globalVar.h"
#include "app/start_init.h"
#include "app/stored_settings.h"

namespace gr {

void save_load_GlobalSettings::describe(ClassBuilder<save_load_GlobalSettings>& c) {
    GR_FIELDS(c, checkKontrole, slider, initMenuGO, initGO);
}

void save_load_GlobalSettings::on_enable() {
    auto& st = settings(app());
    if (auto menu = shared<start_init>().Instance)
        menu->FlashTurnedOn = st.get_int("FlashUkljucen", 0);
    auto& sh = shared<save_load_GlobalSettings>();
    sh.checkKontrole_b = st.get_bools("checkKontrole", checkKontrole.size());
    // The panel shows what applies: vibration on for this run shows on.
    if (sh.vibrateThisRun && !sh.checkKontrole_b.empty()) sh.checkKontrole_b[0] = true;
    for (size_t i = 0; i < checkKontrole.size(); ++i)
        if (auto* t = checkKontrole[i].get()) t->set_is_on(sh.checkKontrole_b[i]);
    if (auto* s = slider.get()) s->set_value(st.get_float("slider", 100.0f));
    cold_Init(app());
}

void save_load_GlobalSettings::on_disable() {
    auto& st = settings(app());
    auto& sh = shared<save_load_GlobalSettings>();
    sh.checkKontrole_b.resize(checkKontrole.size(), false);
    for (size_t i = 0; i < checkKontrole.size(); ++i)
        if (auto* t = checkKontrole[i].get()) sh.checkKontrole_b[i] = t->is_on;
    // Switched off by the user, vibration for this run ends; left on, it stays a run's
    // setting and the stored switch keeps what it was.
    std::vector<bool> stored = sh.checkKontrole_b;
    if (!stored.empty()) {
        if (!stored[0]) sh.vibrateThisRun = false;
        if (sh.vibrateThisRun) stored[0] = st.get_bools("checkKontrole", stored.size())[0];
    }
    st.set_bools("checkKontrole", stored);
    if (auto* s = slider.get()) st.set_float("slider", s->value);
    if (Object* m = initMenuGO.get(); m && m->active_in_hierarchy())
        send_message(m, "init_obj_after_settings");
    else if (Object* g = initGO.get(); g && g->active_in_hierarchy())
        send_message(g, "init_obj_after_settings");
    if (auto menu = shared<start_init>().Instance)
        menu->FlashTurnedOn = st.get_int("FlashUkljucen", 0);
}

void save_load_GlobalSettings::cold_Init(App& app) {
    auto& st = settings(app);
    auto& sh = app.shared<save_load_GlobalSettings>();
    // 1. The stored count is read for nothing; every call starts again from 12 positions.
    (void)st.get_int("br_dostupnih_o", 10);
    sh.br_dostupnih_oruzja = 12;
    // 2. The first run draws this installation's order of slots 0 to 10.
    if (st.get_string("PrviPut", "yes") == "yes") {
        st.set_string("PrviPut", "no");
        std::vector<int> order(13);
        for (int i = 0; i < 13; ++i) order[static_cast<size_t>(i)] = i;
        for (int k = 0; k < 100; ++k) {
            const int a = app.random().range(0, 11);
            const int b = app.random().range(0, 11);
            std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
        }
        st.set_ints("vr_Oruzja", order);
    }
    // 3.
    sh.vr_Oruzja = st.get_ints("vr_Oruzja", 13, 1);
    // 4. Day stamps count 365 days a year, so 31 December of a leap year (day 366) and the
    //    next 1 January share a stamp.
    const LocalDate d = app.local_date();
    const int today = d.day_of_year + d.year * 365;
    const int last = st.get_int("danzadnjegpokretanja", d.year * 365);
    if (last >= today) return;
    // 5.
    st.set_int("danzadnjegpokretanja", today);
    const int age = st.get_int("starost_app", 0);
    st.set_int("starost_app", age + 1);
    if (age < 2) return;
    // 6.
    if (d.weekday != 3 && d.weekday != 6) return;
    // 7.
    sh.br_dostupnih_oruzja += 1;
    if (sh.br_dostupnih_oruzja >= 13) {
        sh.br_dostupnih_oruzja = 13;
        app.shared<_initScript_globalVar>().novoOruzje = true;
    }
    st.set_int("br_dostupnih_o", sh.br_dostupnih_oruzja);
}

}  // namespace gr
