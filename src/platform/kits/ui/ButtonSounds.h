#pragma once
// Press sounds for a whole canvas: every button below this object (shown or hidden when the scene starts) plays
// `click` when it is clicked, or its own ButtonSound's clip. The sound is flat, on the effects bus, and plays
// while the game is paused. Buttons held down for fire (the touch controls' buttons) stay silent.

#include <vector>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

namespace engine::ui {
class Button;
}

namespace kits {

class ButtonSounds : public engine::Component {
public:
    engine::Ref<engine::AudioClip> click;
    float volume = 1;

    // Hooks the buttons below (done at the first frame; again for buttons added later).
    void hookButtons();

    void start() override;
    void onDestroy() override;
    void visitFields(engine::FieldVisitor& v) override;
    bool partOfWorldState() const override { return false; }

private:
    void pressed(engine::ui::Button& button);
    struct Hooked {
        engine::Ref<engine::ui::Button> button;
        int listener = 0;
    };
    std::vector<Hooked> hooked_;
};

}  // namespace kits
