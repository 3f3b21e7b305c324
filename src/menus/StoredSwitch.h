#pragma once
// Switches a component on while a stored setting is non-zero, and off while it is zero or absent, following
// the setting as it changes (the frame-time display follows "Display.ShowFrameTime" in every scene).

#include <string>

#include "platform/engine/core/Component.h"

class StoredSwitch : public engine::Component {
public:
    std::string key;
    engine::Ref<engine::Component> target;

    void awake() override;
    void update() override;

    void visitFields(engine::FieldVisitor& v) override;

private:
    void apply();
};
