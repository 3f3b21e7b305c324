#pragma once
// What UI images and texts share: a colour, and whether the element catches the pointer.

#include "platform/engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

class Graphic : public Component {
public:
    Color color = Color::white();
    // Hit by the pointer when shown and enabled (see UIRaycaster).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui
