#include "game/game_module.h"

#include "app/app_module.h"
#include "app/localisation/TextManager.h"
#include "rig/rig_module.h"
#include "weapons/revolver/revolver_module.h"

namespace gr {

void register_game_classes(App& app) {
    register_rig_classes(app);
    register_app_classes(app);
    register_localisation_classes(app);
    // Weapon families register here as they land.
    register_revolver_classes(app);
}

}  // namespace gr
