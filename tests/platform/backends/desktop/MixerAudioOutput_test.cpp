// Sound through SDL2_mixer on SDL's dummy and disk drivers (no sound card needed), the silent fallback, and the
// effects the build synthesises.
#include "platform/backends/desktop/MixerAudioOutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::MixerAudioOutput;

namespace {
const fs::path kContent = TWINFORM_SOURCE_CONTENT_DIR;

// The path stays relative to the content folder each output is built with, and the name is its
// stem: "sfx/shot.wav" gives "shot". No sound data is read here.
AudioClip* clip(const std::string& file) {
    auto* c = engine::Assets::create<AudioClip>(fs::path(file).stem().string());
    c->path = file;
    return c;
}

// Takes the file as 16-bit samples after a 44-byte header, the usual size for plain PCM. A shorter
// or missing file gives an empty list, and an odd last byte is dropped.
std::vector<std::int16_t> samplesOf(const fs::path& wav) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> out;
    if (bytes.size() < 44) return out;
    // The low byte comes first: 0x34 0x12 becomes 0x1234. Without the unsigned casts a low byte of
    // 0x80 or more could sign-extend and overwrite the high byte.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

// SDL reads the variable when audio opens, so this must be declared before the output's open().
// Leaving the scope selects "dummy" whatever was set before, which keeps later tests off a real
// device.
struct DriverScope {
    explicit DriverScope(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};
}  // namespace

TEST(MixerAudioOutput, PlaysOneShotsAndASourcesLoopOnTheDummyDriver) {
    DriverScope d("dummy");
    engine::World world;
    MixerAudioOutput out(kContent);
    ASSERT_TRUE(out.open());
    engine::Audio::setOutput(&out);
    AudioClip* shot = clip("sfx/shot.wav");
    engine::Audio::playOneShot(*shot, 1.0f);
    EXPECT_EQ(out.playingChannels(), 1);
    // The first shot is still sounding, so the same clip needs a second channel instead of
    // restarting the first.
    engine::Audio::playOneShot(*shot, 0.5f);
    EXPECT_EQ(out.playingChannels(), 2);

    auto* go = world.createObject("Jet");
    auto* source = go->addComponent<engine::AudioSource>();
    // The explicit play() below is then the one thing that starts the sound.
    source->playOnAwake = false;
    source->loop = true;
    source->clip = clip("sfx/jet.wav");
    source->play();
    EXPECT_TRUE(out.sourcePlaying(*source));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(out.sourcePlaying(*source));
    source->stop();
    EXPECT_FALSE(out.sourcePlaying(*source));
    // A source that goes inactive stops its sound.
    source->play();
    go->setActive(false);
    EXPECT_FALSE(out.sourcePlaying(*source));
    // The output is a local declared after the world, so it is destroyed first. The global pointer
    // has to be cleared before that.
    engine::Audio::setOutput(nullptr);
}

TEST(MixerAudioOutput, ASoundFileThatDoesNotLoadIsReportedOnceAndPlaysNothing) {
    DriverScope d("dummy");
    engine::ScopedLogCapture log;
    MixerAudioOutput out(kContent);
    ASSERT_TRUE(out.open());
    AudioClip* missing = clip("sfx/no-such-sound.wav");
    out.playOneShot(*missing, 1);
    out.playOneShot(*missing, 1);
    EXPECT_EQ(out.playingChannels(), 0);
    int lines = 0;
    // rfind with position 0 matches only at the start of the line, so the reason that follows may
    // vary. Each match adds 1, and two failed plays must still total 1.
    for (const auto& l : log.texts()) lines += l.rfind("Sound \"sfx/no-such-sound.wav\" cannot be played", 0) == 0;
    EXPECT_EQ(lines, 1);
}

TEST(MixerAudioOutput, WithoutAnAudioDeviceTheGameRunsSilentWithOneLogLine) {
    // SDL has no driver of this name, so opening fails on any machine.
    DriverScope d("no-such-audio-driver");
    engine::ScopedLogCapture log;
    MixerAudioOutput out(kContent);
    EXPECT_FALSE(out.open());
    EXPECT_FALSE(out.isOpen());
    // Playing on a closed output must do nothing and log nothing: the single line counted below
    // covers both open() and this call.
    out.playOneShot(*clip("sfx/shot.wav"), 1);
    EXPECT_EQ(out.playingChannels(), 0);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0].rfind("No audio device (", 0), 0u) << log.texts()[0];
    EXPECT_NE(log.texts()[0].find("the game runs without sound."), std::string::npos);
}

TEST(MixerAudioOutput, WhatItPlaysReachesTheDevice) {
    // The process id keeps test runs going on at the same time from writing to one file.
    fs::path file = fs::temp_directory_path() / ("tf-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The inner scope destroys the output before the file is read back.
        DriverScope d("disk");
        MixerAudioOutput out(kContent);
        ASSERT_TRUE(out.open());
        out.playOneShot(*clip("sfx/explosion.wav"), 1.0f);
        // Mixing goes on in the background in real time, so the sound needs time to reach the
        // file.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int loud = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // Silence is written as zeros and adds nothing. The threshold is about 6% of full scale:
        // 2001 counts, 2000 does not.
        loud += std::abs(v) > 2000;
    }
    EXPECT_GT(loud, 1000) << bytes.size() << " bytes written";
    fs::remove(file);
}

TEST(SoundEffects, TheBuildSynthesisesEveryEffectAudibleAndBelowHalfScale) {
    struct Effect {
        const char* file;
        float minSeconds, maxSeconds;
    };
    for (const Effect& e : {Effect{"shot.wav", 0.1f, 0.4f}, Effect{"hit.wav", 0.05f, 0.3f}, Effect{"explosion.wav", 0.8f, 2.0f},
                            Effect{"button.wav", 0.03f, 0.15f}, Effect{"jet.wav", 1.9f, 2.1f},
                            Effect{"reload.wav", 0.2f, 0.5f}, Effect{"empty.wav", 0.03f, 0.15f}}) {
        fs::path f = kContent / "sfx" / e.file;
        std::ifstream in(f, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        float seconds = 0;
        ASSERT_TRUE(AudioClip::wavLength(bytes, seconds)) << f;
        EXPECT_GE(seconds, e.minSeconds) << e.file;
        EXPECT_LE(seconds, e.maxSeconds) << e.file;
        auto s = samplesOf(f);
        double peak = 0, energy = 0;
        for (auto v : s) {
            peak = std::max(peak, std::fabs(v / 32767.0));
            energy += (v / 32767.0) * (v / 32767.0);
        }
        // The margin allows for rounding: half of 32767 is 16383.5, and a sample of 16384 comes
        // out at 0.500015.
        EXPECT_LE(peak, 0.5 + 1e-3) << e.file;
        // This is the root mean square over the whole file, so one spike cannot pass for a sound:
        // a lone 0.5 peak in 4410 samples gives about 0.0075.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.02) << e.file;
        // No click at either end.
        EXPECT_LT(std::abs(s.back()) / 32767.0, 0.05) << e.file;
        // The loop may start at any level, since what matters for it is the step from its last
        // sample to its first, checked after this loop.
        if (std::string(e.file) != "jet.wav") {
            EXPECT_LT(std::abs(s.front()) / 32767.0, 0.05) << e.file;
        }
    }
    // The jet's engine loops: its end runs on into its start.
    auto jet = samplesOf(kContent / "sfx/jet.wav");
    // The subtraction is done in int, so two samples of opposite sign cannot overflow 16 bits.
    EXPECT_LT(std::abs(jet.back() - jet.front()) / 32767.0, 0.06);
}

TEST(SoundEffects, TheGeneratorWritesTheSameBytesEveryRun) {
    fs::path dir = fs::temp_directory_path() / ("tf-sfx-" + std::to_string(::getpid()));
    std::string cmd = std::string(TWINFORM_BIN_DIR) + "/twinform-sfx " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* f : {"shot.wav", "jet.wav", "explosion.wav"}) {
        std::ifstream a(dir / f, std::ios::binary), b(kContent / "sfx" / f, std::ios::binary);
        std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
        // Two files that could not be opened would both read as empty and compare equal.
        EXPECT_FALSE(x.empty());
        EXPECT_EQ(x, y) << f;
    }
    fs::remove_all(dir);
    // Run without a target folder the generator must report failure. Its output is discarded to
    // keep the test log readable.
    EXPECT_NE(std::system((std::string(TWINFORM_BIN_DIR) + "/twinform-sfx > /dev/null 2>&1").c_str()), 0);
}
