// Where the window icon is looked for: beside the program (an installed prefix or a build tree, both keeping
// share/icons/hicolor/), then the XDG data folders; and whether the program runs from a build tree, where a
// missing icon only means the icon set has not been drawn yet.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/desktop/WindowIcon.h"

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

class WindowIconLookup : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "twinform-icon-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        const char* old = std::getenv("XDG_DATA_DIRS");
        hadXdg_ = old != nullptr;
        if (old) oldXdg_ = old;
        // Nothing of the machine's own data folders.
        ::setenv("XDG_DATA_DIRS", (root_ / "xdg").c_str(), 1);
    }
    void TearDown() override {
        if (hadXdg_)
            ::setenv("XDG_DATA_DIRS", oldXdg_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
    bool hadXdg_ = false;
    std::string oldXdg_;
};

}  // namespace

TEST_F(WindowIconLookup, FindsTheIconBesideTheProgramOrInTheDataFoldersAndKnowsABuildTree) {
    struct Case {
        const char* name;
        const char* program;       // under the temporary root
        const char* cache;         // a CMakeCache.txt made there, or nullptr
        const char* icon;          // an icon made there, or nullptr
        const char* found;         // what the lookup returns, "" for nothing
        bool buildTree;
    };
    const Case cases[] = {
        {"installed with its icons", "usr/games/twinform", nullptr, "usr/share/icons/hicolor/64x64/apps/twinform.png",
         "usr/share/icons/hicolor/64x64/apps/twinform.png", false},
        {"installed without icons", "opt/games/twinform", nullptr, nullptr, "", false},
        {"build tree before the icon set is drawn", "build/debug/bin/twinform", "build/debug/CMakeCache.txt", nullptr,
         "", true},
        {"build tree with the icon set drawn", "build/release/bin/twinform", "build/release/CMakeCache.txt",
         "build/release/share/icons/hicolor/64x64/apps/twinform.png",
         "build/release/share/icons/hicolor/64x64/apps/twinform.png", true},
        {"a data folder's icon when none is beside the program", "home/bin/twinform", nullptr,
         "xdg/icons/hicolor/64x64/apps/twinform.png", "xdg/icons/hicolor/64x64/apps/twinform.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = root_ / c.program;
        touch(program);
        if (c.cache) touch(root_ / c.cache);
        if (c.icon) touch(root_ / c.icon);
        const fs::path want = *c.found ? root_ / c.found : fs::path();
        EXPECT_EQ(engine::findWindowIcon(64, program), want);
        EXPECT_EQ(engine::runsFromBuildTree(program), c.buildTree);
        fs::remove_all(root_ / "xdg");
    }
}

TEST_F(WindowIconLookup, ThisTestProgramRunsFromItsBuildTree) {
    // The test programs live in the build tree's bin/ folder, beside the game.
    EXPECT_TRUE(engine::runsFromBuildTree());
}
