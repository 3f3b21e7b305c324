#pragma once
// A perspective camera. The field of view is vertical, in degrees; the aspect ratio follows the screen.
// Cameras draw in ascending `depth`, so the highest depth ends up on top.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/math/Ray.h"

namespace engine {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;

    float aspect() const;
    // The ray from the near plane through a screen point (pixels, lower-left origin).
    Ray screenPointToRay(Vec2 screenPoint) const;
    // Pixels (lower-left origin) in x and y; z is the distance in front of the camera (negative: behind).
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The camera the game looks through: the first live camera tagged "MainCamera", otherwise the live camera
    // with the highest depth (the first created among equals); nullptr when none is live.
    static Camera* main();
    // Live cameras in drawing order (ascending depth, then creation order).
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first): a caller that keeps its vector allocates nothing once it has grown.
    static void allCameras(const World& world, std::vector<Camera*>& out);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine

TF_ENUM_NAMES(engine::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
