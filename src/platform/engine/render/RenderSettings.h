#pragma once
// Scene-wide rendering settings: the sky material, the ambient light and distance fog. Process-wide like the rest of the
// engine's statics; the scene loader sets them from the scene it activates.

#include "platform/engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    static Material* skybox();
    static void setSkybox(Material* m);
    static Color ambientLight();
    static void setAmbientLight(Color c);
    // Linear distance fog toward fogColor between the two distances (world units from the camera).
    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(Color c);
    static float fogStartDistance();
    static float fogEndDistance();
    static void setFogDistances(float start, float end);
    // No sky, the default grey ambient light, no fog.
    static void reset();
    // The fields as the driver and scene files see them: "skybox", "ambientLight", "fog", "fogColor",
    // "fogStartDistance", "fogEndDistance".
    static void visitFields(FieldVisitor& v);
};

}  // namespace engine
