// One-shot sounds (recorded), audio sources and the output interface.
#include <gtest/gtest.h>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Writes down each call as text, so a test can compare the whole sequence. The volume is a whole
// percentage: 0.5 becomes 50.
class FakeOutput : public AudioOutput {
public:
    std::vector<std::string> calls;
    void playOneShot(const AudioClip& clip, float volume) override {
        calls.push_back("oneshot " + clip.name() + " " + std::to_string(static_cast<int>(volume * 100)));
    }
    void play(const AudioSource& s) override { calls.push_back("play " + s.clip->name()); }
    void stop(const AudioSource& s) override { calls.push_back("stop " + s.clip->name()); }
};

class AudioTest : public uitest::UiWorld {
protected:
    void TearDown() override {
        // A fake output is local to the test body and gone by now, so the pointer is cleared
        // before the world's teardown can reach a source that is still playing.
        Audio::setOutput(nullptr);
        UiWorld::TearDown();
    }
    // A length of 0 stands for unknown: such a clip plays until it is stopped.
    AudioClip* clip(const std::string& name, float length = 0) {
        auto* c = Assets::create<AudioClip>(name);
        c->length = length;
        return c;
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
    // The call's volume is multiplied by the source's: 0.5 times 0.5 is recorded as 0.25, while
    // click without its own volume keeps 0.5.
    source->playOneShot(boom, 0.5f);
    Audio::playClipAtPoint(click, {1, 2, 3});
    ASSERT_EQ(Audio::oneShotCount(), 3u);
    EXPECT_EQ(Audio::lastOneShot(), "click");
    const auto& r = Audio::recent();
    EXPECT_EQ(r[0].clip, "click");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_EQ(r[1].clip, "boom");
    EXPECT_FLOAT_EQ(r[1].volume, 0.25f);
    EXPECT_TRUE(r[2].positional);
    EXPECT_EQ(r[2].position, (Vec3{1, 2, 3}));

    ScopedLogCapture log;
    // A null clip is logged and leaves the count at 3.
    source->playOneShot(nullptr);
    EXPECT_EQ(Audio::oneShotCount(), 3u);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"AudioSource on 'Menu': playOneShot was called without a clip"});
    Audio::clearRecord();
    EXPECT_EQ(Audio::oneShotCount(), 0u);
}

TEST_F(AudioTest, TheRecordKeepsTheNewestAndCountsThemAll) {
    AudioClip* tick1 = clip("tick");
    // Ten more than the record holds: ten entries drop out, while the count still includes them.
    for (std::size_t i = 0; i < Audio::kMaxRecorded + 10; ++i) Audio::playOneShot(*tick1, 1);
    EXPECT_EQ(Audio::recent().size(), Audio::kMaxRecorded);
    EXPECT_EQ(Audio::oneShotCount(), Audio::kMaxRecorded + 10);
}

TEST_F(AudioTest, ASourcePlaysItsClipForItsLengthInRealTime) {
    FakeOutput out;
    Audio::setOutput(&out);
    auto* source = world.createObject("Radio")->addComponent<AudioSource>();
    source->clip = clip("song", 0.1f);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    Time::setTimeScale(0);  // sound does not follow game time
    // Four ticks are 0.08 s of real time and two more make 0.12 s, past the clip's 0.1 s, although
    // the time scale is 0.
    tick(4);
    EXPECT_TRUE(source->isPlaying());
    tick(2);
    EXPECT_FALSE(source->isPlaying());
    source->loop = true;
    source->play();
    tick(20);
    EXPECT_TRUE(source->isPlaying());
    source->gameObject()->setActive(false);  // an inactive source stops
    EXPECT_FALSE(source->isPlaying());
    source->playOneShot(clip("beep"), 0.5f);
    // The first stop comes from the clip reaching its end, the second from the deactivation. The
    // one-shot still goes out from the inactive source.
    EXPECT_EQ(out.calls, (std::vector<std::string>{"play song", "stop song", "play song", "stop song", "oneshot beep 50"}));
}

TEST_F(AudioTest, ASourceSetToPlayOnAwakeStartsWhenItBecomesActive) {
    auto* go = world.createObject("Ambient");
    go->setActive(false);
    auto* source = go->addComponent<AudioSource>();
    // The clip is given while the object is inactive, so it is there when activation starts the
    // source. Play on awake is not set here, so it is the default.
    source->clip = clip("wind");
    EXPECT_FALSE(source->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(source->isPlaying());  // no length known: plays until stopped
    tick(100);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
