#pragma once
// A zombie's death is seen: the zombie itself goes in the frame it dies, as the rules say, and in its place a
// body of its meshes alone (no collider, no tag, nothing that counts) falls back and fades out over about a
// second, settling a little into the ground as it goes.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"

class DeathFall : public engine::Component {
public:
    std::string tag = "Enemy";
    float fallSeconds = 0.45f;
    float fadeSeconds = 0.55f;
    float fallDegrees = 85;
    float sinkDepth = 0.25f;

    int bodiesLeft() const { return bodies_; }

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    int bodies_ = 0;
    std::vector<engine::GameObject*> tagged_;  // kept: a frame allocates nothing
};

// The falling body's own motion and fade, from the moment it was made. The fade steps through a few see-through
// copies of each material, made once per material and step and shared by every body.
class FallingBody : public engine::Component {
public:
    static constexpr int kFadeSteps = 8;

    float fallSeconds = 0.45f;
    float fadeSeconds = 0.55f;
    float fallDegrees = 85;
    float sinkDepth = 0.25f;

    // How opaque the body is drawn now (1 whole, 0 gone).
    float opacity() const { return 1.0f - static_cast<float>(step_) / kFadeSteps; }

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    static engine::Material* faded(engine::Material* original, int step);

    float bornAt_ = 0;
    engine::Vec3 from_;
    engine::Quat facing_;
    int step_ = 0;
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, engine::Ref<engine::Material>>> parts_;
};
