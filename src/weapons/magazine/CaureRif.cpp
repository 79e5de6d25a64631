/*
 * Sets up a casing once, in start(), by copying its picture and starting its sound and flight
 * clip.
 */
#include "weapons/magazine/CaureRif.h"

#include <string>

#include "platform/core/anim.h"
#include "platform/core/random.h"

namespace gr {

void CaureRif::describe(ClassBuilder<CaureRif>& c) {
    c.finds(kSprite).finds(kSound);
}

void CaureRif::start() {
    Object* src = find(kSprite);
    auto* from = src ? src->get<SpriteRenderer>() : nullptr;
    shellSprite = from ? from->sprite : nullptr;
    // If the source is missing, the casing's own picture is replaced by none.
    if (auto* own = object()->get<SpriteRenderer>()) own->sprite = shellSprite;
    Object* snd = find(kSound);
    Gunshot = Ref<AudioSource>(snd ? snd->get<AudioSource>() : nullptr);
    if (auto* a = Gunshot.get()) a->play();
    // The upper bound is exclusive, so k runs from 1 to 5.
    const int k = random().range(1, 6);
    if (auto* p = object()->get<ClipPlayer>()) p->play("m16_shell_anim_" + std::to_string(k));
}

}  // namespace gr
