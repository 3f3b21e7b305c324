#pragma once
// Scene-wide rendering settings: the sky material and the ambient light. Process-wide like the rest of the
// engine's statics; the scene loader sets them from the scene it activates.

#include "platform/engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    static Material* skybox();
    static void setSkybox(Material* m);
    static Color ambientLight();
    static void setAmbientLight(Color c);
    // No sky, the default grey ambient light.
    static void reset();
    // The fields as the driver and scene files see them: "skybox", "ambientLight".
    static void visitFields(FieldVisitor& v);
};

}  // namespace engine
