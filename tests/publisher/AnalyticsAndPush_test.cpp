// Analytics event names and their diagnostic lines; push messages delivered through the inbox folder, handled
// on the service's thread, reported as events, their links opened on the main thread.

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PublisherRuntime.h"
#include "support/FileText.h"
#include "platform/services/push/PushService.h"
#include "publisher/CustomAnalytics.h"
#include "publisher/PushInitial.h"

namespace {

using namespace publishertest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;
using services::AnalyticsLog;
using services::PushService;
using Strings = std::vector<std::string>;
using testsupport::readFile;

// CustomAnalytics is checked for the event names and log lines it builds, and PushInitial for what
// it makes of message files. A push test drops a JSON file into the inbox; the service takes it on
// its own thread and raises its handled or rejected count, which the test waits for. Links are
// opened on the main thread, so a tick has to follow before they are read. The counts are not
// assumed to begin at zero: tests read them before dropping a file and wait for that value plus
// the number of files.
class Analytics : public RuntimeTest {};

TEST_F(Analytics, EventNamesAndDiagnosticLinesFollowTheirPatterns) {
    struct Case {
        std::function<void()> call;
        std::string event;
        Strings lines;
    };
    // The completed and failed events join their parts with underscores and turn spaces into them:
    // "Level 3" and "3" give level_completed_Level_3_3. The two-argument start and the
    // notification event keep their spaces. A mode, passed first in the three-argument calls,
    // stays out of the event name. The texts are compared exactly, so a changed pattern shows up
    // here.
    const std::vector<Case> cases = {
        {[] { CustomAnalytics::logLevelCompleted("Level 3", "3"); }, "level_completed_Level_3_3",
         {N("Analytics: level_completed_Level_3_3")}},
        {[] { CustomAnalytics::logLevelCompleted("Story", "Level 3", "3"); }, "level_completed_Level_3_3",
         {N("Analytics: level_completed_Level_3_3")}},
        {[] { CustomAnalytics::logLevelStarted("Level 3", "3"); }, "Level 3_3", {N("level  Level 3")}},
        {[] { CustomAnalytics::logLevelStarted("Story", "Level 3", "3"); }, "level_started_Level_3_3",
         {N("Analytics: level_startedLevel_3_3")}},
        {[] { CustomAnalytics::logLevelFailed("Level 3", "3"); }, "level_failed_Level_3_3",
         {N("Analytics: level_failed_Level_3_3")}},
        {[] { CustomAnalytics::logLevelFailed("Story Mode", "Level 3", "3"); }, "level_failed_Level_3_3",
         {N("Analytics: level_failed_Level_3_3"), N("Analytics: logLevelFailed:Story Mode:Level_3:3")}},
        {[] { CustomAnalytics::logNotificationOpened("Notification Opened"); }, "Open_Notification Opened",
         {N("level  Notification Opened"), N("Analytics: Open_Notification Opened")}},
        {[] { CustomAnalytics::logDesignEvent("Boss Down Twice"); }, "Boss_Down_Twice", {N("Analytics: Boss_Down_Twice")}},
        {[] { CustomAnalytics::logDesignEvent("NoSpace"); }, "NoSpace", {N("Analytics: NoSpace")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Both records are emptied, so each case compares complete lists and an extra event or
        // line fails too.
        AnalyticsLog::clear();
        log.sink().clear();
        c.call();
        EXPECT_THAT(AnalyticsLog::events(), ElementsAre(c.event));
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(Analytics, EventsGoToTheEventsFileAndAFailureIsLoggedNotThrown) {
    const fs::path file = data.path() / "events.log";
    services::Analytics::setEventsFile(file);
    CustomAnalytics::logDesignEvent("first");
    CustomAnalytics::logDesignEvent("second one");
    std::ifstream in(file);
    std::string a, b;
    std::getline(in, a);
    std::getline(in, b);
    // Each event is one line whose name follows a tab; what stands before the tab is not checked.
    EXPECT_THAT(a, ::testing::EndsWith("\tfirst"));
    EXPECT_THAT(b, ::testing::EndsWith("\tsecond_one"));

    services::Analytics::setEventsFile(data.path());  // a folder cannot be appended to
    log.sink().clear();
    EXPECT_NO_THROW(CustomAnalytics::logLevelCompleted("Level 1", "1"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_THAT(lines()[0], ::testing::StartsWith(N("Analytics: Error in Analytics: cannot append to ")));
    // The event that could not be written is not counted, so only the first two remain.
    EXPECT_EQ(AnalyticsLog::count(), 2u);
}

TEST_F(Analytics, ConsentValuesBelowTwoAreReadEveryTimeTwoAndAboveOnce) {
    engine::Prefs::setInt("ConsentValue", 1);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 1);
    engine::Prefs::setInt("ConsentValue", 0);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 0);
    engine::Prefs::setInt("ConsentValue", 2);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
    // The 2 returned just before was kept, so this later 5 is not read. The order matters: once 2
    // or more has been returned, lower values would not be seen either.
    engine::Prefs::setInt("ConsentValue", 5);
    EXPECT_EQ(CustomAnalytics::getConsentValue(), 2);
}

// Starts a PushInitial component for each test and waits until it reports that the service is
// ready. drop() delivers a message, handled() waits for the service's thread, and opened() lists
// the links that were followed.
class Push : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Links opened by an earlier test would otherwise count against this test's few links a
        // minute.
        PushService::resetLinkBudget();
        push = world.createObject("Push")->addComponent<PushInitial>();
        ASSERT_TRUE(runUntil([&] { return logged(E("Push service is ready")); }));
    }
    fs::path inbox() { return data.path() / PushService::kInboxFolderName; }
    // Drops a message file the way a sender would: written aside, then moved in whole.
    void drop(const std::string& name, const std::string& json) {
        // Kept outside the inbox but in the same data folder, so the rename is a single step and
        // the service cannot find a half-written file.
        const fs::path aside = data.path() / (name + ".part");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the rename.
        std::ofstream(aside) << json;
        fs::rename(aside, inbox() / name);
    }
    // Here n is a total, not an increase. Rejected files count as well, so a message that goes the
    // wrong way ends the wait and fails in the checks that follow.
    bool handled(std::size_t n) {
        return runUntil([&] { return PushService::handledCount() + PushService::rejectedCount() >= n; });
    }
    Strings opened() { return engine::Application::openedLinks(); }

    PushInitial* push = nullptr;
};

TEST_F(Push, AMessageTheUserOpenedSendsOneEventPerValueAndOpensItsWebAndStoreLinks) {
    // A phone keeps its store links (a desktop opens web pages for them: the store links' own test).
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    const std::size_t before = PushService::handledCount();
    drop("m1.json", R"({"from": "campaigns", "opened": true, "data": {
        "link": "https://plomara.example/news", "store": "market://details?id=com.plomara.one",
        "note": "hello", "local": "file:///etc/passwd"}})");
    ASSERT_TRUE(handled(before + 1));
    // The count rises on the service's thread; this tick gives the main thread its turn to open
    // the link.
    tick();
    // One event for the opening and one for each of the four data values, whether or not the value
    // is a link.
    EXPECT_THAT(AnalyticsLog::events(), ElementsAre("Open_Notification_Opened", "Open_Click", "Open_Click",
                                                    "Open_Click", "Open_Click"));
    // One link a message: the first is opened, the second skipped.
    EXPECT_THAT(opened(), ElementsAre("https://plomara.example/news"));
    EXPECT_TRUE(logged(N("Push link skipped (one link a message): market://details?id=com.plomara.one")));
    EXPECT_TRUE(logged(E("Received a new message from: campaigns")));
    EXPECT_TRUE(logged(E("Received a new message Data Value: [https://plomara.example/news, "
                         "market://details?id=com.plomara.one, hello, file:///etc/passwd]")));
    EXPECT_TRUE(logged(E("Received a new message Data Value: hello")));
    // The two are the plain text "hello" and the file: address; the store link was skipped under a
    // different message.
    EXPECT_EQ(loggedCount(N("Push data value not opened: only web and store links are")), 2);
    // The token was issued to this process and never written out.
    EXPECT_TRUE(logged(N("Received Registration Token: ")));
    // A message that has been handled is removed from the inbox.
    EXPECT_FALSE(fs::exists(inbox() / "m1.json"));
}

TEST_F(Push, AMessageThatOnlyArrivedSendsOneEventAndOpensNothing) {
    const std::size_t before = PushService::handledCount();
    // Without "opened" the message only arrived, so its two web links give neither click events
    // nor opened pages.
    drop("m2.json", R"({"from": "campaigns", "data": {"a": "https://x.example/1", "b": "https://x.example/2"}})");
    // Opened but with no data: the event for the opening is sent and no clicks follow.
    drop("m3.json", R"({"from": "campaigns", "opened": true, "data": {}})");
    ASSERT_TRUE(handled(before + 2));
    tick();
    // Either may be taken first: files there before the inbox is watched wait to settle.
    EXPECT_THAT(AnalyticsLog::events(), UnorderedElementsAre("Open_Notification_Received", "Open_Notification_Opened"));
    EXPECT_TRUE(opened().empty());
}

TEST_F(Push, AMalformedFileIsKeptAsideWithOneLine) {
    const std::size_t before = PushService::handledCount() + PushService::rejectedCount();
    // Well-formed JSON with the wrong type for "from", so it is the message check and not the
    // parser that refuses it.
    drop("bad.json", R"({"from": 3})");
    ASSERT_TRUE(handled(before + 1));
    drop("bad.json", R"({"from": 4})");  // the same name again is kept beside the first
    ASSERT_TRUE(handled(before + 2));
    EXPECT_TRUE(AnalyticsLog::events().empty());
    EXPECT_FALSE(fs::exists(inbox() / "bad.json"));
    EXPECT_EQ(readFile(inbox() / "rejected/bad.json"), R"({"from": 3})");
    // The second file gets the suffix .1, so the first one kept under that name is not
    // overwritten.
    EXPECT_EQ(readFile(inbox() / "rejected/bad.json.1"), R"({"from": 4})");
    EXPECT_EQ(loggedCount(E("Push message bad.json not read: \"from\" is not a text (kept in rejected/)")), 2);
}

TEST_F(Push, AFileStillBeingWrittenIsTakenOnlyWhenWhole) {
    // The inbox is being watched once this is taken. It counts as handled after its handlers ran (and logged).
    const std::size_t before = PushService::handledCount() + PushService::rejectedCount() + 1;
    drop("first.json", R"({"from": "first", "data": {}})");
    ASSERT_TRUE(handled(before));
    ASSERT_TRUE(logged(E("Received a new message from: first")));
    {
        // As `cmd > file` does: one open, the text in parts with pauses between them.
        std::ofstream out(inbox() / "slow.json");
        out << R"({"from": "slow", )" << std::flush;
        // Succeeds only if 1.5 seconds pass with no change in the counts. Had the half-written
        // text been taken, it would have been rejected as broken JSON.
        ASSERT_FALSE(runUntil([&] { return PushService::handledCount() + PushService::rejectedCount() > before; }, 1.5));
        // Completes the JSON; the stream closes at the end of the block, and only then is the file
        // waited for.
        out << R"("data": {"k": "v"}})" << std::flush;
    }
    ASSERT_TRUE(handled(before + 1));
    EXPECT_EQ(PushService::rejectedCount() + PushService::handledCount(), before + 1);
    EXPECT_TRUE(logged(E("Received a new message from: slow")));
    // No part of the slow file was ever refused, so the folder for rejected messages was never
    // made.
    EXPECT_FALSE(fs::exists(inbox() / "rejected"));
}

TEST_F(Push, SpecialFilesAreLoggedOnceAndLeftAlone) {
    // A valid message outside the inbox: if the link were followed, the line about "linked" would
    // appear.
    std::ofstream(data.path() / "elsewhere.json") << R"({"from": "linked", "data": {}})";
    fs::create_symlink(data.path() / "elsewhere.json", inbox() / "link.json");
    // Opening a FIFO for reading blocks until someone writes to it, so the service has to look at
    // the file type before it opens anything.
    ASSERT_EQ(::mkfifo((inbox() / "pipe.json").c_str(), 0600), 0);
    fs::create_directories(inbox() / "folder.json");
    // An ordinary message dropped last shows that the three odd entries do not hold up the inbox.
    drop("after.json", R"({"from": "after", "data": {}})");
    ASSERT_TRUE(runUntil([&] { return logged(E("Received a new message from: after")); }));
    // The condition is never true, so this runs for the full 0.3 seconds, long enough for a
    // repeated log line to show.
    runUntil([] { return false; }, 0.3);  // a few more polls of the inbox
    for (const char* name : {"link.json", "pipe.json", "folder.json"}) {
        EXPECT_EQ(loggedCount(E(std::string("Push inbox: ") + name +
                                " is not a regular file (a link, FIFO or folder); left as it is")),
                  1)
            << name;
        // symlink_status looks at the link itself, so the check is on the inbox entry and not on
        // the file it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(inbox() / name))) << name;
    }
    EXPECT_FALSE(logged(E("Received a new message from: linked")));
}

TEST_F(Push, OnlyAFewLinksAMinuteAreOpened) {
    // Files already there when the watch starts wait to settle, so the five would not be taken in their order.
    const std::size_t before = PushService::handledCount() + PushService::rejectedCount() + 1;
    drop("first.json", R"({"from": "first", "data": {}})");
    ASSERT_TRUE(handled(before));  // counted after its handlers ran
    // One link in each message, so the limit of one link a message does not come into play, only
    // the limit by time.
    for (int i = 0; i < 5; ++i)
        drop("l" + std::to_string(i) + ".json",
             R"({"from": "x", "opened": true, "data": {"link": "https://x.example/)" + std::to_string(i) + R"("}})");
    ASSERT_TRUE(handled(before + 5));
    tick();
    // Three are opened in the order they were dropped; numbers 3 and 4 are logged as skipped.
    EXPECT_THAT(opened(), ElementsAre("https://x.example/0", "https://x.example/1", "https://x.example/2"));
    EXPECT_TRUE(logged(N("Push link skipped (a few links a minute at most): https://x.example/3")));
    EXPECT_TRUE(logged(N("Push link skipped (a few links a minute at most): https://x.example/4")));
}

TEST_F(Push, LineFeedsInAMessageStayInsideTheirLogLine) {
    const std::size_t before = PushService::handledCount() + PushService::rejectedCount();
    // In a raw string the \n stays two characters, and the JSON parser turns it into a real line
    // feed. The value 3 is not a text, so this file is rejected and its key appears in the log.
    drop("key.json", R"({"from": "x", "data": {"a\nE forged": 3}})");
    drop("value.json", R"({"from": "x\ny", "data": {"k": "v\nE forged"}})");
    ASSERT_TRUE(handled(before + 2));
    // The line feed is written out as \x0a, so the text after it cannot pass for a log line of its
    // own.
    EXPECT_TRUE(logged(E("Push message key.json not read: data value \"a\\x0aE forged\" is not a text (kept in rejected/)")))
        << testing::PrintToString(lines());
    EXPECT_TRUE(logged(E("Received a new message from: x\\x0ay")));
    EXPECT_TRUE(logged(E("Received a new message Data Value: v\\x0aE forged")));
    for (const auto& line : lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST_F(Push, AHandlerThatThrowsIsLoggedAndTheServiceGoesOn) {
    // Registered beside the component's own handler, which must go on working.
    const int id = PushService::addMessageReceived(
        [](const std::string&, const services::PushMessage&) { throw std::runtime_error("boom"); });
    const std::size_t before = PushService::handledCount() + PushService::rejectedCount();
    drop("t1.json", R"({"from": "first", "data": {}})");
    ASSERT_TRUE(handled(before + 1));
    drop("t2.json", R"({"from": "second", "data": {}})");
    ASSERT_TRUE(handled(before + 2));
    PushService::removeMessageReceived(id);
    // Once for each message: a handler that threw is neither dropped nor allowed to stop the
    // service's thread.
    EXPECT_EQ(loggedCount(E("Push message handler failed: boom")), 2);
    EXPECT_TRUE(logged(E("Received a new message from: second")));
}

TEST_F(Push, OnceTheComponentIsGoneMessagesWait) {
    engine::destroy(push->gameObject());
    // Completes the destruction, so no component is listening when the file arrives.
    tick();
    drop("later.json", R"({"from": "x", "data": {}})");
    // Nothing is expected to happen, so there is no condition to wait for, only a fixed pause in
    // which a running service would have taken the file.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(fs::exists(inbox() / "later.json"));
    EXPECT_TRUE(AnalyticsLog::events().empty());
}

TEST(PushLinks, OnlyWebAndStoreLinksAreOpened) {
    for (const auto& [value, openable] : std::vector<std::pair<std::string, bool>>{
             {"https://x.example/", true},   {"HTTP://x.example/", true}, {"market://details?id=a", true},
             {"file:///etc/passwd", false},  {"javascript:alert(1)", false}, {"intent://x", false},
             {"mailto:a@b.example", false},  {"hello", false},           {"http:/x", false},
             {"; rm -rf ~", false}}) {
        EXPECT_EQ(PushInitial::isOpenableLink(value), openable) << value;
    }
}

}  // namespace
