#pragma once
// A scene's own rendering settings (sky material, ambient light, distance fog), written in the scene file on
// any object. When it wakes with its scene it hands them to RenderSettings, which the renderer reads.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Material.h"

namespace engine {

class SceneRenderSettings : public Component {
public:
    Ref<Material> skybox;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1};  // RenderSettings' defaults
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    void awake() override { apply(); }
    // Hands the fields to RenderSettings (again after they were changed).
    void apply() const;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
