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
