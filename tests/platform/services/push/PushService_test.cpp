// Reading push message files: the fields a message may carry, in their order, and what makes a file unusable.

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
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

TEST(PushMessages, FieldsAreReadInTheOrderOfTheFile) {
    PushMessage m;
    std::string error;
    ASSERT_TRUE(PushService::parseMessage(R"({"from": "s", "opened": true, "data": {"z": "1", "a": "2", "m": "3"}})",
                                          m, error))
        << error;
    EXPECT_EQ(m.from, "s");
    EXPECT_TRUE(m.notificationOpened);
    ASSERT_EQ(m.data.size(), 3u);
    // The keys z, a, m are not in sorted order, so a container that sorts them would put "a" first
    // and fail here.
    EXPECT_EQ(m.data[0].first, "z");
    EXPECT_EQ(m.data[1].second, "2");
    EXPECT_EQ(m.data[2].first, "m");
    // Reuses the filled message on purpose: parsing must reset each field and not just overwrite
    // those present. An empty object is valid, as every field is optional.
    ASSERT_TRUE(PushService::parseMessage("{}", m, error));
    EXPECT_EQ(m.from, "");
    EXPECT_FALSE(m.notificationOpened);
    EXPECT_TRUE(m.data.empty());
}

TEST(PushMessages, MalformedMessagesSayWhy) {
    // The reasons are compared in full, so changing their wording breaks this test. Byte positions
    // count from 1, as the empty text shows.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON (at byte 1)"},
        {"[1]", "not a JSON object"},
        {R"({"from": 1})", "\"from\" is not a text"},
        {R"({"opened": "yes"})", "\"opened\" is not true or false"},
        {R"({"data": []})", "\"data\" is not an object"},
        {R"({"data": {"k": 1}})", "data value \"k\" is not a text"},
    };
    for (const auto& [text, why] : cases) {
        // Made anew for each case, so an error left by the case before cannot satisfy the
        // comparison.
        PushMessage m;
        std::string error;
        EXPECT_FALSE(PushService::parseMessage(text, m, error)) << text;
        EXPECT_EQ(error, why) << text;
    }
}

TEST(PushMessages, OnlyRegularFilesOfBoundedSizeAreRead) {
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("twinform-push-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(dir / "ok.json") << R"({"from": "a"})";
    // One byte over the limit. Spaces alone are not valid JSON either, so the error expected below
    // shows that the size is what gets reported.
    std::ofstream(dir / "big.json") << std::string(PushService::kMaxMessageBytes + 1, ' ');
    // Points at the file that is accepted under its own name, so only being a link can cause the
    // refusal.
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
    // Clears what an earlier process with the same id may have left. Neither the folder nor its
    // parent exists now, so finding the inbox later proves that the check created both.
    fs::remove_all(dir);
    PushService::setInboxFolder(dir / "inbox");
    auto ok = PushService::checkAndFixDependenciesAsync().get();
    EXPECT_EQ(ok.status, services::PushDependencyStatus::Available);
    EXPECT_TRUE(fs::is_directory(dir / "inbox"));
    // A regular file stands where a parent folder is needed, so creating the inbox fails whatever
    // rights the user running the test has.
    std::ofstream(dir / "file") << "x";
    PushService::setInboxFolder(dir / "file" / "inbox");
    auto bad = PushService::checkAndFixDependenciesAsync().get();
    EXPECT_EQ(bad.status, services::PushDependencyStatus::UnavailableOther);
    EXPECT_THAT(bad.detail, ::testing::HasSubstr("unavailable"));
    // The inbox folder is static state that outlives this test, so it is cleared before the
    // directory goes.
    PushService::setInboxFolder({});
    fs::remove_all(dir);
}

}  // namespace

namespace {
// Without a watcher thread (the browser build) the frame loop polls: nothing arrives between polls, the token
// comes with the first poll, messages with the next round, and on the calling thread.
TEST(PushPolled, MessagesArriveOnlyWhenPolledAndOnTheCallersThread) {
    const fs::path dir = fs::temp_directory_path() / ("twinform-push-polled-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    PushService::setInboxFolder(dir);
    PushService::setPolled(true);
    ASSERT_TRUE(PushService::polled());
    auto check = PushService::checkAndFixDependenciesAsync();
    // Asks without waiting: in polled mode the answer must be there when the call returns. A
    // deferred future would fail here too.
    ASSERT_EQ(check.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(check.get().status, services::PushDependencyStatus::Available);

    const auto caller = std::this_thread::get_id();
    std::vector<std::string> tokens, senders;
    // Both handlers only ever OR into this flag, so a single call on another thread stays
    // recorded. The flag and the lists have no lock, which is sound only while the handlers run on
    // this thread.
    bool otherThread = false;
    const int t = PushService::addTokenReceived([&](const std::string&, const std::string& token) {
        tokens.push_back(token);
        otherThread |= std::this_thread::get_id() != caller;
    });
    const int m = PushService::addMessageReceived([&](const std::string& from, const PushMessage&) {
        senders.push_back(from);
        otherThread |= std::this_thread::get_id() != caller;
    });
    // Twice the 60 ms that is later enough for a new round, so a background watcher would have had
    // time to deliver.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_TRUE(tokens.empty());  // no thread delivered anything by itself
    PushService::poll();          // the token, and the inbox watched from now on
    EXPECT_EQ(tokens.size(), 1u);

    std::ofstream(dir / "1.json") << R"({"from": "first"})";
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_TRUE(senders.empty());  // nothing arrives between polls
    EXPECT_TRUE(fs::exists(dir / "1.json"));
    // More than the interval has passed since the first poll, so this one looks into the inbox,
    // delivers the message and deletes its file, which keeps it from arriving twice.
    PushService::poll();
    EXPECT_EQ(senders, std::vector<std::string>{"first"});
    EXPECT_FALSE(fs::exists(dir / "1.json"));

    // Written right after a poll, so the next poll comes too early to look. The file must stay in
    // place and be picked up after the 60 ms sleep, not be lost.
    std::ofstream(dir / "2.json") << R"({"from": "second"})";
    PushService::poll();  // within the watcher's interval: the inbox waits
    EXPECT_EQ(senders.size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    PushService::poll();
    EXPECT_EQ(senders, (std::vector<std::string>{"first", "second"}));
    // Still one: later polls do not announce the token again.
    EXPECT_EQ(tokens.size(), 1u);
    EXPECT_FALSE(otherThread);

    // The handlers hold references to this function's locals, so they have to be removed before it
    // returns. Polling mode and inbox folder are static too and are put back for the tests that
    // follow.
    PushService::removeMessageReceived(m);
    PushService::removeTokenReceived(t);
    PushService::setPolled(false);
    PushService::setInboxFolder({});
    fs::remove_all(dir);
}
}  // namespace
