/*
 * Plays the engine's clips and sources through SDL_mixer channels. open() must succeed first;
 * without a device, playing and stopping do nothing. Loaded sounds are cached by the clip's weak
 * block, and a source started by play() is remembered with its channel and chunk, which stop() and
 * sourcePlaying() use to find it again. One-shots are not tracked, so they cannot be stopped one
 * by one.
 */
#include "platform/backends/desktop/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/log/Log.h"

namespace engine {

namespace {
// Half volume gives 64 of SDL_mixer's 128; values outside 0 to 1 are clamped.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

MixerAudioOutput::MixerAudioOutput(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

MixerAudioOutput::~MixerAudioOutput() {
    if (open_) {
        // Playback stops before the chunks are freed, since a channel reads its samples from its
        // chunk; the device closes after both.
        Mix_HaltChannel(-1);
        for (auto& [k, l] : chunks_) Mix_FreeChunk(l.chunk);
        Mix_CloseAudio();
    }
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioOutput::open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::normal(std::string("No audio device (") + SDL_GetError() + "): the game runs without sound.");
        return false;
    }
    initedAudio_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::normal(std::string("No audio device (") + Mix_GetError() + "): the game runs without sound.");
        // Undoes the init above, so a later open() starts afresh and the destructor does not quit
        // the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initedAudio_ = false;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* MixerAudioOutput::chunkFor(const AudioClip& clip) {
    const WeakBlock* key = const_cast<AudioClip&>(clip).weakBlock();
    auto it = chunks_.find(key);
    if (it != chunks_.end()) {
        if (it->second.clip) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);  // a freed clip's block was reused: load again
        chunks_.erase(it);
    }
    Loaded l;
    l.clip = ObjectRef(const_cast<AudioClip*>(&clip));
    if (!clip.path.empty()) {
        std::filesystem::path file = contentDir_ / clip.path;
        l.chunk = Mix_LoadWAV(file.c_str());
        if (!l.chunk) Log::error("Sound \"" + clip.path + "\" cannot be played: " + Mix_GetError());
    }
    // A clip that does not load is remembered as silent, so it is not read again on every play.
    return chunks_.emplace(key, std::move(l)).first->second.chunk;
}

void MixerAudioOutput::playOneShot(const AudioClip& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunkFor(clip);
    if (!c) return;
    // Takes a free channel; the result is -1 when all are busy, and the sound is dropped. A
    // channel keeps its volume from one sound to the next, so it is set on each start.
    int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudioOutput::play(const AudioSource& source) {
    if (!open_) return;
    // A source has at most one tracked channel: playing it again restarts it.
    stop(source);
    AudioClip* clip = source.clip.get();
    if (!clip) return;
    Mix_Chunk* c = chunkFor(*clip);
    if (!c) return;
    int ch = Mix_PlayChannel(-1, c, source.loop ? -1 : 0);
    if (ch < 0) return;
    Mix_Volume(ch, source.mute ? 0 : mixVolume(source.volume() * Audio::volume()));
    Playing p;
    p.source = ObjectRef(const_cast<AudioSource*>(&source));
    p.channel = ch;
    p.chunk = c;
    sources_[const_cast<AudioSource&>(source).weakBlock()] = std::move(p);
}

void MixerAudioOutput::stop(const AudioSource& source) {
    if (!open_) return;
    auto it = sources_.find(const_cast<AudioSource&>(source).weakBlock());
    if (it == sources_.end()) return;
    // A finished channel may since have been given to another sound, so it is halted only if it
    // still holds this source's chunk.
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    sources_.erase(it);
}

int MixerAudioOutput::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

bool MixerAudioOutput::sourcePlaying(const AudioSource& source) const {
    if (!open_) return false;
    auto it = sources_.find(const_cast<AudioSource&>(source).weakBlock());
    return it != sources_.end() && Mix_Playing(it->second.channel) != 0 &&
           Mix_GetChunk(it->second.channel) == it->second.chunk;
}

}  // namespace engine
