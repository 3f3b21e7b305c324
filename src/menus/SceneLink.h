#pragma once
// A button's way to another scene of the build list by name (the main menu's way to the hangar).

#include <string>

#include "platform/engine/core/Component.h"

class SceneLink : public engine::Component {
public:
    std::string sceneName;

    void open();

    void visitFields(engine::FieldVisitor& v) override;
};
