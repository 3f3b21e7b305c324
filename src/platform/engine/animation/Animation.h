#pragma once
// A clip player: plays one of its clips by name. A clip that does not loop stops after its length in game
// time. The clips played are recorded by name, newest last.

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/core/Component.h"

namespace engine {

class Animation : public Component {
public:
    static constexpr std::size_t kMaxRecordedPlays = 256;

    Ref<AnimationClip> clip;  // the default clip
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    // The default clip; false when there is none.
    bool play();
    // The clip of that name (the default clip counts too); false with an error line when there is none.
    bool play(const std::string& clipName);
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(const std::string& clipName) const { return !playing_.empty() && playing_ == clipName; }
    const std::string& playingClip() const { return playing_; }
    float time() const { return time_; }
    const std::deque<std::string>& played() const { return played_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void visitFields(FieldVisitor& v) override;

private:
    AnimationClip* findClip(const std::string& name) const;
    bool playClip(AnimationClip& c);

    std::string playing_;
    Ref<AnimationClip> current_;
    float time_ = 0;
    std::deque<std::string> played_;
};

}  // namespace engine
