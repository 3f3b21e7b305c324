#pragma once
// Stands in for a screen that is not built yet (the hangar): it hands the player on to position 1 of the build
// list, where the consent screens lead, at once (`autoStart`) or from a button bound to `play`.

#include "platform/engine/core/Component.h"

class SceneHandOff : public engine::Component {
public:
    bool autoStart = false;

    void start() override;
    void play();

    void visitFields(engine::FieldVisitor& v) override;
};
