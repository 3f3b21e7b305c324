#pragma once
// What a shot of the gun on this object looks like: a muzzle flash, a streak of light from the muzzle to where
// the round lands (or out to `streakReach` when it meets nothing) and a puff where it lands, each shown for a
// moment after every shot. The three are scene objects of the gun's, placed afresh for each shot.

#include "platform/engine/core/GameObject.h"

class ShotEffects : public engine::Component {
public:
    engine::Ref<engine::GameObject> flash;
    engine::Ref<engine::GameObject> streak;
    engine::Ref<engine::GameObject> impact;
    float flashSeconds = 0.06f;
    float streakSeconds = 0.09f;
    float impactSeconds = 0.35f;
    float streakWidth = 0.05f;
    float streakReach = 120;

    void start() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    int shots_ = 0;
    float shotAt_ = -100;
    bool landed_ = false;
};
