#pragma once
// The main menu: play goes to level selection, more games and rate hand over to the ad facade, exit asks first.

#include "platform/engine/core/GameObject.h"

class MainMenu_Script : public engine::Component {
public:
    engine::Ref<engine::GameObject> exitPanel;  // the exit prompt, hidden as placed
    engine::Ref<engine::GameObject> MAIN_MENU;  // the menu's buttons, shown as placed

    void play();
    void more();
    void rate();
    void exit();
    void no();
    void yes();

    void visitFields(engine::FieldVisitor& v) override;
};
