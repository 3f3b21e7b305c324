#pragma once
// A button's own press sound, in place of the one its canvas's ButtonSounds gives every button (a back button's,
// a toggle's, a level button's); `silent` gives it none.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

namespace kits {

class ButtonSound : public engine::Component {
public:
    engine::Ref<engine::AudioClip> clip;
    bool silent = false;

    void visitFields(engine::FieldVisitor& v) override;
    bool partOfWorldState() const override { return false; }
};

}  // namespace kits
