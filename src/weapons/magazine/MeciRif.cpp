/*
 * Copies the sprite of the object named by kSprite onto its own renderer at start, or null when
 * that is missing, and plays a randomly numbered flight clip.
 */
#include "weapons/magazine/MeciRif.h"

#include <string>

#include "platform/core/anim.h"
#include "platform/core/random.h"

namespace gr {

void MeciRif::describe(ClassBuilder<MeciRif>& c) {
    c.finds(kSprite);
}

void MeciRif::start() {
    Object* src = find(kSprite);
    auto* from = src ? src->get<SpriteRenderer>() : nullptr;
    bulletSprite = from ? from->sprite : nullptr;
    if (auto* own = object()->get<SpriteRenderer>()) own->sprite = bulletSprite;
    const int k = random().range(1, 6);
    if (auto* p = object()->get<ClipPlayer>()) p->play("t21_bullet_anim_" + std::to_string(k));
}

}  // namespace gr
