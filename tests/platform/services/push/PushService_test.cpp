// Reading push message files: the fields a message may carry, in their order, and what makes a file unusable.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/push/PushService.h"

namespace {

using services::PushMessage;
using services::PushService;
namespace fs = std::filesystem;

// The keys z, a, m are out of alphabetical order on purpose: a parser that kept them in a sorted
// map would give a, m, z and fail.
TEST(PushMessages, FieldsAreReadInTheOrderOfTheFile) {
    PushMessage m;
    std::string error;
    ASSERT_TRUE(PushService::parseMessage(R"({"from": "s", "opened": true, "data": {"z": "1", "a": "2", "m": "3"}})",
                                          m, error))
        << error;
    EXPECT_EQ(m.from, "s");
    EXPECT_TRUE(m.notificationOpened);
    ASSERT_EQ(m.data.size(), 3u);
    EXPECT_EQ(m.data[0].first, "z");
    EXPECT_EQ(m.data[1].second, "2");
    EXPECT_EQ(m.data[2].first, "m");
    // The same message object is used again, so parsing an empty object has to clear the fields
    // left by the first parse.
    ASSERT_TRUE(PushService::parseMessage("{}", m, error));
    EXPECT_EQ(m.from, "");
    EXPECT_FALSE(m.notificationOpened);
    EXPECT_TRUE(m.data.empty());
}

TEST(PushMessages, MalformedMessagesSayWhy) {
    // The byte position counts from 1, so an empty text fails at byte 1. A wrong type is reported
    // with the name of the field or data key.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON (at byte 1)"},
        {"[1]", "not a JSON object"},
        {R"({"from": 1})", "\"from\" is not a text"},
        {R"({"opened": "yes"})", "\"opened\" is not true or false"},
        {R"({"data": []})", "\"data\" is not an object"},
        {R"({"data": {"k": 1}})", "data value \"k\" is not a text"},
    };
    for (const auto& [text, why] : cases) {
        PushMessage m;
        std::string error;
        EXPECT_FALSE(PushService::parseMessage(text, m, error)) << text;
        EXPECT_EQ(error, why) << text;
    }
}

TEST(PushMessages, OnlyRegularFilesOfBoundedSizeAreRead) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("twinform-push-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "ok.json") << R"({"from": "a"})";
    // One byte over the limit, the smallest size that must be refused.
    std::ofstream(dir / "big.json") << std::string(PushService::kMaxMessageBytes + 1, ' ');
    // The link points to the file that reads well, so its refusal below is due to the link itself.
    fs::create_symlink(dir / "ok.json", dir / "link.json");
    PushMessage m;
    std::string error;
    EXPECT_TRUE(PushService::readMessageFile(dir / "ok.json", m, error)) << error;
    EXPECT_FALSE(PushService::readMessageFile(dir / "big.json", m, error));
    EXPECT_EQ(error, "larger than 65536 bytes");
    EXPECT_FALSE(PushService::readMessageFile(dir / "link.json", m, error));
    EXPECT_EQ(error, "not a regular file");
    EXPECT_FALSE(PushService::readMessageFile(dir / "missing.json", m, error));
    fs::remove_all(dir);
}

TEST(PushDependencies, TheCheckMakesTheInboxAndReportsAFolderThatCannotBe) {
    const fs::path dir = fs::temp_directory_path() / ("twinform-pushdep-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, so that the check has to
    // create the inbox and its parent.
    fs::remove_all(dir);
    PushService::setInboxFolder(dir / "inbox");
    auto ok = PushService::checkAndFixDependenciesAsync().get();
    EXPECT_EQ(ok.status, services::PushDependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(dir / "inbox"));
    std::ofstream(dir / "file") << "x";
    // A folder cannot be made below a regular file, whatever rights the test runs with, so this
    // failure is dependable.
    PushService::setInboxFolder(dir / "file" / "inbox");
    auto bad = PushService::checkAndFixDependenciesAsync().get();
    EXPECT_EQ(bad.status, services::PushDependencyStatus::UnavailableOther);
    EXPECT_THAT(bad.detail, ::testing::HasSubstr("unavailable"));
    // The inbox folder is set through a static call and would outlast this test, so it is reset
    // before the directory goes.
    PushService::setInboxFolder({});
    fs::remove_all(dir);
}

}  // namespace
