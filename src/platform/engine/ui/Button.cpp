/*
 * Routes pointer clicks and calls by name through click, so the interactable check guards them
 * alike before onClick runs.
 */
#include "platform/engine/ui/Button.h"

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(Button, [](auto& c) {
    c.template base<Selectable>();
    c.method("click", &Button::click);
    // Both names reach the method, not the event, so neither skips that check.
    c.method("onClick", &Button::click);
});

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke(*this, "onClick");
    return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("onClick", onClick.bindings);
}

}  // namespace engine::ui
