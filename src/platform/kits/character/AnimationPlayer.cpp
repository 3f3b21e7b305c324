/*
 * Starts a named clip and reports the one playing. Both go through one look-up, made anew on each
 * call, which prefers the assigned animation and falls back to the component on the same object.
 */
#include "platform/kits/character/AnimationPlayer.h"

#include "platform/engine/core/Registration.h"

namespace kits {

namespace {
engine::Animation* animationOf(const AnimationPlayer& p) {
    return p.animation ? p.animation.get() : p.getComponent<engine::Animation>();
}
}  // namespace

bool AnimationPlayer::play(const std::string& clip) {
    engine::Ref<engine::Animation> a(animationOf(*this));
    return a->play(clip);
}

const std::string& AnimationPlayer::playing() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    auto* a = animationOf(*this);
    return a ? a->playingClip() : none;
}

void AnimationPlayer::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("animation", animation);
}

}  // namespace kits

TF_COMPONENT(kits::AnimationPlayer, [](auto& c) { c.method("play", &kits::AnimationPlayer::play); });
