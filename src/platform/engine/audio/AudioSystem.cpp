/*
 * Ties sound routing and the stopping of finished clips to the lifetime and frame calls of one
 * object.
 */
#include "platform/engine/audio/AudioSystem.h"

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/world/World.h"

namespace engine {

AudioSystem::AudioSystem(AudioOutput* output) : output_(output) {
    Audio::clearRecord();
    if (output_) Audio::setOutput(output_);
}

AudioSystem::~AudioSystem() {
    // Unset only while it is still this output, so one set later by someone else stays.
    if (output_ && Audio::output() == output_) Audio::setOutput(nullptr);
}

void AudioSystem::endOfFrame() {
    for (AudioSource* s : World::current().findObjectsOfType<AudioSource>()) s->advance();
}

}  // namespace engine
