/*
 * Keeps the state a dragged part needs: whether it is held and whether it is over the volume with
 * its own tag. The derived parts read both flags when they are let go.
 */
#include "weapons/muzzleloader/LoosePart.h"

#include "platform/core/volumes.h"
#include "rig/hint.h"
#include "weapons/muzzleloader/charge.h"

namespace gr::mz {

void LoosePart::on_volume_enter(TouchVolume& other) {
    if (other.volume_tag() == tag_) entered = true;
}

void LoosePart::on_volume_exit(TouchVolume& other) {
    if (other.volume_tag() == tag_) entered = false;
}

void LoosePart::start_loose() {
    MousePress = entered = false;
    if (!grA) grA = Ref<AudioSource>(object()->get<AudioSource>());
}

void LoosePart::follow_finger() {
    follow_pointer(app(), object(), distance);
    MousePress = true;
}

// Stopping first keeps an earlier routine, still in its wait, from placing a second marker.
void LoosePart::restart_help() {
    stop_routine("NeedHelp");
    start_routine("NeedHelp", NeedHelp());
}

void LoosePart::start_or_stop() {
    if (!rig::hint_showing(app()))
        restart_help();
    else
        stop_routine("NeedHelp");
}

}  // namespace gr::mz
