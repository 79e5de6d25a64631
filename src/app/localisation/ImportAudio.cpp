#include "app/localisation/ImportAudio.h"

#include "app/localisation/TextManager.h"
#include "platform/core/assets.h"

namespace gr {

void ImportAudio::awake() {
    // One sound bank lives across scene loads; a scene that brings its own finds it there.
    auto& kept = shared<ImportAudio>().kept;
    if (Object* other = kept.get(); other && other != object() && !other->destroying()) {
        duplicate_ = true;
        scene().destroy(object()->root());
        return;
    }
    kept = Ref<Object>(object());
    object()->root()->keep_across_scenes = true;
}

void ImportAudio::on_enable() {
    if (duplicate_) return;
    // Loads started while the texts are being re-shown would re-show them again, without end
    // when this object is among them.
    if (app().shared<TextManager>().refreshing) return;
    TextManager::EnsureInstance(app()).SetLanguage(TextManager::SystemLanguageFile());
}

void ImportAudio::start() {
    if (duplicate_) return;
    Assets& assets = app().assets();
    SndToLoad.clear();
    const std::string folder(kEffectFolder);
    for (const std::string& path : assets.list("sound")) {
        if (path.compare(0, folder.size(), folder) != 0) continue;
        auto clip = assets.sound(path);
        if (!clip) continue;  // unreadable; the asset index has said why
        // Clips are kept by name: one in a subfolder is looked for directly in the folder.
        SndToLoad.push_back(SoundRef{assets.sound(folder + clip->name), "SndToLoad"});
    }
}

}  // namespace gr
