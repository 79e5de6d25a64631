/*
 * Makes the game's component classes known to an App by handing that same App to the registration
 * function of one module after another. A weapon family joins the game by including its module
 * header and adding its call here, and nothing is kept between the calls.
 */
#include "game/game_module.h"

#include "app/app_module.h"
#include "app/localisation/TextManager.h"
#include "banners/banners_module.h"
#include "camera/camera_module.h"
#include "host/host_module.h"
#include "rig/rig_module.h"
#include "weapons/breakopen/breakopen_module.h"
#include "weapons/longgun/longgun_module.h"
#include "weapons/machinegun/machinegun_module.h"
#include "weapons/magazine/magazine_module.h"
#include "weapons/muzzleloader/muzzleloader_module.h"
#include "weapons/revolver/revolver_module.h"

namespace gr {

void register_game_classes(App& app) {
    register_rig_classes(app);
    register_app_classes(app);
    register_host_classes(app);
    register_localisation_classes(app);
    register_camera_classes(app);
    register_banner_classes(app);
    register_revolver_classes(app);
    register_magazine_classes(app);
    register_longgun_classes(app);
    register_breakopen_classes(app);
    register_muzzleloader_classes(app);
    register_machinegun_classes(app);
}

}  // namespace gr
