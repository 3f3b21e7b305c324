#pragma once
// One control on the controls page: its name, its keys as they are now (its gamepad buttons on the gamepad
// page), or the menu's prompt while the menu waits for its key, and a button bound to `listen`.

#include <string>

#include "platform/engine/ui/Text.h"

class ControlsMenu;

class ControlRow : public engine::Component {
public:
    std::string control;  // a control of the table ("jet fire")
    engine::Ref<ControlsMenu> menu;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::Text> keys;

    void listen();

    void onEnable() override;
    void update() override;

    void visitFields(engine::FieldVisitor& v) override;

private:
    void refresh();
};
