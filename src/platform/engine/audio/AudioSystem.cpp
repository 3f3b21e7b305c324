/*
 * Ties a session of sound to this object's lifetime; the destructor unsets the output only while
 * it is still the one set here.
 */
#include "platform/engine/audio/AudioSystem.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/time/Time.h"

namespace engine {

AudioSystem::AudioSystem(AudioOutput* output) : output_(output) {
    Audio::reset();
    if (output_) Audio::setOutput(output_);
}

AudioSystem::~AudioSystem() {
    Audio::reset();
    if (output_ && Audio::output() == output_) Audio::setOutput(nullptr);
}

void AudioSystem::endOfFrame() { Audio::update(Time::unscaledDeltaTime()); }

}  // namespace engine
