// The analytics service's events file: one line an event, whatever the name holds.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/analytics/Analytics.h"
#include "platform/services/analytics/AnalyticsLog.h"

namespace {

namespace fs = std::filesystem;

TEST(AnalyticsService, EachEventIsOneLineWithItsTime) {
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const fs::path file = fs::temp_directory_path() / ("twinform-events-" + std::to_string(::getpid()) + ".log");
    fs::remove(file);
    services::AnalyticsLog::clear();
    services::Analytics::setEventsFile(file);
    services::Analytics::logEvent("Open_Click");
    // A raw line feed would split the event over two lines. The file holds it as a backslash and
    // an n, while the log in memory keeps the name unchanged.
    services::Analytics::logEvent("two\nlines");
    // Opened while the service is still in use, so each event must have reached the file by the
    // time logEvent returns.
    std::ifstream in(file);
    std::string first, second, none;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_FALSE(std::getline(in, none));
    EXPECT_THAT(first, ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\tOpen_Click"));
    EXPECT_THAT(second, ::testing::EndsWith("\ttwo\\nlines"));
    EXPECT_THAT(services::AnalyticsLog::events(), ::testing::ElementsAre("Open_Click", "two\nlines"));

    // A directory cannot be opened for writing, which forces a failure. The throw leaves the count
    // at 2, so an event that could not be written is not recorded in memory either.
    services::Analytics::setEventsFile(file.parent_path());
    EXPECT_THROW(services::Analytics::logEvent("lost"), std::runtime_error);
    EXPECT_EQ(services::AnalyticsLog::count(), 2u);
    services::Analytics::setEventsFile({});
    services::AnalyticsLog::clear();
    fs::remove(file);
}

}  // namespace
