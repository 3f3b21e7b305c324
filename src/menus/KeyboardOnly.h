#pragma once
// Shows an object only where the player has keys (the settings' way to the controls page): a touch device has
// nothing to rebind.

#include "platform/engine/core/GameObject.h"

class KeyboardOnly : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void awake() override;
    void update() override;

    void visitFields(engine::FieldVisitor& v) override;

private:
    void apply();
};
