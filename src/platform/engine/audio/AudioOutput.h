#pragma once
// Where sound goes: the desktop backend implements this; without one (headless) sounds are only recorded.

namespace engine {

class AudioClip;
class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A fire-and-forget sound; volume 0 to 1 (already multiplied by the source's volume).
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
    // A source's own clip started or stopped (its clip, volume and loop flag are on the source).
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
};

}  // namespace engine
