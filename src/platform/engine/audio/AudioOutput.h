#pragma once
// Where sound goes: the engine keeps the voices (what plays, where, how loud in each ear) and hands the output
// the whole set once a frame; the output mixes the samples. Without one (headless) voices are only kept.

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// One voice as the output mixes it this frame. Gains already hold the master and bus volumes, the distance
// and the pan.
struct VoiceMix {
    std::uint64_t id = 0;
    std::shared_ptr<const std::vector<float>> samples;  // mono; none: silence
    int sampleRate = 44100;
    float pitch = 1;
    float gainLeft = 0, gainRight = 0;
    bool loop = false;
    bool paused = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // The voices sounding now; a voice left out has ended (the output fades it out).
    virtual void submit(const std::vector<VoiceMix>& voices) = 0;
};

}  // namespace engine
