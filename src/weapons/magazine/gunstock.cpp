/*
 * Folds and unfolds the stock by playing one clip backward or forward, with the shared drska flag
 * holding the current state. With m203 set, the touch also picks a camera size, and late_update
 * moves the camera towards it a step per frame.
 */
#include "weapons/magazine/gunstock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/anim.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/input.h"
#include "rig/parts.h"

namespace gr {

void gunstock::describe(ClassBuilder<gunstock>& c) {
    GR_FIELDS(c, m203, cock, zoomSpeed, smoothSpeed, minOrtho, maxOrtho, targetOrtho);
    GR_HANDLERS(c, TouchEnded);
    c.finds(kStock);
    c.plays_clip(kStock, "Gunstock");
}

void gunstock::start() {
    shared<gunstock>().drska = false;
    Camera* cam = app().main_camera();
    // Starting from the camera's present size means no glide before the first touch or scroll.
    targetOrtho = cam ? cam->size : 5.0f;
    targetOrtho1 = 3.7f;
    targetOrtho2 = 5.0f;
}

void gunstock::TouchEnded() {
    Object* stock = find(kStock);
    auto* player = stock ? stock->get<ClipPlayer>() : nullptr;
    auto* snd = stock ? stock->get<AudioSource>() : nullptr;
    bool& unfolded = shared<gunstock>().drska;
    // Without a player or clip only the animation is skipped; the flag and the zoom target still
    // change.
    auto play = [player](double from, float speed) {
        if (!player || !player->crossfade("Gunstock", 0.05f)) return;
        if (ClipState* st = player->state("Gunstock")) {
            st->speed = speed;
            st->set_normalized_time(from);
        }
    };
    if (unfolded) {
        unfolded = false;
        play(1.0, -1.0f);
        if (m203) targetOrtho = targetOrtho2;
    } else {
        unfolded = true;
        play(0.0, 1.0f);
        if (m203) targetOrtho = targetOrtho1;
    }
    rig::one_shot(snd, cock);
}

// After every frame's updates: the scroll wheel moves the target, the camera glides to it.
// Sizes 2 and 4 belong to the zoom button and the menu; the stock leaves those alone.
void gunstock::late_update() {
    if (!m203) return;
    Camera* cam = app().main_camera();
    if (!cam || cam->size == 2.0f || cam->size == 4.0f) return;
    targetOrtho -= app().input().scroll_delta() * zoomSpeed;
    // The clamp also applies to the sizes chosen by TouchEnded.
    targetOrtho = std::clamp(targetOrtho, minOrtho, maxOrtho);
    const float step = smoothSpeed * delta_time();
    const float d = targetOrtho - cam->size;
    // With a step of 0.2, a size of 5.0 goes to 4.8; once the gap is within one step it lands
    // exactly, without overshooting.
    cam->size = std::fabs(d) <= step ? targetOrtho : cam->size + (d > 0 ? step : -step);
}

}  // namespace gr
