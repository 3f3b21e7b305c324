#pragma once
// A carousel over a horizontal scroll view of equally sized slides: next and previous buttons and drags move
// the strip, which eases to the nearest slide once no finger touches the screen (not on desktop, where it
// stays where it was let go), and the centred slide grows while the others shrink back.
//
// Slide j is centred at scroll position j * s, s = 1 / (slides - 1); its band is s(j - 0.5) < p <=
// min(1, max(0, s(j + 0.5))), so a position half-way between two slides belongs to the left one. It needs at
// least two slides and an audio source on its own object.

#include <string>
#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Scrollbar.h"

class SliderMenu : public engine::Component {
public:
    engine::Ref<engine::AudioClip> buttonSound;
    bool Enable_Show_ScrollBar = false;
    engine::Ref<engine::ui::Scrollbar> HorizontalScrollBar;
    engine::Ref<engine::RectTransform> ScrollContent;
    std::vector<engine::Ref<engine::GameObject>> LevelThumbnails;
    float Element_Width = 200;
    float Element_Height = 200;
    float Element_Margin = 20;
    float Element_Scale = 1.3f;  // set to 1.3 at start whatever the scene holds
    float Transition_In = 0.1f;
    float Transition_Out = 0.1f;
    bool DesktopPlatform = false;
    // Configuration the carousel carries but does not read.
    engine::Ref<engine::Canvas> YourCanvas;
    int SlidesInView = 1;
    bool ShowButtons = true;
    engine::Ref<engine::Sprite> ButtonSprite;
    engine::Ref<engine::Sprite> Background;
    std::string SlidesNamePrefix = "Button 0";
    engine::Color PreviousSlideColor = engine::Color::white();
    engine::Color ActiveSlideColor = engine::Color::white();
    engine::Color NextSlideColor = engine::Color::white();

    void start() override;
    void update() override;

    void NextButton();
    void PreviousButton();
    void ContentDrag();

    // The slide whose band holds scroll position p, or -1 when none does.
    int slideAt(float p) const;
    float target() const { return k; }
    bool buttonClicked() const { return ButtonClicked; }
    float scrollSteps() const { return ScrollSteps; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    float position() const;
    void setPosition(float p);
    void playButtonSound();

    float k = 0;  // the target position of button navigation
    bool ButtonClicked = false;
    float ScrollSteps = 0;
    float n = 0;
};
