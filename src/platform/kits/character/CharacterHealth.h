#pragma once
// The character kit's health component, carried by the robot form, the zombies and the enemy vehicles: current
// and maximum health, the damage multiplier, the taking-damage switch, the motor, the dead flag and the died and
// health-changed notifications.
//
// The game decides what a hit does to whom: `DealCharacterDamage` and `CharacterDied` are defined by the game's
// combat code (game/combat/CharacterHealthHooks.cpp); `bar` and `particles` are its fields.

#include <functional>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/kits/character/CharacterHit.h"

namespace kits {

class CharacterMotor;

class CharacterHealth : public engine::Component {
public:
    float health = 100;
    float maxHealth = 100;
    float damageMultiplier = 1;
    bool takingDamage = true;
    bool dead = false;
    engine::Ref<CharacterMotor> motor;          // may be absent
    engine::Ref<engine::ui::Image> bar;         // health bar (optional)
    engine::Ref<engine::GameObject> particles;  // explosion where a vehicle dies (optional)
    // Heard where the character is (optional): a hit that lowers its health (or the player's pool), and its
    // death (a zombie's fall, a vehicle's explosion).
    engine::Ref<engine::AudioClip> hitSound;
    engine::Ref<engine::AudioClip> deathSound;

    std::vector<std::function<void()>> died;
    std::vector<std::function<void(float)>> healthChanged;

    // Raises the health-changed notification when the value differs from the last one told.
    void notifyHealth();
    // Plays one of its sounds where the character is; a hit sound at most every kHitSoundGap seconds, so a crowd
    // striking the robot is heard as blows, not a buzz.
    void playSound(const engine::Ref<engine::AudioClip>& clip);
    static constexpr double kHitSoundGap = 0.2;
    // The motor's death tells its character's health here.
    void motorDied() { CharacterDied(); }

    void DealCharacterDamage(float amount);
    void CharacterHitTaken(const CharacterHit& hit);
    void CharacterDied();

    void awake() override;
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float lastNotified_ = -1;
    double hitSoundAt_ = -1;  // game time of the last hit sound
    bool notifiedOnce_ = false;
};

}  // namespace kits
