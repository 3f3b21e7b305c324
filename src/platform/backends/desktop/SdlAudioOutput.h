#pragma once
// Plays the engine's voices on SDL's audio device: the game's own mixer (SoftMixer) fills the device's buffer
// on SDL's audio thread, 44.1 kHz stereo. When no audio device opens, the output stays silent: one log line
// says so and the voices are only kept by the engine.

#include <cstdint>

#include "platform/engine/audio/SoftMixer.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kRate = 44100;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Opens the device; false (and silent from then on) when there is none. Logs the one line itself.
    bool open();
    bool isOpen() const { return device_ != 0; }

    void submit(const std::vector<VoiceMix>& voices) override;
    // Voices the mixer is playing now (tests).
    int liveVoices() const { return mixer_.liveVoices(); }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    SoftMixer mixer_{kRate};
    std::uint32_t device_ = 0;
    bool initedAudio_ = false;
};

}  // namespace engine
