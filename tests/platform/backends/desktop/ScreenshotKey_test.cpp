// F12 saves what the window shows into the pictures folder's Twinform folder, one new file a press.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "platform/backends/desktop/DesktopRig.h"
#include "platform/backends/desktop/ScreenshotFolder.h"
#include "platform/engine/log/Log.h"
#include "support/FileText.h"

using namespace desktoptest;
namespace fs = std::filesystem;
using engine::ScreenshotFolder;

// The environment value, the user-dirs text and the home path are passed in as plain strings, so
// each row sets all the inputs that decide the folder.
TEST(ScreenshotFolder, PicturesFolderFromTheEnvironmentThenUserDirsThenHome) {
    struct Case {
        const char* variable;
        const char* userDirs;
        const char* folder;
    };
    for (const Case c : {
             // Both sources are usable here and the variable wins: /data/pics is taken over
             // $HOME/Bilder, and Twinform is appended.
             Case{"/data/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/data/pics/Twinform"},
             Case{"", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                  "/home/ann/Bilder/Twinform"},
             Case{"", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots/Twinform"},
             Case{"", "XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann/Twinform"},
             Case{"relative/pics", "", "/home/ann/Pictures/Twinform"},       // not absolute: ignored
             Case{"", "XDG_PICTURES_DIR=\"$OTHER/x\"\n", "/home/ann/Pictures/Twinform"},  // not ours to expand
             Case{"", "XDG_PICTURES_DIR=$HOME/unquoted\n", "/home/ann/Pictures/Twinform"},
             Case{"", "", "/home/ann/Pictures/Twinform"},
         }) {
        ScreenshotFolder f{c.variable, c.userDirs, "/home/ann"};
        EXPECT_EQ(f.folder(), fs::path(c.folder)) << c.variable << " | " << c.userDirs;
    }
}

TEST(ScreenshotFolder, FileNamesCarryTheTimeAndNeverReplaceAnEarlierOne) {
    // The process id keeps runs going at the same time apart. Clearing the directory matters
    // because a leftover file with the first name would push the first result on to a suffixed
    // one.
    const fs::path dir = fs::temp_directory_path() / ("tf-shotnames-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027. The single-digit
    // fields show that the name pads them to two digits.
    t.tm_year = 127;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 7;
    t.tm_min = 5;
    t.tm_sec = 9;
    const fs::path first = ScreenshotFolder::nextFile(dir, t);
    EXPECT_EQ(first.filename(), "Twinform-2027-01-02_07-05-09.png");
    // The first name has to exist on disk before the second call, which gets the same time and
    // must therefore answer with the -2 suffix.
    std::ofstream(first) << "x";
    const fs::path second = ScreenshotFolder::nextFile(dir, t);
    EXPECT_EQ(second.filename(), "Twinform-2027-01-02_07-05-09-2.png");
    fs::remove_all(dir);
}

TEST(ScreenshotKey, F12SavesTheWindowsPictureIntoThePicturesFolder) {
    const fs::path pictures = fs::temp_directory_path() / ("tf-shots-" + std::to_string(::getpid()));
    fs::remove_all(pictures);
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    // The variable is set before the rig is built, so the pictures folder is redirected whether it
    // is read at start-up or at the key press.
    DesktopRig rig("CanvasUI");
    engine::ScopedLogCapture log;
    // One frame by hand: events are polled first, so a key pushed before the call is handled
    // before this frame is drawn.
    auto present = [&] {
        rig.backend->pollEvents(rig.world);
        rig.world.tick(1.0 / 60.0);
        rig.backend->present(rig.world);
    };
    // Lists the folder afresh on each call. A folder that does not exist yet counts as no files,
    // and the sort is there because directory iteration has no fixed order.
    auto saved = [&] {
        std::vector<fs::path> files;
        if (fs::exists(pictures / "Twinform"))
            for (const auto& e : fs::directory_iterator(pictures / "Twinform")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    present();
    EXPECT_TRUE(saved().empty()) << "nothing saved before the key";

    rig.key(SDLK_F12, true);
    present();
    auto files = saved();
    // This must stop the test on failure, since files[0] is read right below.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(files[0].filename().string().rfind("Twinform-", 0), 0u) << files[0];
    const std::string bytes = testsupport::readFile(files[0]);
    auto image = engine::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 360);
    // The frame itself: the test scene's canvas is not one flat colour.
    const std::uint8_t* corner = image->pixel(0, 0);
    // Compares the first three bytes of every seventh pixel, across and down, with the corner's
    // and stops at the first difference. At 640 by 360 that is at most 92 * 52 = 4784 samples.
    bool differs = false;
    for (int y = 0; y < image->height && !differs; y += 7)
        for (int x = 0; x < image->width && !differs; x += 7)
            differs = !std::equal(corner, corner + 3, image->pixel(x, y));
    EXPECT_TRUE(differs);
    bool logged = false;
    for (const auto& line : log.texts()) logged = logged || line == "Screenshot saved: " + files[0].string();
    EXPECT_TRUE(logged);

    // Held down (the key repeating), it takes no more; pressed again, it takes a new file.
    SDL_Event repeat{};
    // The event is filled in by hand so that its repeat field can be 1. No release has been sent
    // since the first press, so the key still counts as held.
    repeat.type = SDL_KEYDOWN;
    repeat.key.windowID = SDL_GetWindowID(rig.backend->window());
    repeat.key.keysym.sym = SDLK_F12;
    repeat.key.repeat = 1;
    rig.push(repeat);
    present();
    EXPECT_EQ(saved().size(), 1u);
    // The release and the new press are both handled in one frame. This press may fall in the same
    // second as the first, so the count reaches 2 only if the new file gets a name of its own.
    rig.key(SDLK_F12, false);
    rig.key(SDLK_F12, true);
    present();
    EXPECT_EQ(saved().size(), 2u);
    ::unsetenv("XDG_PICTURES_DIR");
    fs::remove_all(pictures);
}
