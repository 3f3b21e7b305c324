/*
 * Registers the shared interactable flag for access by name, adds it to the visited fields after
 * those of Component, and looks up the widget's own rectangle on each call.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

TF_COMPONENT(Selectable, [](auto& c) {
    c.method("setInteractable", &Selectable::setInteractable);
    c.method("isInteractable", &Selectable::isInteractable);
});

RectTransform* Selectable::rectTransform() const { return getComponent<RectTransform>(); }

void Selectable::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("interactable", interactable);
}

}  // namespace engine::ui
