#pragma once
// An animation chooser button: a tap sets the controller's "AnimNum" to this button's code and shows its label in
// bold.

#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/Text.h"

class PlayAnimMecanim : public engine::Component {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Text> AnimText;
    int AnimCode = 0;

    void onPointerClick(const engine::PointerEvent& e) override;
    // Back to the normal style once another clip was chosen.
    void OnUpdate();
    void visitFields(engine::FieldVisitor& v) override;
};
