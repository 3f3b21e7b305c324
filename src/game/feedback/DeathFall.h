#pragma once
// A zombie's death is seen: the zombie itself goes in the frame it dies, as the rules say, and in its place a
// body of its meshes alone (no collider, no tag, nothing that counts) falls back and sinks out of sight over
// about a second.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"

class DeathFall : public engine::Component {
public:
    std::string tag = "Enemy";
    float fallSeconds = 0.45f;
    float sinkSeconds = 0.55f;
    float fallDegrees = 85;
    float sinkDepth = 1.4f;

    int bodiesLeft() const { return bodies_; }

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    int bodies_ = 0;
    std::vector<engine::GameObject*> tagged_;  // kept: a frame allocates nothing
};

// The falling body's own motion, from the moment it was made.
class FallingBody : public engine::Component {
public:
    float fallSeconds = 0.45f;
    float sinkSeconds = 0.55f;
    float fallDegrees = 85;
    float sinkDepth = 1.4f;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float bornAt_ = 0;
    engine::Vec3 from_;
    engine::Quat facing_;
};
