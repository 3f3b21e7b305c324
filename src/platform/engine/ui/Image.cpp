/*
 * Holds a UI image's drawing settings and keeps the fill amount within [0, 1] on both ways in, the
 * setter and the field visitor.
 */
#include "platform/engine/ui/Image.h"

#include "platform/engine/core/Registration.h"

namespace engine::ui {

TF_COMPONENT(Image, [](auto& c) {
    c.template base<Graphic>();
    c.method("setFillAmount", &Image::setFillAmount);
    c.method("fillAmount", &Image::fillAmount);
    c.method("setSprite", &Image::setSprite);
});

namespace {
float clampFill(float a) {
    // Written as a negated test because comparisons with not-a-number are false: a plain a <= 0
    // would let it through.
    if (!(a > 0)) return 0;  // also not-a-number
    return a < 1 ? a : 1;
}
}  // namespace

void Image::setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("sprite", sprite);
    v.field("type", type);
    v.field("fillMethod", fillMethod);
    v.field("fillAmount", fillAmount_);
    fillAmount_ = clampFill(fillAmount_);  // a scene or the driver writes it here too
    v.field("fillOrigin", fillOrigin);
    v.field("fillClockwise", fillClockwise);
    v.field("preserveAspect", preserveAspect);
}

}  // namespace engine::ui
