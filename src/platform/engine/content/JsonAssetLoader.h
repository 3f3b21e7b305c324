#pragma once
// Assets described by a JSON file of their own fields, for asset classes with a field list (materials, for
// example):
//
//     // content/materials/Red.json
//     {"type": "Material", "fields": {"color": "#ff0000", "mainTexture": {"texture": "textures/red.png"}}}
//
//     TF_ASSET_KIND("material", engine::jsonAssetLoader<engine::Material>());
//
// Fields follow the scene file rules; references may name other assets only (an asset belongs to no scene).

#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/core/Fields.h"

namespace engine {

// Reads request.file into `asset` through its field list; null with request.error set when it cannot.
std::unique_ptr<Object> readJsonAsset(AssetRequest& request, std::unique_ptr<Object> asset, std::string_view typeName,
                                      const std::function<void(FieldVisitor&)>& visitFields);

template <typename T>
AssetLoader jsonAssetLoader() {
    return [](AssetRequest& request) -> std::unique_ptr<Object> {
        auto asset = std::make_unique<T>();
        T* raw = asset.get();
        std::string name = raw->typeName();
        return readJsonAsset(request, std::move(asset), name, [raw](FieldVisitor& v) { raw->visitFields(v); });
    };
}

}  // namespace engine
