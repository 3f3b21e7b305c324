/*
 * Keeps one program-wide state that sound calls go through: the one-shot record, the output and
 * the master volume. Both ways of playing a one-shot limit the volume and end in record(), which
 * stores the sound first and then passes it to the output if one is set.
 */
#include "platform/engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
struct State {
    std::deque<OneShotRecord> recent;
    std::size_t count = 0;
    AudioOutput* output = nullptr;
    float volume = 1;
};
State& state() {
    static State s;
    return s;
}
// NaN needs its own test, because std::clamp would hand it back unchanged.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// The record keeps the volume before the master volume is applied; the output gets the product.
// With volume 0.5 and master 0.5, the record says 0.5 and the output plays at 0.25. The frame is 0
// when there is no current world.
void record(const AudioClip& clip, float volume, bool positional, Vec3 position) {
    State& s = state();
    World* w = World::currentOrNull();
    s.recent.push_back({clip.name(), volume, positional, position, w ? w->clock().frame : 0});
    if (s.recent.size() > Audio::kMaxRecorded) s.recent.pop_front();
    // Counts past the trimmed record: after 5000 sounds, recent holds 4096 and count is 5000.
    ++s.count;
    if (s.output) s.output->playOneShot(clip, volume * s.volume);
}
}  // namespace

void Audio::playOneShot(const AudioClip& clip, float volume) { record(clip, unit(volume), false, {}); }

void Audio::playClipAtPoint(const AudioClip* clip, Vec3 position, float volume) {
    if (!clip) return;
    record(*clip, unit(volume), true, position);
}

const std::deque<OneShotRecord>& Audio::recent() { return state().recent; }
std::size_t Audio::oneShotCount() { return state().count; }
std::string Audio::lastOneShot() { return state().recent.empty() ? std::string() : state().recent.back().clip; }
void Audio::clearRecord() {
    state().recent.clear();
    state().count = 0;
}

void Audio::setOutput(AudioOutput* output) { state().output = output; }
AudioOutput* Audio::output() { return state().output; }
float Audio::volume() { return state().volume; }
void Audio::setVolume(float v) { state().volume = unit(v); }

namespace {
int oneShotCountInt() { return static_cast<int>(Audio::oneShotCount()); }
}  // namespace

TF_STATICS("Audio", [](StaticClassBuilder& c) {
    c.property("oneShotCount", &oneShotCountInt);
    c.property("lastOneShot", &Audio::lastOneShot);
    c.fields([](FieldVisitor& v) { v.field("volume", state().volume); });
});

}  // namespace engine
