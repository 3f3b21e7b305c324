#pragma once
// The start-up screen's timed bar: a fixed ten-second fill with a percentage label, then the scene at position 5
// of the build list. It reflects no real loading work.

#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

class sliderloading : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> loadingslider;
    engine::Ref<engine::ui::Text> loadingtext;

    void onEnable() override;
    void update() override;

    bool isFilling() const { return loadcheck; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    // Filling; set each time the object becomes active (from the bar's value then, not from 0).
    bool loadcheck = false;
};
