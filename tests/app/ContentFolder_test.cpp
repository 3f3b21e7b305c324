// Where the program looks for its content folder, over made-up program and working folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ContentFolder.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "prefix/bin");
        fs::create_directories(root_ / "work");
    }

    // A folder with a build list.
    fs::path content(const fs::path& rel) {
        fs::create_directories(root_ / rel);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any search.
        std::ofstream(root_ / rel / "build.json") << "{\"scenes\": []}";
        return root_ / rel;
    }
    app::ContentSearch search(std::string option = {}, std::string environment = {}) const {
        return {std::move(option), std::move(environment), root_ / "prefix/bin", root_ / "work"};
    }

    testsupport::TempFolder folder_{"content-folder"};
    const fs::path root_ = folder_.path();
};

}  // namespace

TEST_F(ContentFolder, OptionThenEnvironmentBothFromTheWorkingFolder) {
    content("prefix/share/twinform/content");
    // The installed folder exists and work/mine does not, yet the option wins: a named folder is
    // returned without being checked for a build list.
    EXPECT_EQ(search("mine", "theirs").find(), root_ / "work/mine");
    EXPECT_EQ(search("", "theirs").find(), root_ / "work/theirs");
    // work/../elsewhere/./c comes back normalised, as elsewhere/c under the root.
    EXPECT_EQ(search("../elsewhere/./c", "").find(), root_ / "elsewhere/c");
    EXPECT_EQ(search("/abs/c", "theirs").find(), fs::path("/abs/c"));
    EXPECT_EQ(search("", "/abs/e").find(), fs::path("/abs/e"));
}

TEST_F(ContentFolder, BesideTheProgramThenTheWorkingFolder) {
    // Nothing beside the program: the working folder's content/.
    content("work/content");
    EXPECT_EQ(search().find(), root_ / "work/content");
    // A folder without a build list does not count.
    fs::create_directories(root_ / "content");
    EXPECT_EQ(search().find(), root_ / "work/content");
    // A program in <checkout>/build/bin.
    content("content");
    // Two levels up from prefix/bin is the root, so prefix plays the part of build here.
    EXPECT_EQ(search().find(), root_ / "content");
    // An installed one wins.
    content("prefix/share/twinform/content");
    EXPECT_EQ(search().find(), root_ / "prefix/share/twinform/content");
    // Unknown program folder (no /proc): the working folder's.
    app::ContentSearch unknown = search();
    unknown.programDir.clear();
    EXPECT_EQ(unknown.find(), root_ / "work/content");
}

TEST_F(ContentFolder, ThisProcessReadsItsOwnFolderAndTheEnvironment) {
    const char* before = std::getenv(app::ContentSearch::kOverrideVariable);
    // Copied because setenv may invalidate the pointer getenv returned; the pointer itself still
    // tells unset from empty below.
    const std::string saved = before ? before : "";
    ::setenv(app::ContentSearch::kOverrideVariable, "/from/env", 1);
    const app::ContentSearch s = app::ContentSearch::ofThisProcess("x");
    if (before)
        ::setenv(app::ContentSearch::kOverrideVariable, saved.c_str(), 1);
    else
        ::unsetenv(app::ContentSearch::kOverrideVariable);
    EXPECT_EQ(s.option, "x");
    EXPECT_EQ(s.environment, "/from/env");
    EXPECT_EQ(s.programDir, fs::canonical(TWINFORM_BIN_DIR));
    EXPECT_EQ(s.workingDir, fs::current_path());
}
