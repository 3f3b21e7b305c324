#pragma once
// What the player did in this play of the level, for the result screens and the playtests: the time used
// since the briefing closed (mission-clock time), the zombies killed, the rounds fired by the player's guns
// and how many of them hit a character.

#include <string>

#include "platform/engine/core/GameObject.h"

class RunStats : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;  // the robot form; its guns' shots and hits count

    static RunStats* instance;

    float timeUsed() const;
    int kills() const;
    int shots() const;
    int hits() const { return hits_; }
    // "1:05 used · 2 kills · 67% accuracy (2 of 3)".
    std::string summary() const;

    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float startTime_ = -1;  // the clock when play began
    float lastTime_ = 0;
    unsigned seen_ = 0;
    int hits_ = 0;
};
