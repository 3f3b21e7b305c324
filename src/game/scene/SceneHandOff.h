#pragma once
// Stands in for the menus and start-up screens until they are built: their placeholder scenes carry this and
// hand the player on to the game scene, at once (`autoStart`) or from a button bound to `play`. It first makes
// fresh progress playable the way the level selection screen does (level 1 and level 11 open, level 1
// chosen), so that wins unlock levels from the first run on.

#include "platform/engine/core/Component.h"

class SceneHandOff : public engine::Component {
public:
    bool autoStart = false;

    void start() override;
    void play();

    void visitFields(engine::FieldVisitor& v) override;
};
