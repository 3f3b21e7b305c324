#pragma once
// The character kit's AI for zombies: notices the active player form within `noticeRange`, walks toward it with
// the character's motor and, once within `attackRange`, strikes it every `attackInterval` seconds of game time
// for `attackDamage`. While any AI is striking, the process-wide firing flag is up (the kit's inverse
// kinematics step back for the attack pose).

#include "platform/engine/core/GameObject.h"

namespace kits {

class CharacterAI : public engine::Component {
public:
    float noticeRange = 40;
    float attackRange = 2.5f;
    float attackDamage = 5;
    float attackInterval = 1;
    std::string targetTag = "Player";

    static bool firing() { return attackers_ > 0; }
    bool attacking() const { return attacking_; }
    int strikes() const { return strikes_; }

    void update() override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;

    // The active object of the world carrying the target tag nearest to `from` (one look-up per world, tag and
    // frame is shared).
    static engine::GameObject* nearestTarget(engine::World& world, const std::string& tag, engine::Vec3 from);

private:
    void setAttacking(bool on);

    static inline int attackers_ = 0;
    bool attacking_ = false;
    double nextStrikeAt_ = 0;
    int strikes_ = 0;
};

}  // namespace kits
