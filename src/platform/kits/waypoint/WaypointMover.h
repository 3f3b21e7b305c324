#pragma once
// Drives its object along a path of waypoint objects at a steady speed, looping back to the first at the end.
// Paused, it stands where it is; resumed, it carries on toward the waypoint it was heading for.

#include <vector>

#include "platform/engine/core/GameObject.h"

namespace kits {

class WaypointMover : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float speed = 6;        // world units per second
    bool loop = true;
    bool faceDirection = false;  // turn the object along its way
    int current = 0;        // the waypoint it is heading for

    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool paused() const { return paused_; }

    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    bool paused_ = false;
};

}  // namespace kits
