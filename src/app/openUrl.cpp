#include "app/openUrl.h"

#include "host/host.h"
#include "platform/core/audio.h"
#include "platform/core/camera.h"
#include "platform/core/sprite.h"

namespace gr {

void openUrl::start() {
    if (Object* i = init_.get()) send_message(i, "btn_menu_back");
    // The store page opens through the host, which knows how to reach a browser or a store.
    host(app()).call("More", {url});
}

}  // namespace gr
