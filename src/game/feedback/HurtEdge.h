#pragma once
// What the player feels of a hit: when the shared health drops, the screen edge on the side the hit came from
// (seen from `view`, the camera in use) flushes red and fades over `seconds`; a hit from no known place flushes
// all four. While health is under `lowShare` of the pool, `lowWarning` pulses.

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"

class HurtEdge : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;  // hits on anything under its root come from a place
    engine::Ref<engine::GameObject> view;  // optional: the main camera when unset
    engine::Ref<engine::ui::Image> left, right, top, bottom;
    engine::Ref<engine::ui::Image> lowWarning;
    float seconds = 0.7f;
    float strength = 0.65f;  // the edge's alpha right after the hit
    float lowShare = 0.3f;

    // The side of the last hit: "left", "right", "front", "behind" or "all"; empty before any.
    const std::string& lastSide() const { return side_; }

    void start() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float lastHealth_ = -1;
    unsigned seen_ = 0;
    float flushedAt_[4] = {-100, -100, -100, -100};
    std::string side_;
};
