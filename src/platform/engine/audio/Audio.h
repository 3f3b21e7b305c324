#pragma once
// The game's sound: voices and their mix. A voice is a clip playing once or looping, either flat (the interface,
// music) or at a point in the world, where it is heard from the listener (the camera the game looks through):
// quieter with distance and panned toward the side it is on. A source's own clip follows its object; a
// one-shot at a point stays where it started and plays on after its object is gone.
//
// Volumes: master x bus (effects or music) x the voice's own. While the time scale is 0 the world's voices
// hold where they are (the interface's and anything marked not pausable play on); other time scales change
// nothing. At most kMaxVoices sound at once: a new voice takes the place of the quietest one-shot (or is not
// started when it would be the quietest itself).
//
// Every sound started (one-shots, and sources' own clips) is recorded (clip name in order, with its volume),
// whether or not an output plays it, so the headless game and the driver can check what was heard. Voices run on real time, so headless and
// windowed runs keep the same voices; the output only turns them into samples.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioBus.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/math/Vector.h"

namespace engine {

class AudioClip;
class AudioOutput;
class AudioSource;

struct OneShotRecord {
    std::string clip;
    float volume = 1;
    bool positional = false;  // played at a point in the world
    Vec3 position;
    long long frame = 0;
    AudioBus bus = AudioBus::Effects;
};

// The newest one-shots, oldest first, in a ring of kept records: once it has taken its first sounds a sound
// played allocates nothing (a clip name of up to 15 characters never does).
class RecentSounds {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const OneShotRecord& operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    const OneShotRecord& back() const { return (*this)[count_ - 1]; }
    void clear() { first_ = count_ = 0; }
    // The record to fill for the newest sound; beyond `most` the oldest one's.
    OneShotRecord& push(std::size_t most) {
        if (slots_.capacity() < most) slots_.reserve(most);
        if (count_ < slots_.size()) return slots_[(first_ + count_++) % slots_.size()];
        if (slots_.size() < most) {
            ++count_;
            return slots_.emplace_back();
        }
        OneShotRecord& oldest = slots_[first_];
        first_ = (first_ + 1) % slots_.size();
        return oldest;
    }

private:
    std::vector<OneShotRecord> slots_;
    std::size_t first_ = 0, count_ = 0;
};

// How one voice plays.
struct PlayOptions {
    float volume = 1;
    AudioBus bus = AudioBus::Effects;
    bool positional = false;
    Vec3 position;
    bool pausable = true;       // held while the time scale is 0
    float minDistance = 8;      // full volume up to here
    float maxDistance = 200;    // silent from here on
    float pitch = 1;
    bool loop = false;
};

struct Voice {
    std::uint64_t id = 0;
    Ref<AudioClip> clip;
    std::string clipName;
    Ref<AudioSource> source;  // a source's own clip; none for one-shots
    bool fromSource = false;
    PlayOptions options;
    double played = 0;       // seconds of the clip played (times its pitch)
    float gainLeft = 0, gainRight = 0;  // distance and pan, before the master and bus volumes
    bool paused = false;
    long long startFrame = 0;
};

struct Listener {
    Vec3 position;
    Vec3 right{1, 0, 0};
};

class Audio {
public:
    static constexpr std::size_t kMaxRecorded = 4096;
    static constexpr std::size_t kMaxVoices = 24;

    // A flat one-shot on the effects bus that the pause does not hold (menus, buttons).
    static void playOneShot(const AudioClip& clip, float volume);
    // A one-shot at a world position (shots, hits, explosions): positional, effects bus, held by the pause.
    static void playClipAtPoint(const AudioClip* clip, Vec3 position, float volume = 1);
    // Any one-shot; the voice's id (0 when it was not started: no clip, or quieter than every voice at the cap).
    static std::uint64_t play(const AudioClip& clip, const PlayOptions& options);

    // A source's own clip (its options are read from the source every frame).
    static std::uint64_t startSource(AudioSource& source);
    static void stopVoice(std::uint64_t id);
    static bool voicePlaying(std::uint64_t id);

    // The end-of-frame step: the listener, each voice's ears, the pause, voices that have run their length end,
    // and the set goes to the output.
    static void update(float realStep);

    static const RecentSounds& recent();
    static std::size_t oneShotCount();
    // The clip name of the last one-shot ("" when none).
    static std::string lastOneShot();
    static void clearRecord();
    // A new session: no voices, no record, the audio's own random choices from their start.
    static void reset();

    static const std::vector<Voice>& voices();
    // Voices sounding (not held) of that clip, or of every clip for "".
    static int playingCount(const std::string& clipName = "");
    static int pausedCount();
    // Voices that gave their place to a louder one, and one-shots not started for being the quietest.
    static std::size_t stolenCount();
    static const Listener& listener();

    // One of n choices, uniformly (which hit sound plays). Audio keeps its own generator, so what is heard never
    // changes the game's random numbers.
    static int pick(int n);

    // The output sounds go to; null (headless) keeps voices only. Not owned.
    static void setOutput(AudioOutput* output);
    static AudioOutput* output();

    // Master volume 0 to 1 (the listener's) and the buses' volumes.
    static float volume();
    static void setVolume(float v);
    static float busVolume(AudioBus bus);
    static void setBusVolume(AudioBus bus, float v);
};

}  // namespace engine
