/*
 * A click applies the lit look in full, then takes back the light and the glow texture if
 * SetLightOn is false.
 */
#include "game/combat/ColorChange.h"

#include "platform/engine/core/Registration.h"

void ColorChange::onPointerClick(const engine::PointerEvent&) {
    ColorMaterial->mainTexture = ColorTexture;
    CharLight->setEnabled(true);
    ColorMaterial->setTexture("_Illum", TextureIlum.get());
    CharLight->color = LightColor;
    // The light's colour is set before this point, so a light switched off here still holds
    // LightColor when something turns it on later.
    if (!SetLightOn) {
        CharLight->setEnabled(false);
        ColorMaterial->setTexture("_Illum", TextureNoilum.get());
    }
}

void ColorChange::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("ColorTexture", ColorTexture);
    v.field("ColorMaterial", ColorMaterial);
    v.field("SetLightOn", SetLightOn);
    v.field("CharLight", CharLight);
    v.field("TextureIlum", TextureIlum);
    v.field("TextureNoilum", TextureNoilum);
    v.field("LightColor", LightColor);
}

TF_COMPONENT(ColorChange);
