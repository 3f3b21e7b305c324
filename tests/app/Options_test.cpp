// The twinform command line as parsed, for values the program run cannot show quickly.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {
std::optional<app::Options> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "twinform");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}
}  // namespace

// 0 runs no frame; the top is far from where a count could wrap (2^64-1 read as -1 meant "until the game quits").
TEST(Options, FramesTakesZeroToOneBillion) {
    struct Case {
        const char* value;
        std::optional<long long> frames;
    };
    for (const Case c : {Case{"0", 0}, Case{"1", 1}, Case{"1000000000", 1'000'000'000}, Case{"1000000001", {}},
                         Case{"9223372036854775808", {}}, Case{"18446744073709551615", {}},
                         Case{"18446744073709551616", {}}, Case{"-1", {}}, Case{"3x", {}}, Case{"", {}}}) {
        std::string error;
        auto o = parse({"--headless", "--frames", c.value}, error);
        if (c.frames) {
            ASSERT_TRUE(o) << c.value << ": " << error;
            EXPECT_EQ(o->frames, *c.frames) << c.value;
        } else {
            EXPECT_FALSE(o) << c.value << " read as " << o->frames;
            EXPECT_EQ(error, "--frames needs a whole number from 0 to 1000000000, not \"" + std::string(c.value) + "\"");
        }
    }
}

// Every option with a value takes it after "=" as well as in the next word; an option without a value refuses one.
TEST(Options, ValuesAfterAnEqualsSign) {
    std::string error;
    auto o = parse({"--headless", "--frames=5", "--seed=7", "--data-dir=/tmp/a=b", "--scene=GamePlay",
                    "--platform=android", "--window=640x480", "--fps-cap=30"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 5);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "/tmp/a=b");  // only the first "=" splits
    EXPECT_EQ(o->startScene, "GamePlay");
    EXPECT_EQ(o->platform, engine::RuntimePlatform::Android);
    EXPECT_EQ(o->desktop.width, 640);
    EXPECT_EQ(o->desktop.fpsCap, 30);

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {Case{{"--headless=yes"}, "--headless takes no value"},
                          Case{{"--version=2"}, "--version takes no value"},
                          Case{{"--fullscreen=1"}, "--fullscreen takes no value"},
                          Case{{"--frames="}, "--frames needs a whole number from 0 to 1000000000, not \"\""},
                          Case{{"--frames=x"}, "--frames needs a whole number from 0 to 1000000000, not \"x\""},
                          Case{{"--bogus=1"}, "unknown option \"--bogus\""}}) {
        std::string e;
        EXPECT_FALSE(parse(c.args, e)) << c.args[0];
        EXPECT_EQ(e, c.message) << c.args[0];
    }
}
