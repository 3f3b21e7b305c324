#include "platform/engine/animation/AnimationClip.h"

#include <filesystem>
#include <vector>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/AssetDescription.h"

namespace engine {

// {"animation": "anim/wave.json"}: {"name": "Wave", "length": 1.5, "loop": false}; the name defaults to the file
// name without extension, the length to 1 second.
TF_ASSET_KIND("animation", [](AssetRequest& r) -> std::unique_ptr<Object> {
    std::vector<std::uint8_t> bytes;
    if (!readAssetFile(r.file, r.path, bytes, r.error)) return nullptr;
    AssetDescription d;
    if (!d.parse(bytes, r.path, {"name", "length", "loop"}, r.error)) return nullptr;
    auto clip = std::make_unique<AnimationClip>();
    std::string name = std::filesystem::path(r.path).stem().string();
    if (!d.getString("name", name, r.error) || !d.getNumber("length", clip->length, r.error) ||
        !d.getBool("loop", clip->loop, r.error))
        return nullptr;
    if (!(clip->length >= 0)) {
        r.error = r.path + ": \"length\" must not be negative";
        return nullptr;
    }
    clip->setName(name);
    return clip;
});

}  // namespace engine
