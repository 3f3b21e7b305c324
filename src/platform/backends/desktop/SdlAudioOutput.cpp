/*
 * Connects the mixer to an SDL audio device that pulls sound through a callback. The engine's side
 * calls open once and then submit with the current voices, while SDL calls fill on its own thread;
 * mixer_ is what the two sides share.
 */
#include "platform/backends/desktop/SdlAudioOutput.h"

#include <SDL.h>

#include <string>

#include "platform/engine/log/Log.h"

namespace engine {

// The device is closed first: that ends the callbacks, which use mixer_, before the members are
// destroyed.
SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::normal(std::string("No audio device (") + SDL_GetError() + "): the game runs without sound.");
        return false;
    }
    initedAudio_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) { fill(self, stream, bytes); };
    want.userdata = this;
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::normal(std::string("No audio device (") + SDL_GetError() + "): the game runs without sound.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedAudio_ = false;
        return false;
    }
    // SDL opens devices paused, so no callback runs until this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A stereo frame is two floats, 8 bytes: a buffer of 8192 bytes asks for 1024 frames.
    out->mixer_.render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOutput::submit(const std::vector<VoiceMix>& voices) {
    if (device_) mixer_.submit(voices);
}

}  // namespace engine
