#pragma once
// A sound source on an object: its own clip (play / stop, optionally looping, optionally started when the
// component becomes active), and one-shots layered over it. A spatial source is heard from where its object is
// (its own clip follows the object; a one-shot stays where it started); a flat one is heard the same in both
// ears. A source's own clip plays in real time; without a known length it plays until stopped. A source that
// becomes inactive stops. `ignorePause` keeps it playing while the time scale is 0 (the interface).

#include <cstdint>

#include "platform/engine/audio/AudioBus.h"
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
    bool spatial = false;
    float minDistance = 8;    // full volume up to here
    float maxDistance = 200;  // silent from here on
    AudioBus bus = AudioBus::Effects;
    bool ignorePause = false;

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
    void onDestroy() override;

    void visitFields(FieldVisitor& v) override;
    bool partOfWorldState() const override { return false; }

private:
    float volume_ = 1;
    std::uint64_t voice_ = 0;
};

}  // namespace engine
