#pragma once
// One-shot sounds: every one played is recorded (clip name in order, with its volume), whether or not an
// output plays it, so the headless game and the driver can check what was heard. The record keeps the most
// recent kMaxRecorded and counts them all.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/engine/math/Vector.h"

namespace engine {

class AudioClip;
class AudioOutput;

struct OneShotRecord {
    std::string clip;
    float volume = 1;
    bool positional = false;  // played at a point in the world
    Vec3 position;
    long long frame = 0;
};

class Audio {
public:
    static constexpr std::size_t kMaxRecorded = 4096;

    static void playOneShot(const AudioClip& clip, float volume);
    // A one-shot at a world position (explosions, hit sounds).
    static void playClipAtPoint(const AudioClip* clip, Vec3 position, float volume = 1);

    static const std::deque<OneShotRecord>& recent();
    static std::size_t oneShotCount();
    // The clip name of the last one-shot ("" when none).
    static std::string lastOneShot();
    static void clearRecord();

    // The output sounds go to; null (headless) records only. Not owned.
    static void setOutput(AudioOutput* output);
    static AudioOutput* output();

    // Master volume 0 to 1 (the listener's).
    static float volume();
    static void setVolume(float v);
};

}  // namespace engine
