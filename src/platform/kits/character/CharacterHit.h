#pragma once
// A hit as the character kit registers it on a character: how much damage, where, and who fired.

#include "platform/engine/core/GameObject.h"

namespace kits {

struct CharacterHit {
    float damage = 0;
    engine::Vec3 point;
    engine::Ref<engine::GameObject> source;
};

// The latest hit delivered to a character, for the shooter's and the struck player's feedback (hit markers,
// the hurt edge): `serial` counts every delivered hit, so a reader sees each new one once.
struct LastHit {
    static inline unsigned serial = 0;
    static inline engine::Ref<engine::GameObject> source;
    static inline engine::Ref<engine::GameObject> target;
    static inline engine::Vec3 sourcePosition;
    static inline bool killed = false;  // the hit ended the target's life
};

// Hands a hit to whichever kit's hit-point holder the struck object carries (character kit health, flight kit
// damage); an object with neither is struck and nothing happens.
void deliverHit(engine::GameObject& target, const CharacterHit& hit);

}  // namespace kits
