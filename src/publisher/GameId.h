#pragma once
// Names the app's folder of publisher content: its value, set in the scene, is stored under "GameId" when the
// component is created, and every content file's name is prefixed with it.

#include <string>

#include "platform/engine/core/Component.h"

class GameId : public engine::Component {
public:
    std::string gameid;

    void awake() override;
    void visitFields(engine::FieldVisitor& v) override;
};
