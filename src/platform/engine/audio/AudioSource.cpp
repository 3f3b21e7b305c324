/*
 * Plays clips for a component through Audio; the component itself keeps just the id of its own
 * clip's voice. play() swaps that id for a new one, and stop(), isPlaying() and the disable and
 * destroy hooks act through it. One-shots are started and let go, so stop() does not reach them.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"

namespace engine {

TF_COMPONENT(AudioSource, [](auto& c) {
    c.method("play", &AudioSource::play);
    c.method("stop", &AudioSource::stop);
    c.method("isPlaying", &AudioSource::isPlaying);
    c.method("playOneShot", static_cast<void (AudioSource::*)(AudioClip*, float)>(&AudioSource::playOneShot));
    c.method("setVolume", &AudioSource::setVolume);
});

namespace {
// std::clamp would let a NaN through, so it is caught first and becomes silence.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}

void AudioSource::setVolume(float v) { volume_ = unit(v); }

// Stops the previous voice first, so a second call restarts the clip and does not layer it.
// Without a clip, a voice already playing is left alone.
void AudioSource::play() {
    if (!clip) return;
    Audio::stopVoice(voice_);
    voice_ = Audio::startSource(*this);
}

void AudioSource::stop() {
    Audio::stopVoice(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const { return Audio::voicePlaying(voice_); }

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::error("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                   "': playOneShot was called without a clip");
        return;
    }
    // Audio gets these values and not the component, so later changes to the component do not
    // alter a one-shot.
    PlayOptions o;
    o.volume = mute ? 0.0f : unit(volumeScale) * volume_;
    o.bus = bus;
    o.positional = spatial;
    if (spatial && gameObject()) o.position = transform().position();
    o.pausable = !ignorePause;
    o.minDistance = minDistance;
    o.maxDistance = maxDistance;
    o.pitch = pitch > 0 ? pitch : 1;
    Audio::play(*c, o);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

void AudioSource::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("clip", clip);
    v.field("volume", volume_);
    // The visitor may have written any number into the field, so the range is restored here.
    volume_ = unit(volume_);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
    v.field("mute", mute);
    v.field("pitch", pitch);
    v.field("spatial", spatial);
    v.field("minDistance", minDistance);
    v.field("maxDistance", maxDistance);
    v.field("bus", bus);
    v.field("ignorePause", ignorePause);
}

}  // namespace engine
