#include "platform/engine/animation/AnimationClip.h"

#include <filesystem>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/content/JsonAssetLoader.h"

namespace engine {

// {"animation": "anim/Wave.json"}: {"type": "AnimationClip", "fields": {"length": 1.5, "loop": false}}. The clip
// is named after the file, without its extension (the name Animation.play looks for).
TF_ASSET_KIND("animation", [](AssetRequest& r) -> std::unique_ptr<Object> {
    auto clip = jsonAssetLoader<AnimationClip>()(r);
    if (!clip) return nullptr;
    clip->setName(std::filesystem::path(r.path).stem().string());
    if (!(static_cast<AnimationClip&>(*clip).length >= 0)) {
        r.error = r.path + ": AnimationClip.length: must not be negative";
        return nullptr;
    }
    return clip;
});

}  // namespace engine
