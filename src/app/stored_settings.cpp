/*
 * Puts checks between the preference store and its readers, so that damaged or outdated values
 * turn into defaults. One instance per app is kept as a service and opened at the first request.
 */
#include "app/stored_settings.h"

#include <cmath>
#include <cstdio>

#include "platform/core/app.h"
#include "platform/core/quote.h"

namespace gr {

float StoredSettings::get_float(const std::string& key, float def) const {
    const float v = store_->get_float(key, def);
    if (std::isfinite(v)) return v;
    // Each key is reported once per instance; the stored value itself is not rewritten.
    if (log_ && reported_.insert(key).second) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(def));
        log_("key " + quote(key) + " holds " + (std::isnan(v) ? "NaN" : "an infinite value") +
             ", not a number; it reads as " + shown);
    }
    return def;
}

std::vector<bool> StoredSettings::get_bools(const std::string& key, size_t length, bool def) const {
    auto v = store_->get_bool_array(key);
    // An array of another length is dropped whole, not padded or cut, so callers may index up to
    // length - 1.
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
    // With no data folder the settings last only for this run.
    auto store =
        dir.empty() ? PrefsStore::open_in_memory(log) : PrefsStore::open(dir / "settings.db", log);
#endif
    // The service keeps the log function, which refers to app, so it must not outlive app.
    return app.set_service(std::make_shared<StoredSettings>(std::move(store), log));
}

StoredSettings& settings(App& app) {
    if (auto* s = app.service<StoredSettings>()) return *s;
    return open_settings(app);
}

}  // namespace gr
