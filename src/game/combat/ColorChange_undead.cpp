/*
 * A click repaints both materials and moves the highlight to this button; the image colours are
 * the only record here of which button is selected.
 */
#include "game/combat/ColorChange_undead.h"

#include "platform/engine/core/Registration.h"

void ColorChange_undead::onPointerClick(const engine::PointerEvent&) {
    Element1->setColor(ColorNormal);
    Element2->setColor(ColorNormal);
    Element3->setColor(ColorNormal);
    ColorMaterial->mainTexture = ColorTexture;
    ColorMaterial2->mainTexture = ColorTexture;
    // Must follow the three resets: if this button's image is also one of the Elements, the other
    // order would wipe the highlight.
    engine::Ref<engine::ui::Image> own(getComponent<engine::ui::Image>());
    own->setColor(ColorSelect);
}

void ColorChange_undead::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("ColorTexture", ColorTexture);
    v.field("ColorMaterial", ColorMaterial);
    v.field("ColorMaterial2", ColorMaterial2);
    v.field("ColorNormal", ColorNormal);
    v.field("ColorSelect", ColorSelect);
    v.field("Element1", Element1);
    v.field("Element2", Element2);
    v.field("Element3", Element3);
}

TF_COMPONENT(ColorChange_undead);
