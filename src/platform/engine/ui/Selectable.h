#pragma once
// What buttons, sliders and scroll bars share: the interactable flag. A widget reacts to the pointer only when
// it is interactable and its component is active and enabled.

#include "platform/engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

class Selectable : public Component {
public:
    bool interactable = true;

    void setInteractable(bool on) { interactable = on; }
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    RectTransform* rectTransform() const;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui
