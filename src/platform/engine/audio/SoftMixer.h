#pragma once
// The game's own mixer: turns the voices the engine submits each frame into interleaved stereo float samples at
// the output's rate (linear interpolation follows each clip's rate and pitch). Gains move smoothly from one
// frame's values to the next over one block, and a voice that ends or is held fades out over one block, so
// nothing clicks. `submit` (the game's thread) and `render` (the sound device's thread) may run at once.

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/engine/audio/AudioOutput.h"

namespace engine {

class SoftMixer : public AudioOutput {
public:
    explicit SoftMixer(int outputRate = 44100) : rate_(outputRate) {}

    void submit(const std::vector<VoiceMix>& voices) override;
    // Fills `frames` stereo frames (2 x frames floats), clamped to -1..1.
    void render(float* stereo, int frames);
    int outputRate() const { return rate_; }
    // Voices being mixed now, fading ones included.
    int liveVoices() const;

private:
    struct Live {
        VoiceMix mix;
        double cursor = 0;  // in the clip's samples
        float left = 0, right = 0;  // gains reached
        bool ended = false;     // left out of the last submit: fading out
        bool finished = false;  // a one-shot that ran out of samples
    };
    int rate_;
    mutable std::mutex mutex_;
    std::vector<Live> live_;
    std::vector<Live> next_;
};

}  // namespace engine
