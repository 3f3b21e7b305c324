#pragma once
// A UI image: a sprite drawn in the element's rectangle, tinted by `color`. A filled image shows only the
// `fillAmount` fraction of it (health bars); the fill amount is always within [0, 1]. Switching the image on
// and off is the component's enabled flag.

#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1]; not a number counts as 0.
    void setFillAmount(float amount);
    void setSprite(Sprite* s) { sprite = s; }
    void setColor(Color c) { color = c; }

    void visitFields(FieldVisitor& v) override;

private:
    float fillAmount_ = 1;
};

}  // namespace engine::ui

TF_ENUM_NAMES(engine::ui::ImageType, "Simple", "Sliced", "Tiled", "Filled");
TF_ENUM_NAMES(engine::ui::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
