#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace gr {

class App;

// The game's stored settings: the typed store with the reading rules the game relies on. An
// absent key, a key of another type, an array of another length or a float that is no finite
// number (every reader clamps what it reads, and no clamp brings a NaN back) reads as its
// default, and never disturbs the other keys.
class StoredSettings {
  public:
    // `log` hears of a value read as its default because it is no number.
    explicit StoredSettings(std::unique_ptr<PrefsStore> store,
                            std::function<void(const std::string&)> log = {})
        : store_(std::move(store)), log_(std::move(log)) {}

    int get_int(const std::string& key, int def) const { return store_->get_int(key, def); }
    float get_float(const std::string& key, float def) const;
    std::string get_string(const std::string& key, const std::string& def) const {
        return store_->get_string(key, def);
    }
    bool has_int(const std::string& key) const { return store_->get_int(key).has_value(); }
    std::vector<bool> get_bools(const std::string& key, size_t length, bool def = false) const;
    std::vector<int> get_ints(const std::string& key, size_t length, int def) const;

    void set_int(const std::string& key, int v) { store_->set_int(key, v); }
    void set_float(const std::string& key, float v) { store_->set_float(key, v); }
    void set_string(const std::string& key, const std::string& v) { store_->set_string(key, v); }
    void set_bools(const std::string& key, const std::vector<bool>& v) {
        store_->set_bool_array(key, v);
    }
    void set_ints(const std::string& key, const std::vector<int>& v) {
        store_->set_int_array(key, v);
    }
    void remove(const std::string& key) { store_->remove(key); }
    bool flush() { return store_->flush(); }
    PrefsStore& store() { return *store_; }

  private:
    std::unique_ptr<PrefsStore> store_;
    std::function<void(const std::string&)> log_;
    mutable std::set<std::string> reported_;  // keys whose value was no number, said once
};

// Opens the store in the App's data folder ("settings.db"), or in memory when the App has
// none, and installs it as the App's settings.
StoredSettings& open_settings(App& app);
// The App's settings; opened on first use.
StoredSettings& settings(App& app);

}  // namespace gr
