/*
 * Plays one shot in the theme the shell reports and, for the zombie and glass themes, starts a
 * routine that plays the after-sounds later. The shot sounds at once on the metal or the normal
 * voice, while the after-sounds use a source of their own choosing in the voices. Both write the
 * last pitch and index through the references in ShotDraw, so the caller's fields can still change
 * after theme_shot returns.
 */
#include "rig/theme_shot.h"

#include "rig/shell_view.h"

namespace gr::rig {

const SoundRef& ThemeSounds::zombie_hit(int n) const {
    const SoundRef* s[] = {&ZombieHit1, &ZombieHit2, &ZombieHit3, &ZombieHit4, &ZombieHit5};
    // n runs from 1 to 5. The array holds pointers, so the reference returned is to the member and
    // stays good after the call.
    return *s[n - 1];
}
const SoundRef& ThemeSounds::zombie_act(int n) const {
    const SoundRef* s[] = {&ZombieAct1, &ZombieAct2, &ZombieAct3, &ZombieAct4, &ZombieAct5};
    return *s[n - 1];
}
const SoundRef& ThemeSounds::glass(int n) const {
    const SoundRef* s[] = {&Glass1, &Glass2, &Glass3, &Glass4};
    return *s[n - 1];
}

namespace {

// The shot itself: a pitch drawn from [lo, hi] and kept, the volume, one play.
void shoot(Random& rnd, AudioSource* src, const SoundRef* clip, float lo, float hi, float volume,
           float& pitch) {
    // Drawn before the null check, so a missing source still stores a pitch and uses up a random
    // number.
    pitch = rnd.range(lo, hi);
    if (!src) return;
    src->set_pitch(pitch);
    src->set_volume(volume);
    if (clip)
        src->play_one_shot(*clip);
    else
        src->play();
}

// A fresh pitch for an after-sound, at full volume.
void repitch(Random& rnd, AudioSource* src, float lo, float hi, const ShotTune& tune,
             float& pitch) {
    const float p = rnd.range(lo, hi);
    if (tune.keep_after_pitch) pitch = p;
    if (!src) return;
    src->set_pitch(p);
    src->set_volume(1.0f);
}

// The tune is copied because the routine outlives the call; sounds and the fields behind draw are
// only referred to and must last until it ends.
Routine zombie_after(Behaviour& self, ShotTune tune, const ThemeSounds& sounds,
                     Ref<AudioSource> after, ShotDraw draw) {
    co_await seconds(tune.zombie_delay);
    if (tune.zombie_pitch)
        repitch(self.random(), after.get(), tune.themed_low, tune.zombie_high, tune, draw.pitch);
    else if (auto* a = after.get())
        a->set_volume(1.0f);
    // The + 1 relies on the integer range leaving out its upper end, giving 1 to 5.
    draw.index = self.random().range(1, ThemeSounds::kZombieSounds + 1);
    one_shot(after, sounds.zombie_hit(draw.index));
    co_await seconds(tune.zombie_gap);
    // The cry replaces the hit's index and draws no new pitch.
    draw.index = self.random().range(1, ThemeSounds::kZombieSounds + 1);
    one_shot(after, sounds.zombie_act(draw.index));
}

Routine glass_after(Behaviour& self, ShotTune tune, const ThemeSounds& sounds,
                    Ref<AudioSource> after, ShotDraw draw) {
    co_await seconds(tune.glass_delay);
    repitch(self.random(), after.get(), tune.themed_low, tune.glass_high, tune, draw.pitch);
    draw.index = self.random().range(1, ThemeSounds::kGlassSounds + 1);
    one_shot(after, sounds.glass(draw.index));
}

}  // namespace

void theme_shot(Behaviour& self, const ShotTune& tune, const ThemeSounds& sounds,
                const ShotVoices& voices, ShotDraw draw, std::string tail_name) {
    const ShotTheme theme = shell(self.app()).theme();
    const bool metal = theme == ShotTheme::metal;
    const bool zombie = theme == ShotTheme::zombie;
    const bool glass = theme == ShotTheme::glass;
    // Zombie and glass shots fall through to the normal voice below; only their pitch range and
    // volume differ.
    const float low = zombie || glass ? tune.themed_low : tune.low;
    const float volume = zombie ? tune.zombie_volume : glass ? tune.glass_volume : 1.0f;
    shoot(self.random(), metal ? voices.metal : voices.normal,
          metal ? voices.metal_clip : voices.normal_clip, low, glass ? tune.glass_high : tune.high,
          volume, draw.pitch);
    // A shot has one theme, so at most one of these branches moves tail_name.
    if (zombie)
        self.start_routine(std::move(tail_name),
                           zombie_after(self, tune, sounds, voices.after, draw));
    if (glass)
        self.start_routine(std::move(tail_name),
                           glass_after(self, tune, sounds, voices.after, draw));
}

}  // namespace gr::rig
