#include "app/testEff.h"

#include "host/host.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"

namespace gr {

void testEff::start() {
    if (Object* o = find("SoundObj")) source_ = Ref<Component>(o->get<AudioSource>());
}

void testEff::Pucanj() {
    // The cast relies on start storing nothing but an AudioSource here; a missing "SoundObj"
    // leaves the reference empty and the call silent.
    if (auto* s = static_cast<AudioSource*>(source_.get())) s->play();
}

}  // namespace gr
