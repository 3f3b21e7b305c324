#pragma once
// A clip button: a tap plays the named clip on the model's animation player.

#include <string>

#include "platform/kits/character/AnimationPlayer.h"

class PlayAnimLegacy : public engine::Component {
public:
    engine::Ref<kits::AnimationPlayer> Char;
    std::string CharAnim;

    void onPointerClick(const engine::PointerEvent& e) override;
    void visitFields(engine::FieldVisitor& v) override;
};
