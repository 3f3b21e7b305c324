// Voices: the one-shot record, sources' own clips, the listener's ears (distance and pan), the pause, the
// voice cap, and what the mixer makes of them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/SoftMixer.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Audio keeps its voices, volumes and output in static state, so a test's changes outlast its
// body. The tests move time on with tick, sixty of which make one second.
class AudioTest : public uitest::UiWorld {
protected:
    void TearDown() override {
        // The output goes first: tests hand over mixers that are locals of their bodies, and those
        // are already destroyed when this runs.
        Audio::setOutput(nullptr);
        Audio::setVolume(1);
        Audio::setBusVolume(AudioBus::Effects, 1);
        Audio::setBusVolume(AudioBus::Music, 1);
        Time::setTimeScale(1);
        UiWorld::TearDown();
    }
    // A length of 0 stands for unknown, and such a voice plays until something stops it. The clip
    // has no samples, which is enough for tests that look only at the voices and not at mixed
    // sound.
    AudioClip* clip(const std::string& name, float length = 0) {
        auto* c = Assets::create<AudioClip>(name);
        c->length = length;
        return c;
    }
    // A clip of a steady tone's samples, so that the mixer has something to mix.
    AudioClip* tone(const std::string& name, float seconds) {
        AudioClip* c = clip(name, seconds);
        auto s = std::make_shared<std::vector<float>>(static_cast<std::size_t>(seconds * 44100));
        // A step of 0.05 radians per sample at 44100 samples a second is a tone of about 350 Hz,
        // peaking at 0.5.
        for (std::size_t i = 0; i < s->size(); ++i) (*s)[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
        c->samples = s;
        return c;
    }
    // A listener at the origin looking along +z: +x is its right.
    Camera* listener() {
        auto* cam = world.createObject("Camera")->addComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        return cam;
    }
    // Gives the first voice with that clip name, or null when none is left. The pointer leads into
    // Audio's own list, so look the voice up again after a tick instead of keeping it.
    static const Voice* voiceOf(const std::string& name) {
        for (const Voice& v : Audio::voices())
            if (v.clipName == name) return &v;
        return nullptr;
    }
};

TEST_F(AudioTest, OneShotsAreRecordedByClipNameInOrder) {
    auto* source = world.createObject("Menu")->addComponent<AudioSource>();
    source->setVolume(0.5f);
    AudioClip* click = clip("click");
    AudioClip* boom = clip("boom");
    EXPECT_EQ(Audio::oneShotCount(), 0u);
    EXPECT_EQ(Audio::lastOneShot(), "");
    source->playOneShot(click);
    source->playOneShot(boom, 0.5f);
    Audio::playClipAtPoint(click, {1, 2, 3});
    ASSERT_EQ(Audio::oneShotCount(), 3u);
    EXPECT_EQ(Audio::lastOneShot(), "click");
    const auto& r = Audio::recent();
    EXPECT_EQ(r[0].clip, "click");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_EQ(r[1].clip, "boom");
    // The recorded volume is the source's volume times the call's own: 0.5 × 0.5 = 0.25. The click
    // above gave no volume and stays at 0.5.
    EXPECT_FLOAT_EQ(r[1].volume, 0.25f);
    EXPECT_TRUE(r[2].positional);
    EXPECT_EQ(r[2].position, (Vec3{1, 2, 3}));

    // The capture starts just before the bad call, so its message must be the only one. The call
    // is logged with the object's name and leaves the count at 3.
    ScopedLogCapture log;
    source->playOneShot(nullptr);
    EXPECT_EQ(Audio::oneShotCount(), 3u);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"AudioSource on 'Menu': playOneShot was called without a clip"});
    Audio::clearRecord();
    EXPECT_EQ(Audio::oneShotCount(), 0u);
}

TEST_F(AudioTest, TheRecordKeepsTheNewestAndCountsThemAll) {
    AudioClip* tick1 = clip("tick");
    // Ten more than the record holds: the list stops growing, while the count goes on.
    for (std::size_t i = 0; i < Audio::kMaxRecorded + 10; ++i) Audio::playOneShot(*tick1, 1);
    EXPECT_EQ(Audio::recent().size(), Audio::kMaxRecorded);
    EXPECT_EQ(Audio::oneShotCount(), Audio::kMaxRecorded + 10);
    // The clip has no known length and no tick has passed, so no voice has run out by itself; the
    // cap alone keeps the number down.
    EXPECT_LE(Audio::voices().size(), Audio::kMaxVoices);
}

TEST_F(AudioTest, ASourcePlaysItsClipForItsLengthInRealTimeAndStopsWhenInactive) {
    auto* source = world.createObject("Radio")->addComponent<AudioSource>();
    source->clip = clip("song", 0.1f);
    source->ignorePause = true;
    source->play();
    EXPECT_TRUE(source->isPlaying());
    Time::setTimeScale(0.1f);  // the bullet camera's slow motion slows no sound
    // The clip lasts 0.1 s, or six ticks, so it is still playing after four and over after seven.
    // If the time scale counted, seven ticks would be only about 0.012 s of sound.
    tick(4);
    EXPECT_TRUE(source->isPlaying());
    tick(3);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->play();
    // Twenty ticks are more than three times the clip's length, and the loop is still a single
    // voice.
    tick(20);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Audio::playingCount("song"), 1);
    source->gameObject()->setActive(false);  // an inactive source stops
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Audio::playingCount("song"), 0);
}

TEST_F(AudioTest, ASourceSetToPlayOnAwakeStartsWhenItBecomesActiveAndEndsWithItsObject) {
    auto* go = world.createObject("Ambient");
    // Inactive before the source is added, so that it can't start before it has its clip. Nothing
    // here switches play-on-awake on; it is the source's default.
    go->setActive(false);
    auto* source = go->addComponent<AudioSource>();
    source->clip = clip("wind");
    EXPECT_FALSE(source->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(source->isPlaying());  // no length known: plays until stopped
    tick(100);
    EXPECT_TRUE(source->isPlaying());
    destroy(go);
    tick();
    EXPECT_EQ(Audio::playingCount("wind"), 0);
}

TEST_F(AudioTest, AOneShotAtAPointPlaysOnAfterItsObjectIsGone) {
    auto* go = world.createObject("Drone");
    go->transform().setPosition({4, 0, 0});
    auto* source = go->addComponent<AudioSource>();
    source->spatial = true;
    source->playOneShot(clip("boom", 1.0f));
    destroy(go);
    // The object was destroyed before the first tick, so the voice must carry the position itself.
    // Ten ticks are a sixth of the one-second clip; the sixty that follow take it past its end.
    tick(10);
    const Voice* v = voiceOf("boom");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->options.position, (Vec3{4, 0, 0}));
    tick(60);
    EXPECT_EQ(voiceOf("boom"), nullptr);
}

TEST_F(AudioTest, TheListenerHearsAWorldSoundQuieterWithDistanceAndOnItsOwnSide) {
    listener();
    struct Case {
        Vec3 at;
        bool louderLeft, louderRight;
    };
    AudioClip* c = clip("thud", 5);
    for (const Case& k : {Case{{-5, 0, 0}, true, false}, Case{{5, 0, 0}, false, true}, Case{{0, 0, 5}, false, false}}) {
        // Clears the voice of the round before, which voiceOf would otherwise find first under the
        // same name.
        Audio::reset();
        Audio::playClipAtPoint(c, k.at);
        tick();
        const Voice* v = voiceOf("thud");
        ASSERT_NE(v, nullptr);
        // The margin of 0.1 keeps small differences from counting as a side. The sound straight
        // ahead must stay within it both ways.
        EXPECT_EQ(v->gainLeft > v->gainRight + 0.1f, k.louderLeft) << k.at.x;
        EXPECT_EQ(v->gainRight > v->gainLeft + 0.1f, k.louderRight) << k.at.x;
    }
    // Farther is quieter, and past the far distance silent.
    float last = 2;
    for (float d : {1.0f, 3.0f, 10.0f, 40.0f, 100.0f, 200.0f}) {
        Audio::reset();
        Audio::playClipAtPoint(c, {0, 0, d});
        tick();
        // The sound is straight ahead, so one ear is enough to judge distance by.
        const float g = voiceOf("thud")->gainLeft;
        EXPECT_LE(g, last) << d;
        // Up to a distance of 3 the gain may stay level; beyond that each step must be strictly
        // quieter.
        if (d > 3) {
            EXPECT_LT(g, last) << d;
        }
        last = g;
    }
    // After the loop this is the gain at 200, which must be exactly zero and not merely small.
    EXPECT_EQ(last, 0.0f);
}

TEST_F(AudioTest, AWorldSoundToTheListenersLeftIsLouderInTheLeftChannel) {
    Camera* cam = listener();
    // Turned half round, the listener's left is +x.
    cam->transform().setRotation(Quat::euler(0, 180, 0));
    SoftMixer mixer;
    Audio::setOutput(&mixer);
    Audio::playClipAtPoint(tone("hum", 1), {6, 0, 0});
    tick();
    // Two floats for each frame, left before right, which is why the loop below goes in steps of
    // two.
    std::vector<float> out(2 * 4096);
    mixer.render(out.data(), 4096);
    double left = 0, right = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        left += out[i] * out[i];
        right += out[i + 1] * out[i + 1];
    }
    EXPECT_GT(left, 0.1);
    // These are sums of squares, so four times the sum means about twice the amplitude.
    EXPECT_GT(left, 4 * right);
}

TEST_F(AudioTest, ThePauseHoldsTheWorldsVoicesWhileTheInterfacePlaysOn) {
    listener();
    SoftMixer mixer;
    Audio::setOutput(&mixer);
    Audio::playClipAtPoint(tone("shot", 0.5f), {0, 0, 2});
    // Lets the shot begin before the pause, so that there is a started voice to hold.
    tick();
    Time::setTimeScale(0);
    // Played without a position, this counts as an interface sound and runs on at a time scale of
    // 0.
    Audio::playOneShot(*tone("click", 0.5f), 1);
    tick(60);  // a second of pause: the shot waits, the click plays out
    EXPECT_EQ(Audio::pausedCount(), 1);
    EXPECT_EQ(Audio::playingCount("click"), 0);
    ASSERT_NE(voiceOf("shot"), nullptr);
    // Copied as a number, to be compared after more ticks have passed.
    const double heldAt = voiceOf("shot")->played;
    std::vector<float> out(2 * 2048);
    mixer.render(out.data(), 2048);  // fades the held voice out
    // The second block replaces the first in the buffer, so only the sound after the fade is
    // measured, and it must be fully silent.
    mixer.render(out.data(), 2048);
    float loudest = 0;
    for (float f : out) loudest = std::max(loudest, std::fabs(f));
    EXPECT_EQ(loudest, 0.0f);
    tick(10);
    EXPECT_EQ(voiceOf("shot")->played, heldAt);
    Time::setTimeScale(1);
    tick();
    EXPECT_EQ(Audio::pausedCount(), 0);
    // The shot is half a second long and seventy ticks of pause have gone by. Had they counted, it
    // would have ended long ago.
    EXPECT_EQ(Audio::playingCount("shot"), 1);
    mixer.render(out.data(), 2048);
    mixer.render(out.data(), 2048);
    loudest = 0;
    for (float f : out) loudest = std::max(loudest, std::fabs(f));
    EXPECT_GT(loudest, 0.05f);
}

TEST_F(AudioTest, AtTheCapANewVoiceTakesThePlaceOfTheQuietestOneShotButNotOfALoop) {
    listener();
    auto* engineObj = world.createObject("Engine");
    // Farther off than each "far" below, so the loop would be the first to go if loops weren't
    // spared. That holds only while kMaxVoices is below 122, since the last "far" lies at 18 +
    // kMaxVoices.
    engineObj->transform().setPosition({0, 0, 140});  // nearly out of hearing
    auto* loop = engineObj->addComponent<AudioSource>();
    loop->spatial = true;
    loop->loop = true;
    loop->clip = clip("engine");
    loop->play();
    AudioClip* far = clip("far", 5);
    AudioClip* near = clip("near", 5);
    // One fewer than the cap, because the loop already takes a place. Each is one unit farther
    // away than the last, so exactly one of them is the quietest.
    for (std::size_t i = 0; i + 1 < Audio::kMaxVoices; ++i) Audio::playClipAtPoint(far, {0, 0, 20.0f + static_cast<float>(i)});
    ASSERT_EQ(Audio::voices().size(), Audio::kMaxVoices);
    Audio::playClipAtPoint(near, {0, 0, 1});
    EXPECT_EQ(Audio::voices().size(), Audio::kMaxVoices);
    EXPECT_NE(voiceOf("near"), nullptr);
    EXPECT_TRUE(loop->isPlaying());
    // The farthest "far" went.
    float farthest = 0;
    for (const Voice& v : Audio::voices())
        if (v.clipName == "far") farthest = std::max(farthest, v.options.position.z);
    // The farthest started at 20 + kMaxVoices - 2. With a cap of 32 that would be 50, and once it
    // has given way the farthest left is 49.
    EXPECT_LT(farthest, 20.0f + static_cast<float>(Audio::kMaxVoices) - 2);
    // One quieter than every one-shot is not started at all.
    EXPECT_EQ(Audio::play(*far, PlayOptions{0.001f, AudioBus::Effects, true, {0, 0, 100}}), 0u);
    // The count takes in both the "far" that gave up its place and the new sound that was refused
    // one.
    EXPECT_EQ(Audio::stolenCount(), 2u);
    EXPECT_TRUE(loop->isPlaying());
}

TEST_F(AudioTest, TheMasterAndBusVolumesScaleWhatTheOutputMixes) {
    struct Capture : AudioOutput {
        std::vector<VoiceMix> last;
        // Keeps a copy, because the list belongs to the caller. Only the latest one is held, so
        // the checks see the state after the last tick.
        void submit(const std::vector<VoiceMix>& v) override { last = v; }
    } out;
    Audio::setOutput(&out);
    Audio::setVolume(0.5f);
    Audio::setBusVolume(AudioBus::Music, 0.5f);
    Audio::setBusVolume(AudioBus::Effects, 0.8f);
    auto* bed = world.createObject("Bed")->addComponent<AudioSource>();
    bed->bus = AudioBus::Music;
    bed->loop = true;
    bed->clip = clip("bed");
    bed->play();
    Audio::playOneShot(*clip("click", 1), 1);
    tick();
    ASSERT_EQ(out.last.size(), 2u);
    // Master times bus: 0.5 × 0.5 = 0.25 for the music and 0.5 × 0.8 = 0.4 for the click. Neither
    // has a position, so no distance or pan comes in. The bed was started first and is first in
    // the list.
    EXPECT_FLOAT_EQ(out.last[0].gainLeft, 0.25f);
    EXPECT_FLOAT_EQ(out.last[1].gainRight, 0.4f);
    EXPECT_TRUE(out.last[0].loop);
}

TEST_F(AudioTest, WavFilesDecodeToMonoSamples) {
    // 16-bit stereo, 4 frames: the channels are averaged.
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                   1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a', 16, 0, 0, 0};
    // Left and right in turn: 16384 and 0 average to a quarter of full scale, and the pair of
    // -16384 gives -0.5. Each value is stored low byte first.
    for (std::int16_t v : {16384, 0, -16384, -16384, 32767, 32767, 0, 0})
        for (int k = 0; k < 2; ++k) b.push_back(static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> (8 * k)) & 0xff));
    std::vector<float> mono;
    int rate = 0;
    std::string why;
    ASSERT_TRUE(AudioClip::decodeWav(b, mono, rate, why)) << why;
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(mono.size(), 4u);
    EXPECT_NEAR(mono[0], 0.25f, 1e-4);
    EXPECT_NEAR(mono[1], -0.5f, 1e-4);
    // The largest 16-bit value may come out just short of 1, hence the wider tolerance.
    EXPECT_NEAR(mono[2], 1.0f, 1e-3);
    // Nothing else in the buffer that decoded above is changed, so the refusal comes from this
    // byte alone.
    b[20] = 2;  // ADPCM: not read
    EXPECT_FALSE(AudioClip::decodeWav(b, mono, rate, why));
}

}  // namespace
