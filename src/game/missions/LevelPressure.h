#pragma once
// How hard each level's zombies press, as scene content: for level n (entry n - 1 of each list) how far off a
// zombie notices the player and walks in, how fast it walks, how hard and how often it strikes and how much
// health it has. Every zombie of the level (its group, and those the spawners add later) takes its level's
// row once, in the first frame it is seen. A list without an entry for the level leaves that value as the
// template has it.

#include <vector>

#include "platform/engine/core/GameObject.h"

class LevelPressure : public engine::Component {
public:
    std::vector<float> noticeRange;
    std::vector<float> walkSpeed;
    std::vector<float> attackDamage;
    std::vector<float> attackInterval;
    std::vector<float> health;

    int tunedCount() const { return tunedCount_; }

    void lateUpdate() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    // The zombies already tuned (a destroyed one reads as none, so a new object never passes for it).
    std::vector<engine::Ref<engine::GameObject>> tuned_;
    int tunedCount_ = 0;
    std::vector<engine::GameObject*> enemies_;  // kept: a frame allocates nothing
};
