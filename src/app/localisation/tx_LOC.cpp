/*
 * Looks up the text for the key when enabled and puts it on the object, logging one warning per
 * object path if that fails.
 */
#include "app/localisation/tx_LOC.h"

#include "app/localisation/TextManager.h"
#include "platform/core/ui.h"

namespace gr {

void tx_LOC::on_enable() {
    if (set_text(object(), TextManager::GetText(app(), STRING))) return;
    const std::string where = object()->path();
    app().log().warn_once("tx_LOC:" + where,
                          "tx_LOC on '" + where + "' (key '" + STRING + "') has no text to set");
}

}  // namespace gr
