/*
 * Keeps one clip current at a time. Both play overloads end in playClip, which sets the name, the
 * reference and the clock together, and stop clears the three again. The name is what counts as
 * playing: isPlaying and update test it, not the reference. update only advances the clock and
 * ends clips that do not loop.
 */
#include "platform/engine/animation/Animation.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"

namespace engine {

TF_COMPONENT(Animation, [](auto& c) {
    c.method("play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play));
    c.method("playDefault", static_cast<bool (Animation::*)()>(&Animation::play));
    c.method("stop", &Animation::stop);
    c.method("isPlaying", static_cast<bool (Animation::*)(const std::string&) const>(&Animation::isPlaying));
});

AnimationClip* Animation::findClip(const std::string& name) const {
    // The default clip is tried first, so it wins over a list entry of the same name.
    if (AnimationClip* c = clip.get(); c && c->name() == name) return c;
    for (auto& r : clips)
        if (AnimationClip* c = r.get(); c && c->name() == name) return c;
    return nullptr;
}

bool Animation::playClip(AnimationClip& c) {
    current_ = &c;
    playing_ = c.name();
    time_ = 0;
    played_.push_back(c.name());
    // The 257th play drops the oldest name, keeping 256.
    if (played_.size() > kMaxRecordedPlays) played_.pop_front();
    return true;
}

bool Animation::play() {
    AnimationClip* c = clip.get();
    return c ? playClip(*c) : false;
}

bool Animation::play(const std::string& clipName) {
    AnimationClip* c = findClip(clipName);
    if (!c) {
        Log::error("Animation on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                   "': no clip named \"" + clipName + "\"");
        return false;
    }
    return playClip(*c);
}

void Animation::stop() {
    playing_.clear();
    current_.reset();
    time_ = 0;
}

void Animation::onEnable() {
    if (playAutomatically && clip && !isPlaying()) play();
}

void Animation::onDisable() { stop(); }

void Animation::update() {
    if (playing_.empty()) return;
    AnimationClip* c = current_.get();
    // The reference can turn null while the name is still set; stopping here keeps the two in
    // step.
    if (!c) {
        stop();
        return;
    }
    time_ += Time::deltaTime();
    // With length 1.5 and steps of 0.5 the third update stops the clip. A looping clip's time is
    // not wrapped and keeps growing past its length.
    if (!c->loop && time_ >= c->length) stop();
}

void Animation::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("clip", clip);
    v.field("clips", clips);
    v.field("playAutomatically", playAutomatically);
}

}  // namespace engine
