#pragma once
// The shooter's confirmation at the crosshair: every hit that one of the player's shots lands on a character
// flashes `hit`, a hit that kills flashes `kill` instead (larger, red); each fades out over `seconds` of real
// time.

#include "platform/engine/core/GameObject.h"

class HitMarker : public engine::Component {
public:
    engine::Ref<engine::GameObject> shooter;  // the player: hits whose source lies under it count
    engine::Ref<engine::GameObject> hit;
    engine::Ref<engine::GameObject> kill;
    float seconds = 0.35f;

    int hitsShown() const { return hits_; }
    int killsShown() const { return kills_; }

    void start() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    unsigned seen_ = 0;
    double hideAt_ = -1;
    int hits_ = 0, kills_ = 0;
};
