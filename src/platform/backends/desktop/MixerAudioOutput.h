#pragma once
// Plays the engine's sounds through SDL2_mixer: one-shots on free channels, a source's own clip on a channel
// of its own (looping when the source says so). Clips are read from the content folder on first use. When no
// audio device opens, the output stays silent: one log line says so and every call does nothing.

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/core/Ref.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioOutput : public AudioOutput {
public:
    static constexpr int kChannels = 32;

    explicit MixerAudioOutput(std::filesystem::path contentDir);
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    // Opens the device; false (and silent from then on) when there is none. Logs the one line itself.
    bool open();
    bool isOpen() const { return open_; }

    void playOneShot(const AudioClip& clip, float volume) override;
    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;

    // Channels playing now (tests).
    int playingChannels() const;
    // Whether the source's own clip is playing on its channel.
    bool sourcePlaying(const AudioSource& source) const;

private:
    Mix_Chunk* chunkFor(const AudioClip& clip);

    std::filesystem::path contentDir_;
    bool open_ = false;
    bool initedAudio_ = false;
    struct Loaded {
        ObjectRef clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const WeakBlock*, Loaded> chunks_;
    struct Playing {
        ObjectRef source;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;  // a finished channel may play something else by now
    };
    std::unordered_map<const WeakBlock*, Playing> sources_;
};

}  // namespace engine
