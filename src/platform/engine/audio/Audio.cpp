/*
 * Keeps the list of sounding voices and turns it into left and right gains for an output.
 * One-shots and sources' clips both pass through start(), which places the voice against the
 * listener and finds it room under the cap. Once a frame update() moves the listener, refreshes
 * and advances the voices, drops the finished ones and submits the rest. The voice list, the
 * record of started sounds and the volumes share one process-wide state, with no locking here, so
 * calls must not overlap between threads.
 */
#include "platform/engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/ClassInfoOf.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {

struct State {
    std::deque<OneShotRecord> recent;
    std::size_t count = 0;
    AudioOutput* output = nullptr;
    float volume = 1;
    float effects = 1;
    float music = 1;
    std::vector<Voice> voices;
    std::vector<VoiceMix> mix;  // kept between frames: no allocation once it has grown
    // Starts at 1 because id 0 means "no voice" to callers.
    std::uint64_t nextId = 1;
    std::size_t stolen = 0;
    Listener listener;
    // Must not be zero: the xorshift in pick() would then yield zero for good. From a nonzero
    // state it never reaches zero.
    std::uint64_t pickState = 0x9e3779b97f4a7c15ull;
};
State& state() {
    static State s;
    return s;
}
// NaN is caught first because clamp would let it through, and it would then spread into the gains.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// Sound is the current world's: the one running its frame.
World* world() { return World::current(); }
long long frameNow() {
    World* w = world();
    return w ? w->clock().frame : 0;
}

// Distance and pan for one voice as heard by the listener. The far ear keeps some of the sound, as a room would.
void ears(Voice& v, const Listener& l) {
    const PlayOptions& o = v.options;
    const float vol = o.volume;
    if (!o.positional) {
        v.gainLeft = v.gainRight = vol;
        return;
    }
    const Vec3 to = o.position - l.position;
    const float d = to.length();
    // The floor keeps the division below away from zero. Raising maxD to at least minD means an
    // inverted range gives silence from minD on, and the fade's division is then never reached.
    const float minD = std::max(0.01f, o.minDistance);
    const float maxD = std::max(minD, o.maxDistance);
    float g = d <= minD ? 1.0f : minD / d;
    const float fadeFrom = minD + (maxD - minD) * 0.8f;
    if (d >= maxD) g = 0;
    else if (d > fadeFrom) g *= (maxD - d) / (maxD - fadeFrom);
    float pan = 0;
    // Pan is the sideways part of the direction, -1 for left to 1 for right. Inside half a unit it
    // shrinks toward 0, so a sound passing through the listener does not jump from ear to ear.
    if (d > 1e-4f) pan = std::clamp(dot(to * (1.0f / d), l.right), -1.0f, 1.0f) * std::min(1.0f, d / 0.5f);
    // A sound fully to the right has pan 1, so the left ear gets 0.3 of the gain and the right ear
    // all of it.
    const float far = 1.0f - 0.7f * std::fabs(pan);
    v.gainLeft = g * vol * (pan > 0 ? far : 1.0f);
    v.gainRight = g * vol * (pan < 0 ? far : 1.0f);
}

// The camera the game looks through (as Camera::main() picks it), found without allocating once the list has
// grown: this runs every frame.
Camera* listenerCamera() {
    World* w = world();
    if (!w) return nullptr;
    // Reused between calls to keep its capacity; componentsOf fills it anew for the current world.
    static std::vector<Component*> cams;
    w->componentsOf(classInfoOf<Camera>(), cams);
    Camera* best = nullptr;
    for (Component* c : cams) {
        auto* cam = dynamic_cast<Camera*>(c);
        if (!cam || !cam->isActiveAndEnabled()) continue;
        // An active camera with the tag wins at once whatever its depth. Without one the greatest
        // depth wins, and the first found keeps a tie.
        if (cam->gameObject()->compareTag("MainCamera")) return cam;
        if (!best || cam->depth > best->depth) best = cam;
    }
    return best;
}

// The louder ear counts, so a sound panned hard to one side is not taken for a quiet one. Master
// and bus volumes are not part of it.
float loudness(const Voice& v) { return std::max(v.gainLeft, v.gainRight); }

// Copies the source's settings into its voice, at the start and again on each update, so moving,
// muting or repitching the source changes a sound already playing. When the source is gone the
// options stay as they were, and update() removes the voice.
void readSource(Voice& v) {
    AudioSource* s = v.source.get();
    if (!s) return;
    PlayOptions& o = v.options;
    o.volume = s->mute ? 0.0f : s->volume();
    o.bus = s->bus;
    o.positional = s->spatial;
    if (s->gameObject()) o.position = s->transform().position();
    o.pausable = !s->ignorePause;
    o.minDistance = s->minDistance;
    o.maxDistance = s->maxDistance;
    // A pitch of zero or less plays as 1; otherwise the voice's played time would stand still or
    // run backwards and a clip that does not loop would never end.
    o.pitch = s->pitch > 0 ? s->pitch : 1;
    o.loop = s->loop;
}

// Room for one more voice: false when the newcomer would be the quietest of them all.
bool makeRoom(const Voice& newcomer) {
    State& s = state();
    if (s.voices.size() < Audio::kMaxVoices) return true;
    // One-shots give way before sources' own clips (an engine, a bed).
    auto quietest = s.voices.end();
    // The second pass, which also considers sources' clips, runs only when the first found no
    // one-shot to give way.
    for (int pass = 0; pass < 2 && quietest == s.voices.end(); ++pass)
        for (auto it = s.voices.begin(); it != s.voices.end(); ++it) {
            if (pass == 0 && it->fromSource) continue;
            if (quietest == s.voices.end() || loudness(*it) < loudness(*quietest)) quietest = it;
        }
    // Counted before the decision, so a refused newcomer and a displaced voice each add one.
    ++s.stolen;
    // Refusal happens only between two one-shots, and a tie favours the one already playing. A
    // source's clip always gets a place.
    if (!newcomer.fromSource && !quietest->fromSource && loudness(newcomer) <= loudness(*quietest)) return false;
    s.voices.erase(quietest);
    return true;
}

std::uint64_t start(Voice v) {
    State& s = state();
    // The id is used up even when the voice is then refused, so ids may skip numbers but do not
    // repeat.
    v.id = s.nextId++;
    v.startFrame = frameNow();
    // Set here too, so a sound started during the pause already counts as held before the next
    // update().
    v.paused = v.options.pausable && Time::timeScale() == 0;
    // Must come before makeRoom(), which compares loudness; until this call the newcomer's gains
    // are still zero. The listener is the one left by the last update().
    ears(v, s.listener);
    if (!makeRoom(v)) return 0;
    s.voices.push_back(std::move(v));
    return s.voices.back().id;
}

// Called before start(), so a sound refused for lack of room is still recorded. The total count
// goes on growing after the oldest records are dropped.
void record(const AudioClip& clip, const PlayOptions& o) {
    State& s = state();
    s.recent.push_back({clip.name(), o.volume, o.positional, o.position, frameNow(), o.bus});
    if (s.recent.size() > Audio::kMaxRecorded) s.recent.pop_front();
    ++s.count;
}

// Applied when the mix is built, not stored in the voice, so a volume change reaches sounds
// already playing at the next update(). Master 0.5 with music 0.8 gives 0.4.
float busGain(AudioBus b) {
    State& s = state();
    return s.volume * (b == AudioBus::Music ? s.music : s.effects);
}

}  // namespace

std::uint64_t Audio::play(const AudioClip& clip, const PlayOptions& options) {
    PlayOptions o = options;
    o.volume = unit(o.volume);
    record(clip, o);
    Voice v;
    // The reference needs a non-const pointer; the voice code here only reads the clip.
    v.clip = Ref<AudioClip>(const_cast<AudioClip*>(&clip));
    v.clipName = clip.name();
    v.options = o;
    return start(std::move(v));
}

void Audio::playOneShot(const AudioClip& clip, float volume) {
    PlayOptions o;
    o.volume = volume;
    o.pausable = false;
    play(clip, o);
}

void Audio::playClipAtPoint(const AudioClip* clip, Vec3 position, float volume) {
    if (!clip) return;
    PlayOptions o;
    o.volume = volume;
    o.positional = true;
    o.position = position;
    play(*clip, o);
}

// Returns 0 without recording anything when the source has no clip. The options must be read
// before record() and start(), which use the volume, position and pause setting.
std::uint64_t Audio::startSource(AudioSource& source) {
    AudioClip* c = source.clip.get();
    if (!c) return 0;
    Voice v;
    v.clip = Ref<AudioClip>(c);
    v.clipName = c->name();
    v.source = Ref<AudioSource>(&source);
    v.fromSource = true;
    readSource(v);
    record(*c, v.options);
    return start(std::move(v));
}

void Audio::stopVoice(std::uint64_t id) {
    if (id == 0) return;
    auto& vs = state().voices;
    vs.erase(std::remove_if(vs.begin(), vs.end(), [&](const Voice& v) { return v.id == id; }), vs.end());
}

bool Audio::voicePlaying(std::uint64_t id) {
    if (id == 0) return false;
    for (const Voice& v : state().voices)
        if (v.id == id) return true;
    return false;
}

// The order matters: the listener moves first so that gains use this frame's position, and
// finished voices leave before the mix so that each remaining voice has a clip.
void Audio::update(float realStep) {
    State& s = state();
    if (Camera* cam = listenerCamera()) {
        s.listener.position = cam->transform().position();
        s.listener.right = cam->transform().right();
    } else {
        s.listener = Listener{};
    }
    const bool held = Time::timeScale() == 0;
    const long long frame = frameNow();
    auto& vs = s.voices;
    for (Voice& v : vs) {
        if (v.fromSource) readSource(v);
        v.paused = held && v.options.pausable;
        // A voice started in this frame has not sounded for the frame's step yet.
        if (!v.paused && v.startFrame != frame) v.played += static_cast<double>(realStep) * v.options.pitch;
        ears(v, s.listener);
    }
    vs.erase(std::remove_if(vs.begin(), vs.end(),
                            [](const Voice& v) {
                                const AudioClip* c = v.clip.get();
                                if (!c) return true;
                                // The flag tells a source's voice whose source is gone from a
                                // one-shot, which has no source to begin with.
                                if (v.fromSource && !v.source) return true;  // its source is gone
                                // A clip with length 0 is not ended by time; its voice lasts until
                                // it is stopped, displaced or reset.
                                return !v.options.loop && c->length > 0 && v.played >= c->length;
                            }),
             vs.end());
    // Without an output the voices above have still advanced and ended, so headless runs see the
    // same list.
    if (!s.output) return;
    s.mix.resize(vs.size());
    for (std::size_t i = 0; i < vs.size(); ++i) {
        const Voice& v = vs[i];
        VoiceMix& m = s.mix[i];
        const AudioClip* c = v.clip.get();
        const float bus = busGain(v.options.bus);
        m.id = v.id;
        // Slots go by position, so after a removal a slot may still hold another voice's samples
        // and has to be compared.
        if (m.samples != c->samples) m.samples = c->samples;
        m.sampleRate = c->sampleRate;
        m.pitch = v.options.pitch;
        m.gainLeft = v.gainLeft * bus;
        m.gainRight = v.gainRight * bus;
        m.loop = v.options.loop;
        m.paused = v.paused;
    }
    s.output->submit(s.mix);
}

const std::deque<OneShotRecord>& Audio::recent() { return state().recent; }
std::size_t Audio::oneShotCount() { return state().count; }
std::string Audio::lastOneShot() { return state().recent.empty() ? std::string() : state().recent.back().clip; }
void Audio::clearRecord() {
    state().recent.clear();
    state().count = 0;
}

// Volumes, the output and the id counter survive. Keeping the counter means an id held from the
// earlier session cannot match a new voice.
void Audio::reset() {
    State& s = state();
    clearRecord();
    s.voices.clear();
    s.stolen = 0;
    s.listener = Listener{};
    s.pickState = 0x9e3779b97f4a7c15ull;
    // Submits an empty set at once, so the output does not keep the old voices until the next
    // update().
    if (s.output) s.output->submit({});
}

const std::vector<Voice>& Audio::voices() { return state().voices; }

int Audio::playingCount(const std::string& clipName) {
    int n = 0;
    // Adds 1 for each match: a held voice does not count, and an empty name matches every clip.
    for (const Voice& v : state().voices) n += !v.paused && (clipName.empty() || v.clipName == clipName);
    return n;
}

int Audio::pausedCount() {
    int n = 0;
    for (const Voice& v : state().voices) n += v.paused;
    return n;
}

std::size_t Audio::stolenCount() { return state().stolen; }
const Listener& Audio::listener() { return state().listener; }

int Audio::pick(int n) {
    // Returns before touching the generator, so a single choice does not shift later picks; it
    // also keeps zero out of the modulo.
    if (n <= 1) return 0;
    std::uint64_t& x = state().pickState;  // xorshift64
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return static_cast<int>(x % static_cast<std::uint64_t>(n));
}

void Audio::setOutput(AudioOutput* output) { state().output = output; }
AudioOutput* Audio::output() { return state().output; }
float Audio::volume() { return state().volume; }
void Audio::setVolume(float v) { state().volume = unit(v); }
float Audio::busVolume(AudioBus bus) { return bus == AudioBus::Music ? state().music : state().effects; }
// The conditional yields the field itself, so the clamped value is stored in whichever bus was
// chosen; a bus other than Music means effects.
void Audio::setBusVolume(AudioBus bus, float v) { (bus == AudioBus::Music ? state().music : state().effects) = unit(v); }

namespace {
int oneShotCountInt() { return static_cast<int>(Audio::oneShotCount()); }
int voiceCountInt() { return static_cast<int>(Audio::voices().size()); }
}  // namespace

TF_STATICS("Audio", [](StaticClassBuilder& c) {
    c.property("oneShotCount", &oneShotCountInt);
    c.property("lastOneShot", &Audio::lastOneShot);
    c.property("voiceCount", &voiceCountInt);
    c.fields([](FieldVisitor& v) {
        v.field("volume", state().volume);
        v.field("effectsVolume", state().effects);
        v.field("musicVolume", state().music);
    });
});

}  // namespace engine
