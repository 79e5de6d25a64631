#include "app/stored_settings.h"

#include "platform/core/app.h"

namespace gr {

std::vector<bool> StoredSettings::get_bools(const std::string& key, size_t length, bool def) const {
    auto v = store_->get_bool_array(key);
    if (!v || v->size() != length) return std::vector<bool>(length, def);
    return *v;
}

std::vector<int> StoredSettings::get_ints(const std::string& key, size_t length, int def) const {
    auto v = store_->get_int_array(key);
    if (!v || v->size() != length) return std::vector<int>(length, def);
    return *v;
}

StoredSettings& open_settings(App& app) {
    auto log = [&app](const std::string& line) { app.log().warn("settings: " + line); };
    const auto& dir = app.config().data_dir;
#if GR_WEB
    // In the browser the settings live in the page's storage whatever the data folder.
    auto store = PrefsStore::open(dir / "settings.db", log);
#else
    auto store =
        dir.empty() ? PrefsStore::open_in_memory(log) : PrefsStore::open(dir / "settings.db", log);
#endif
    return app.set_service(std::make_shared<StoredSettings>(std::move(store)));
}

StoredSettings& settings(App& app) {
    if (auto* s = app.service<StoredSettings>()) return *s;
    return open_settings(app);
}

}  // namespace gr
