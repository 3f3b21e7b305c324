/*
 * Drives a strip of slides through the scroll bar's value, which serves as the strip's position
 * from 0 to 1. start() sizes the slides and derives the step between their centres, which
 * slideAt() uses to turn a position into a slide index. Buttons move a separate target, k, and
 * raise a flag; update() then pulls the position toward k each frame until a drag clears the flag.
 * The same update also snaps the strip and scales the slides.
 */
#include "menus/SliderMenu.h"

#include <algorithm>
#include <cstddef>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/input/Input.h"

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void SliderMenu::start() {
    Element_Scale = 1.3f;
    for (const auto& slide : LevelThumbnails) {
        engine::Ref<engine::RectTransform> rect(engine::Ref<engine::GameObject>(slide)->getComponent<engine::RectTransform>());
        rect->setSize({Element_Width, Element_Height});
    }
    const float slides = static_cast<float>(LevelThumbnails.size());
    // Room for every slide and two slots more.
    ScrollContent->setSize({(Element_Width + 2 * Element_Margin) * (slides + 2), Element_Height});
    n = slides - 1;
    // Five slides give 1 / 4 = 0.25, so the centres lie at 0, 0.25, 0.5, 0.75 and 1.
    ScrollSteps = 1 / (slides - 1);
}

float SliderMenu::position() const { return HorizontalScrollBar->value(); }
void SliderMenu::setPosition(float p) { HorizontalScrollBar->setValue(p); }

int SliderMenu::slideAt(float p) const {
    const float s = ScrollSteps;
    for (std::size_t j = 0; j < LevelThumbnails.size(); ++j) {
        const float jf = static_cast<float>(j);
        // With five slides, 0.3 falls in slide 1's band, 0.125 to 0.375. The last band would end
        // at 1.125 but is cut to 1, so a position above 1 yields -1.
        const float upper = std::min(1.0f, std::max(0.0f, s * (jf + 0.5f)));
        if (s * (jf - 0.5f) < p && p <= upper) return static_cast<int>(j);
    }
    return -1;
}

void SliderMenu::update() {
    HorizontalScrollBar->gameObject()->setActive(Enable_Show_ScrollBar);

    if (!DesktopPlatform && !engine::Input::touching()) {
        const int j = slideAt(position());
        // Covers a tenth of the remaining distance per call, whatever the frame's length.
        if (j >= 0) setPosition(lerp(position(), static_cast<float>(j) * ScrollSteps, 0.1f));
    }

    // Keeps the button target itself on a slide's centre, since a drag can leave it between two.
    if (const int j = slideAt(k); j >= 0) k = lerp(k, static_cast<float>(j) * ScrollSteps, 0.1f);

    if (const int c = slideAt(position()); c >= 0) {
        for (std::size_t j = 0; j < LevelThumbnails.size(); ++j) {
            engine::Ref<engine::GameObject> slide(LevelThumbnails[j]);
            engine::Transform& t = slide->transform();
            const engine::Vec3 now = t.localScale();
            const bool centred = static_cast<int>(j) == c;
            const float to = centred ? Element_Scale : 1.0f;
            const float by = centred ? Transition_In : Transition_Out;
            // With a rate of 0.1, a slide growing from 1 to 1.3 reaches 1.03, then 1.057.
            t.setLocalScale({lerp(now.x, to, by), lerp(now.y, to, by), 0});
            // Drawn above its neighbours while it grows over them.
            if (centred) slide->setAsLastSibling();
        }
    }

    // Off desktop the snap above pulls back while this pulls on. With both rates at 0.1 the strip
    // would settle 0.1 / 0.19 = 0.526 of a step out, just past the band's edge at 0.5, so the next
    // slide takes over. Changing one rate alone can leave the strip stuck between slides.
    if (ButtonClicked) setPosition(lerp(position(), k, 0.1f));
}

void SliderMenu::playButtonSound() {
    engine::Ref<engine::AudioSource> source(getComponent<engine::AudioSource>());
    source->playOneShot(buttonSound.get());
}

void SliderMenu::NextButton() {
    playButtonSound();
    // Counts from the target rather than the position, so quick presses add up: from 0.25, two
    // presses with a step of 0.25 aim at 0.75.
    k = std::clamp(k + ScrollSteps, 0.0f, 1.0f);
    ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
    playButtonSound();
    k = std::clamp(k - ScrollSteps, 0.0f, 1.0f);
    ButtonClicked = true;
}

void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    // The next button press then counts from where the drag left the strip.
    k = std::clamp(position(), 0.0f, 1.0f);
}

void SliderMenu::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("buttonSound", buttonSound);
    v.field("Enable_Show_ScrollBar", Enable_Show_ScrollBar);
    v.field("HorizontalScrollBar", HorizontalScrollBar);
    v.field("k", k);
    v.field("ButtonClicked", ButtonClicked);
    v.field("ScrollContent", ScrollContent);
    v.field("LevelThumbnails", LevelThumbnails);
    v.field("Element_Width", Element_Width);
    v.field("Element_Height", Element_Height);
    v.field("Element_Margin", Element_Margin);
    v.field("Element_Scale", Element_Scale);
    v.field("Transition_In", Transition_In);
    v.field("Transition_Out", Transition_Out);
    v.field("DesktopPlatform", DesktopPlatform);
    v.field("ScrollSteps", ScrollSteps);
    v.field("YourCanvas", YourCanvas);
    v.field("SlidesInView", SlidesInView);
    v.field("ShowButtons", ShowButtons);
    v.field("ButtonSprite", ButtonSprite);
    v.field("Background", Background);
    v.field("SlidesNamePrefix", SlidesNamePrefix);
    v.field("PreviousSlideColor", PreviousSlideColor);
    v.field("ActiveSlideColor", ActiveSlideColor);
    v.field("NextSlideColor", NextSlideColor);
    v.field("n", n);
}

TF_COMPONENT(SliderMenu, [](auto& c) {
    c.method("NextButton", &SliderMenu::NextButton);
    c.method("PreviousButton", &SliderMenu::PreviousButton);
    c.method("ContentDrag", &SliderMenu::ContentDrag);
});
