#pragma once
// A hit as the character kit registers it on a character: how much damage, where, and who fired.

#include "platform/engine/core/GameObject.h"

namespace kits {

struct CharacterHit {
    float damage = 0;
    engine::Vec3 point;
    engine::Ref<engine::GameObject> source;
};

// Hands a hit to whichever kit's hit-point holder the struck object carries (character kit health, flight kit
// damage); an object with neither is struck and nothing happens.
void deliverHit(engine::GameObject& target, const CharacterHit& hit);

}  // namespace kits
