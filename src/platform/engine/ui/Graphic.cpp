/*
 * Exposes the colour and the pointer flag as named fields, and looks up the element's
 * RectTransform at each call instead of caching it.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

TF_COMPONENT(Graphic);

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

void Graphic::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("color", color);
    v.field("raycastTarget", raycastTarget);
}

}  // namespace engine::ui
