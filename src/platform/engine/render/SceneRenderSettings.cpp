/*
 * Carries a scene's rendering fields into the process-wide RenderSettings by way of its setters.
 * The component keeps its own copy, so later edits to it have no effect until apply runs again.
 */
#include "platform/engine/render/SceneRenderSettings.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/RenderSettings.h"

namespace engine {

TF_COMPONENT(SceneRenderSettings);

void SceneRenderSettings::apply() const {
    // Every setting is overwritten, even those left at their defaults: a null skybox clears the
    // sky, and fog left false turns off fog set earlier.
    RenderSettings::setSkybox(skybox.get());
    RenderSettings::setAmbientLight(ambientLight);
    RenderSettings::setFog(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogDistances(fogStartDistance, fogEndDistance);
}

// The same names as RenderSettings' own fields.
void SceneRenderSettings::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("skybox", skybox);
    v.field("ambientLight", ambientLight);
    v.field("fog", fog);
    v.field("fogColor", fogColor);
    v.field("fogStartDistance", fogStartDistance);
    v.field("fogEndDistance", fogEndDistance);
}

}  // namespace engine
