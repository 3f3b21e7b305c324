#pragma once
// The character kit's clip player for a character model: plays a named clip on the object's engine animation.

#include <string>

#include "platform/engine/animation/Animation.h"

namespace kits {

class AnimationPlayer : public engine::Component {
public:
    engine::Ref<engine::Animation> animation;  // the object's own when unset

    // False with the engine's error line when the clip does not exist.
    bool play(const std::string& clip);
    const std::string& playing() const;

    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
