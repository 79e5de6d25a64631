#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/assets.h"
#include "platform/core/audio.h"

namespace gr {

// The intro card: the picture and the localised data sheet of a randomly drawn weapon, a
// sound, then a blinking continue text. Continuing (the continue button or the host's
// callback) loads the main scene, opened on the menu; the Back key quits.
class LoadScene : public Behaviour {
  public:
    GR_COMPONENT(LoadScene)
    struct Shared {
        Shared();
        int ranR = 0;  // the drawn catalogue row
        std::vector<std::vector<std::string>> oruzja_opis;
        static void describe(Fields<Shared>& f) { GR_FIELDS(f, ranR); }
    };
    static void describe(ClassBuilder<LoadScene>& c);

    std::vector<std::shared_ptr<const Sprite>> Menu_Oruzja;  // one picture per catalogue row
    Ref<Object> Opis;                                        // the data sheet, with a tx_LOC
    Ref<Object> continueGO;
    Ref<AudioSource> audSource;
    Ref<Object> introText, oruzje;
    float alfa = 1.0f;

    void on_enable() override;
    void start() override;
    void update() override;

    void nastaviContinueIzAS(const std::string& nesto);
    void OpenScene();
    void NewScene();

  private:
    Routine intro();
    Routine blink();
    Routine continue_later();
    void set_alpha(float a);
    void enter_main();
};

}  // namespace gr
