#pragma once
// Opens and closes one panel from buttons (the settings panel, a level panel's way back to the mode panel).

#include "platform/engine/core/GameObject.h"

class PanelSwitch : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;

    void open();
    void close();

    void visitFields(engine::FieldVisitor& v) override;
};
