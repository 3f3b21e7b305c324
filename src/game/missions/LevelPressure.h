#pragma once
// How hard each level's zombies press, as scene content: for level n (entry n - 1 of each list) how far off a
// zombie notices the player and walks in, how fast it walks, how hard and how often it strikes and how much
// health it has. Every zombie of the level (its group, and those the spawners add later) takes its level's
// row once, in the first frame it is seen. A list without an entry for the level leaves that value as the
// template has it.
//
// The group also arrives in waves: `openingWave` of its zombies (in the group's order) are out when play
// starts, the others are held out of the world and come one at a time, `arrivalInterval` seconds of play apart
// (the clock's time: not while the briefing or the pause screen is up), each where the group placed it.

#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"

class LevelPressure : public engine::Component {
public:
    std::vector<float> noticeRange;
    std::vector<float> walkSpeed;
    std::vector<float> attackDamage;
    std::vector<float> attackInterval;
    std::vector<float> health;
    std::string groupPrefix = "EnemyGroup";  // the level's group is the object whose name starts so
    std::vector<float> openingWave;
    std::vector<float> arrivalInterval;

    int tunedCount() const { return tunedCount_; }
    int heldCount() const;

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    // The zombies already tuned (a destroyed one reads as none, so a new object never passes for it).
    std::vector<engine::Ref<engine::GameObject>> tuned_;
    int tunedCount_ = 0;
    // The group's later waves, in arrival order, and the play time gathered toward the next one.
    std::vector<engine::Ref<engine::GameObject>> held_;
    bool grouped_ = false;
    float sinceArrival_ = 0;
    std::vector<engine::GameObject*> enemies_;  // kept: a frame allocates nothing
};
