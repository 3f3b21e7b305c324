#pragma once
// The game's enemy behaviour beside the kits' AI. Every physics step it turns toward whichever of its two
// watched targets is in range; an enemy vehicle ("Car") stops on its path and fires while the first target is
// in range and drives on when it is not. `dead()` deals `damage` to `tempo` when a linked gun fires; `Die()`
// removes the enemy 5 seconds later.

#include <vector>

#include "platform/engine/core/GameObject.h"

class EnemyShoot : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Target;  // entries 0 and 1 are watched
    float playerDistance = 0;
    engine::Ref<engine::GameObject> tempo;  // the vehicle acted on: path mover, weapon controller, health
    int damage = 0;
    static inline bool checkDeath = false;
    static inline engine::Ref<EnemyShoot> instance;  // the one that most recently ran its first frame

    void start() override;
    void fixedUpdate() override;
    void Die();
    void dead();

    void visitFields(engine::FieldVisitor& v) override;
};
