#pragma once
// A key that does what a button does, while its object is shown (Escape for back, close and no on desktop).

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/UIEvent.h"

class KeyShortcut : public engine::Component {
public:
    int key = 27;  // engine key code; 27 is Escape
    engine::ui::UIEvent onPress;

    void update() override;

    void visitFields(engine::FieldVisitor& v) override;
};
