#pragma once
// A sound source on an object: its own clip (play / stop, optionally looping, optionally started when the
// component becomes active), and one-shots layered over it. A source's own clip plays in real time; without a
// known length it plays until stopped. A source that becomes inactive stops.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;

    float volume() const { return volume_; }
    void setVolume(float v);

    void play();
    void stop();
    bool isPlaying() const;
    // Plays `c` once at `volumeScale` times the source's volume (recorded by Audio). A missing clip logs an
    // error line and plays nothing.
    void playOneShot(AudioClip* c, float volumeScale);
    void playOneShot(AudioClip* c) { playOneShot(c, 1); }

    void onEnable() override;
    void onDisable() override;
    // Called at the end of each frame by the audio system: a clip that has run its length stops.
    void advance();

    void visitFields(FieldVisitor& v) override;

private:
    float volume_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;  // real time
};

}  // namespace engine
