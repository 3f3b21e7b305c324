/*
 * Tracks whether a source's own clip is playing and tells the current output when it starts or
 * stops. advance() ends a clip by elapsed time, not by asking the output, so playback state
 * behaves the same with no output. One-shots bypass that state and go straight to Audio.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"

namespace engine {

TF_COMPONENT(AudioSource, [](auto& c) {
    c.method("play", &AudioSource::play);
    c.method("stop", &AudioSource::stop);
    c.method("isPlaying", &AudioSource::isPlaying);
    c.method("playOneShot", static_cast<void (AudioSource::*)(AudioClip*, float)>(&AudioSource::playOneShot));
    c.method("setVolume", &AudioSource::setVolume);
});

namespace {
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}

void AudioSource::setVolume(float v) { volume_ = unit(v); }

void AudioSource::play() {
    if (!clip) return;
    // Playing again restarts the clip: the output is told to stop the old run before it gets the
    // new one.
    if (playing_)
        if (AudioOutput* out = Audio::output()) out->stop(*this);
    playing_ = true;
    startedAt_ = Time::unscaledTime();
    if (AudioOutput* out = Audio::output()) out->play(*this);
}

void AudioSource::stop() {
    // Stopping an idle source does nothing, so onDisable can call this without sending the output
    // a needless stop.
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = Audio::output()) out->stop(*this);
}

bool AudioSource::isPlaying() const { return playing_; }

void AudioSource::advance() {
    if (!playing_) return;
    AudioClip* c = clip.get();
    if (!c) {
        stop();
        return;
    }
    if (loop || c->length <= 0) return;
    // Pitch shortens the run: a 3 second clip at pitch 2 ends after 1.5 seconds. Zero or negative
    // pitch is timed as 1.
    float rate = pitch > 0 ? pitch : 1;
    if ((Time::unscaledTime() - startedAt_) * rate >= c->length) stop();
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::error("AudioSource on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                   "': playOneShot was called without a clip");
        return;
    }
    // A muted one-shot is still recorded, with volume 0. The scale is limited before multiplying,
    // so a scale of 2 counts as 1.
    Audio::playOneShot(*c, mute ? 0.0f : unit(volumeScale) * volume_);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("clip", clip);
    v.field("volume", volume_);
    // The visitor may have just written the field, so the range is enforced again here.
    volume_ = unit(volume_);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
    v.field("mute", mute);
    v.field("pitch", pitch);
}

}  // namespace engine
