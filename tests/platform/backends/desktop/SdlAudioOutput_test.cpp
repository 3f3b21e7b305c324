// Sound on SDL's audio device (the dummy and disk drivers need no sound card), the silent fallback, and the
// sounds the build synthesises.
#include "platform/backends/desktop/SdlAudioOutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/content/AssetRegistry.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SdlAudioOutput;

namespace {
const fs::path kContent = TWINFORM_SOURCE_CONTENT_DIR;

// A file that cannot be opened gives an empty vector and no error, so callers check for emptiness
// where it matters.
std::vector<std::uint8_t> bytesOf(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

struct Decoded {
    std::vector<float> s;
    int rate = 0;
};
// A failed decode is recorded with its reason but does not stop the caller, which gets whatever
// was filled in. A caller that needs samples has to check for them itself.
Decoded decode(const fs::path& wav) {
    Decoded d;
    std::string why;
    EXPECT_TRUE(AudioClip::decodeWav(bytesOf(wav), d.s, d.rate, why)) << wav << ": " << why;
    return d;
}

// SDL reads this variable when audio is opened, so the scope must begin before open(). The end of
// the scope sets the dummy driver rather than the earlier value, which leaves later tests on a
// driver that needs no sound card.
struct DriverScope {
    explicit DriverScope(const char* driver) { ::setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// Level relative to a full scale of 1.0: 1.0 gives 0 dB and 0.5 about -6 dB. The floor of 1e-9
// turns silence into -180 dB instead of minus infinity.
double dbfs(double v) { return 20 * std::log10(std::max(v, 1e-9)); }
}  // namespace

TEST(SdlAudioOutput, WithoutAnAudioDeviceTheGameRunsSilentWithOneLogLine) {
    DriverScope d("no-such-audio-driver");
    engine::ScopedLogCapture log;
    SdlAudioOutput out;
    EXPECT_FALSE(out.open());
    EXPECT_FALSE(out.isOpen());
    engine::VoiceMix voice;
    voice.id = 1;
    // Submitting to an output that failed to open must be harmless: no voice becomes live, and the
    // log count below shows that it adds no second line.
    out.submit({voice});
    EXPECT_EQ(out.liveVoices(), 0);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0].rfind("No audio device (", 0), 0u) << log.texts()[0];
    EXPECT_NE(log.texts()[0].find("the game runs without sound."), std::string::npos);
}

TEST(SdlAudioOutput, WhatThePlayerHearsReachesTheDevice) {
    fs::path file = fs::temp_directory_path() / ("tf-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // Declared first, so it is destroyed last and the output is gone before the driver setting
        // changes. The end of this block also ends the output before the file is read.
        DriverScope d("disk");
        engine::World world;
        SdlAudioOutput out;
        ASSERT_TRUE(out.open());
        engine::Audio::reset();
        engine::Audio::setOutput(&out);
        engine::AssetRegistry assets(kContent);
        std::string error;
        // The cast gives null both for a failed load and for an asset of another type, so one
        // check covers both.
        auto* boom = dynamic_cast<AudioClip*>(assets.get("audio", "sfx/explosion.wav", error));
        ASSERT_NE(boom, nullptr) << error;
        // The clip has to outlast the 400 ms wait below, or the recording could be cut short by
        // the clip's own end.
        EXPECT_GT(boom->length, 1.0f);
        engine::Audio::playOneShot(*boom, 1.0f);
        // An update with zero elapsed time is enough to hand the new voice to the output.
        engine::Audio::update(0);
        EXPECT_EQ(out.liveVoices(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Audio was given a pointer to the local output, so it is detached before that object goes
        // out of scope.
        engine::Audio::reset();
        engine::Audio::setOutput(nullptr);
    }
    const std::vector<std::uint8_t> raw = bytesOf(file);
    int loud = 0;
    // Reads the recording as 32-bit floats, and the loop condition drops an incomplete value at
    // the end. Copying the bytes avoids a misaligned read.
    for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
        float v = 0;
        std::memcpy(&v, raw.data() + i, 4);
        loud += std::fabs(v) > 0.05f;
    }
    EXPECT_GT(loud, 1000) << raw.size() << " bytes written";
    fs::remove(file);
}

// Every sound the generator lists is there, decodes, stays at least 1 dB under full scale (the interface's
// clicks and the ambient beds far lower), is audible, starts and ends without a click, and loops seamlessly
// where it loops.
TEST(SoundEffects, EverySynthesisedSoundPeaksBelowMinusOneDbfsAndTheClicksAreQuiet) {
    std::stringstream list;
    {
        FILE* p = ::popen((std::string(TWINFORM_BIN_DIR) + "/twinform-sfx --list").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) list << buf;
        // popen itself succeeds even when the shell cannot find the program; the exit status is
        // what reveals that.
        ASSERT_EQ(::pclose(p), 0);
    }
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);) listed.insert(line);
    EXPECT_GE(listed.size(), 30u);
    std::set<std::string> present;
    for (const auto& e : fs::directory_iterator(kContent / "sfx"))
        if (e.path().extension() == ".wav") present.insert(e.path().filename().string());
    // Equality fails in both directions: for a listed sound with no file, and for a file the
    // generator no longer lists.
    EXPECT_EQ(listed, present);

    const std::set<std::string> quiet = {"button.wav", "toggle.wav", "back.wav", "level.wav", "slide.wav", "empty.wav"};
    const std::set<std::string> loops = {"jet.wav", "menu_theme.wav", "amb_farm.wav", "amb_town.wav", "amb_school.wav",
                                         "amb_hospital.wav", "amb_restaurant.wav", "amb_city.wav"};
    for (const std::string& name : listed) {
        Decoded d = decode(kContent / "sfx" / name);
        ASSERT_FALSE(d.s.empty()) << name;
        EXPECT_EQ(d.rate, 44100) << name;
        // The peak sets the upper limits and the root mean square the audibility limit. As
        // amplitudes, -1 dB is about 0.89, -12 dB about 0.25 and -40 dB 0.01.
        double peak = 0, energy = 0;
        for (float v : d.s) {
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
            energy += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(energy / static_cast<double>(d.s.size()));
        EXPECT_LE(dbfs(peak), -1.0) << name;
        if (quiet.count(name) || name.rfind("amb_", 0) == 0) {
            EXPECT_LE(dbfs(peak), -12.0) << name;
        }
        EXPECT_GT(dbfs(rms), -40.0) << name << " is too faint to hear";
        // Counts one sample per frame, so 88200 samples at 44100 make 2.0 seconds.
        const double seconds = static_cast<double>(d.s.size()) / d.rate;
        if (loops.count(name)) {
            // The end runs on into the start.
            EXPECT_LT(std::fabs(d.s.back() - d.s.front()), 0.1f) << name;
            EXPECT_GE(seconds, 2.0) << name;
        } else {
            // A one-shot has to begin and end near zero, since a jump from or to silence is heard
            // as a click. Loops are held only to a small step between their last and first
            // samples.
            EXPECT_LT(std::fabs(d.s.front()), 0.02f) << name;
            EXPECT_LT(std::fabs(d.s.back()), 0.02f) << name;
            EXPECT_LE(seconds, 3.0) << name << ": effects and stingers stay short";
        }
    }
}

TEST(SoundEffects, TheGeneratorWritesTheSameBytesEveryRun) {
    fs::path dir = fs::temp_directory_path() / ("tf-sfx-" + std::to_string(::getpid()));
    std::string cmd = std::string(TWINFORM_BIN_DIR) + "/twinform-sfx " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* f : {"sniper.wav", "jet.wav", "explosion.wav", "menu_theme.wav", "amb_city.wav"}) {
        // Comparing with the content folder also shows that the stored sounds match what the
        // generator makes now.
        const auto a = bytesOf(dir / f), b = bytesOf(kContent / "sfx" / f);
        // Two unreadable files would compare equal as empty vectors, so emptiness is ruled out
        // first.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b) << f;
    }
    fs::remove_all(dir);
    // Run without arguments, the generator must report failure through its exit status.
    EXPECT_NE(std::system((std::string(TWINFORM_BIN_DIR) + "/twinform-sfx > /dev/null 2>&1").c_str()), 0);
}
