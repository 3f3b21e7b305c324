// Value widgets: image fill, slider and scroll bar clamping, value events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Scrollbar.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;
using probes::CallTarget;
using testing_support::clearTrace;
using testing_support::trace;
using Strings = std::vector<std::string>;

namespace {

// Sliders, scroll bars and image fills are driven through setters, field visitors and pointer
// input, and the value read back must lie in the allowed range whichever way it came in. Range
// checks compare exactly, as clamping yields the limit itself. The event test also follows a
// change from the setter to bindings and listeners, which receive the clamped value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class WidgetTest : public uitest::UiWorld {};

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOneHoweverItIsSet) {
    auto* img = world.createObject("Bar")->addComponent<ui::Image>();
    struct Case {
        float in, out;
    };
    // NaN becomes 0 here, whereas the slider ignores it and keeps its value.
    const Case cases[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {-0.25f, 0}, {1.5f, 1}, {kNaN, 0}, {0.01f, 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        img->setFillAmount(c.in);
        EXPECT_EQ(img->fillAmount(), c.out);
        // Moving to 0.3 first ensures that the check after the field write cannot pass on the
        // result left by the setter.
        img->setFillAmount(0.3f);
        uitest::FloatWriter w("fillAmount", c.in);  // a scene file or the driver
        img->visitFields(w);
        EXPECT_EQ(img->fillAmount(), c.out);
    }
}

TEST_F(WidgetTest, SliderValueIsClampedToItsRange) {
    auto* s = world.createObject("Slider")->addComponent<ui::Slider>();
    s->setMinValue(-2);
    s->setMaxValue(3);
    struct Case {
        float in, out;
    };
    const Case cases[] = {{0.5f, 0.5f}, {-2, -2}, {3, 3}, {-7, -2}, {10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        s->setValue(c.in);
        EXPECT_EQ(s->value(), c.out);
        uitest::FloatWriter w("value", c.in);
        s->visitFields(w);
        EXPECT_EQ(s->value(), c.out);
        // The reader starts at -12345, outside the slider's range, so a field that is never
        // visited fails the comparison.
        uitest::FloatReader r("value");
        s->visitFields(r);
        EXPECT_EQ(r.value, c.out);
    }
    s->setValue(1);
    s->setValue(kNaN);
    EXPECT_EQ(s->value(), 1.0f);  // ignored
    s->setMaxValue(0.5f);         // a narrower range pulls the value in
    EXPECT_EQ(s->value(), 0.5f);
    s->wholeNumbers = true;
    s->setMaxValue(3);
    s->setValue(1.6f);
    // 1.6 is rounded to the nearest whole number, not cut down to 1.
    EXPECT_EQ(s->value(), 2.0f);
}

TEST_F(WidgetTest, ALoadingBarFilledByFramesReadsExactlyItsMaximum) {
    auto* s = world.createObject("Loading")->addComponent<ui::Slider>();
    auto* phases = s->gameObject()->addComponent<probes::PhaseProbe>();
    // At 0.02 s a frame this adds 0.002, so filling from 0 to 1 takes about 500 frames.
    phases->onUpdate = [s] { s->setValue(s->value() + Time::deltaTime() * 0.1f); };
    int frames = 0;
    // The exact comparison can end the loop because the last step overshoots or meets 1 and is
    // clamped to it. The cap of 2000 keeps a failure from looping forever.
    while (s->value() != 1.0f && frames < 2000) {
        tick();
        ++frames;
    }
    EXPECT_EQ(s->value(), 1.0f);
    EXPECT_GE(frames, 500);  // 10 s at 50 frames a second, give or take rounding
    EXPECT_LE(frames, 502);
    tick(10);
    EXPECT_EQ(s->value(), 1.0f);
}

TEST_F(WidgetTest, ValueChangesRunTheEventWithTheNewValue) {
    auto* s = world.createObject("Slider")->addComponent<ui::Slider>();
    auto* target = world.createObject("T")->addComponent<CallTarget>();
    s->onValueChanged.addBinding(target, "hitFloat");   // gets the value
    s->onValueChanged.addBinding(target, "hitInt", 9);  // gets its own argument
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    s->setValue(0.25f);
    s->setValue(0.25f);  // no change, no event
    s->setValue(5);      // clamped to 1
    s->setValueWithoutNotify(0.5f);
    // hitFloat notes the value in thousandths, so 0.25 reads 250. Four notes mean two events with
    // two bindings each; the repeated value and the silent setter add none.
    EXPECT_EQ(trace(), (Strings{"t.hitFloat 250", "t.hit 9", "t.hitFloat 1000", "t.hit 9"}));
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(s->value(), 0.5f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    GameObject* root = canvas();
    GameObject* sliderObject = element(root, "Slider", 100, 0, 200, 20);
    auto* s = sliderObject->addComponent<ui::Slider>();
    GameObject* fill = element(sliderObject, "Fill", 0, 0, 0, 0);
    s->fillRect = fill->getComponent<RectTransform>();
    tick();
    // The slider starts at x 100 and is 200 wide, so (150 - 100) / 200 = 0.25. The fill follows by
    // its right anchor.
    Input::pushPointerDown(0, {150, 10});  // a quarter along
    tick();
    EXPECT_NEAR(s->value(), 0.25f, 1e-5f);
    EXPECT_NEAR(s->fillRect->anchorMax.x, 0.25f, 1e-5f);
    // x 400 is beyond the slider's right edge at 300, yet the slider pressed earlier still follows
    // the pointer and clamps to 1.
    Input::pushPointerMove(0, {400, 10});  // past the end
    Input::pushPointerUp(0, {400, 10});
    tick();
    EXPECT_EQ(s->value(), 1.0f);
    s->interactable = false;
    // This is the slider's left edge, which would give 0 if the press were accepted.
    Input::pushPointerDown(0, {100, 10});
    tick();
    EXPECT_EQ(s->value(), 1.0f);
}

TEST_F(WidgetTest, ScrollbarValueAndSizeStayWithinZeroAndOne) {
    auto* bar = world.createObject("Bar")->addComponent<ui::Scrollbar>();
    bar->setValue(1.5f);
    EXPECT_EQ(bar->value(), 1.0f);
    bar->setValue(-1);
    EXPECT_EQ(bar->value(), 0.0f);
    bar->setSize(2);
    EXPECT_EQ(bar->size(), 1.0f);
    bar->numberOfSteps = 5;  // 0, 0.25, 0.5, 0.75, 1
    // Five steps leave four gaps: 0.6 * 4 = 2.4, which rounds to 2, and 2 / 4 = 0.5.
    bar->setValue(0.6f);
    EXPECT_EQ(bar->value(), 0.5f);
    uitest::FloatWriter w("value", 7);
    bar->visitFields(w);
    EXPECT_EQ(bar->value(), 1.0f);
}

}  // namespace
