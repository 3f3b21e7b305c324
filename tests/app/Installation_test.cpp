// What `cmake --install` and the Debian package give a desktop: the three programs, which run from any folder
// and name the commit they were built from, the desktop entry, the icon set, the AppStream metainfo, the manual
// pages, the licence and notices, the content and the publisher server's folder. Outside validators run when
// they are installed (desktop-file-validate, appstreamcli, man, lintian).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/image/Image.h"
#include "support/FileText.h"
#include "support/Sanitizers.h"
#include "support/ShellCommand.h"

namespace fs = std::filesystem;

namespace {

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

testsupport::CommandResult sh(const std::string& command) { return testsupport::runShell("(" + command + ") 2>&1"); }

fs::path freshDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("tf-install-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// The commit the sources are at ("" outside a git checkout).
std::string sourceCommit() {
    auto r = sh(std::string("git -C ") + TWINFORM_SOURCE_DIR + " rev-parse --short=12 HEAD");
    if (r.code != 0) return "";
    return r.output.substr(0, r.output.find('\n'));
}

// The value of KEY= in the desktop entry's text.
std::string desktopValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Checks what an installation under `usr` holds (`usr` is the prefix, or the package's /usr).
void expectInstalledFiles(const fs::path& usr) {
    for (const std::string& program : {std::string(TWINFORM_GAME_BINDIR) + "/twinform", std::string("bin/twinform-cipher"),
                                      std::string("bin/twinform-publisher")})
        EXPECT_TRUE(fs::is_regular_file(usr / program)) << program;
    EXPECT_TRUE(fs::is_regular_file(usr / "share/twinform/content/build.json"));
    EXPECT_TRUE(fs::is_regular_file(usr / "share/twinform/content/sfx/sniper.wav"));
    // The publisher server's folder, as the build made it.
    const fs::path served = fs::path(TWINFORM_BUILD_DIR) / "publisher-server";
    for (const auto& entry : fs::recursive_directory_iterator(served)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_TRUE(fs::is_regular_file(usr / "share/twinform/publisher-server" / fs::relative(entry.path(), served)))
            << entry.path();
    }
    for (const char* doc : {"LICENSE", "NOTICES.md", "copyright", "changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(usr / "share/doc/twinform" / doc)) << doc;
    EXPECT_NE(testsupport::readFile(usr / "share/doc/twinform/LICENSE").find("Copyright (c) 2027 The Twinform developers"),
              std::string::npos);

    // Icons: square PNGs of the theme's sizes, made from the game's picture (not one flat colour).
    for (int n : kIconSizes) {
        const fs::path file = usr / "share/icons/hicolor" / (std::to_string(n) + "x" + std::to_string(n)) / "apps/twinform.png";
        const std::string bytes = testsupport::readFile(file);
        auto image = engine::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(image) << file;
        EXPECT_EQ(image->width, n);
        EXPECT_EQ(image->height, n);
        EXPECT_LT(image->pixel(0, 0)[3], 32) << n << ": the corners are rounded off";
        EXPECT_EQ(image->pixel(n / 2, n / 2)[3], 255) << n;
        std::vector<int> colours;
        for (int y = n / 4; y < n * 3 / 4; ++y)
            for (int x = n / 4; x < n * 3 / 4; ++x) {
                const std::uint8_t* p = image->pixel(x, y);
                colours.push_back((p[0] << 16) | (p[1] << 8) | p[2]);
            }
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 3) << n;
    }

    // The desktop entry.
    const fs::path desktop = usr / "share/applications/twinform.desktop";
    const std::string entry = testsupport::readFile(desktop);
    EXPECT_EQ(desktopValue(entry, "StartupWMClass"), "twinform");
    EXPECT_EQ(desktopValue(entry, "Icon"), "twinform");
    EXPECT_EQ(desktopValue(entry, "Exec"), "twinform");
    if (have("desktop-file-validate")) {
        auto r = sh("desktop-file-validate " + desktop.string());
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(r.output, "") << r.output;
    }
    const fs::path metainfo = usr / "share/metainfo/io.github.twinform.twinform.metainfo.xml";
    ASSERT_TRUE(fs::is_regular_file(metainfo));
    EXPECT_NE(testsupport::readFile(metainfo).find("<launchable type=\"desktop-id\">twinform.desktop</launchable>"),
              std::string::npos);
    if (have("appstreamcli")) {
        auto r = sh("appstreamcli validate --no-net " + metainfo.string());
        EXPECT_EQ(r.code, 0) << r.output;
    }

    // Manual pages, one for each program, made from its --help.
    struct Page {
        const char* file;
        const char* says;
    };
    for (const Page p : {Page{"man6/twinform.6.gz", "\\-\\-frames N"}, Page{"man1/twinform-cipher.1.gz", "\\-\\-pass\\-file"},
                         Page{"man1/twinform-publisher.1.gz", "\\-\\-port"}}) {
        const fs::path page = usr / "share/man" / p.file;
        auto text = sh("gzip -dc " + page.string());
        EXPECT_EQ(text.code, 0) << page;
        EXPECT_NE(text.output.find(".SH SYNOPSIS"), std::string::npos) << page;
        EXPECT_NE(text.output.find(p.says), std::string::npos) << page << "\n" << text.output;
        if (have("man")) {
            // man reports what it cannot typeset on standard error.
            auto lint = sh("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " + page.string() + " 2>&1 >/dev/null");
            EXPECT_EQ(lint.output, "") << page;
        }
    }
}

// `--version` of the three programs under `usr`, run from another folder.
void expectVersions(const fs::path& usr, const fs::path& elsewhere) {
    const std::string commit = sourceCommit();
    for (const std::string& program : {std::string(TWINFORM_GAME_BINDIR) + "/twinform", std::string("bin/twinform-cipher"),
                                      std::string("bin/twinform-publisher")}) {
        auto r = sh("cd " + elsewhere.string() + " && " + (usr / program).string() + " --version");
        EXPECT_EQ(r.code, 0) << program << ": " << r.output;
        const std::string name = fs::path(program).filename().string();
        const std::string start = name + " 0.1.0 (commit ";
        ASSERT_EQ(r.output.rfind(start, 0), 0u) << r.output;
        const std::string named = r.output.substr(start.size(), r.output.find(')') - start.size());
        if (commit.empty()) {
            EXPECT_FALSE(named.empty());
            continue;
        }
        // The checkout's commit, or (a build made before the last commits) one of its ancestors.
        const std::string built = named.substr(0, named.find("-dirty"));
        EXPECT_EQ(built.size(), 12u) << named;
        EXPECT_TRUE(named == built || named == built + "-dirty") << named;
        const bool ancestor = built == commit || sh(std::string("git -C ") + TWINFORM_SOURCE_DIR +
                                                    " merge-base --is-ancestor " + built + " HEAD").code == 0;
        EXPECT_TRUE(ancestor) << named << " is not " << commit << " or one of its ancestors";
    }
}

// Runs the desktop entry's command as a menu would (the program found on PATH), in a real window on SDL's
// offscreen driver, from another folder; the window gets the installed icon.
void expectMenuEntryRuns(const fs::path& usr, const fs::path& elsewhere, const std::string& envPrefix = "") {
    const std::string exec = desktopValue(testsupport::readFile(usr / "share/applications/twinform.desktop"), "Exec");
    ASSERT_FALSE(exec.empty());
    const std::string leak = kAddressSanitized ? "ASAN_OPTIONS=detect_leaks=0 " : "";
    auto r = sh("cd " + elsewhere.string() + " && env -u TWINFORM_CONTENT_DIR " + envPrefix + leak +
                "PATH=" + (usr / TWINFORM_GAME_BINDIR).string() + ":/usr/bin:/bin SDL_VIDEODRIVER=offscreen "
                "SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2 " + exec + " --offline --frames 5 --window 320x240 --data-dir data");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Window 320x240 (offscreen"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("No window icon"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Publisher settings not loaded"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("cannot read the file"), std::string::npos) << r.output;
}

}  // namespace

TEST(TwinformCommandLine, InstalledProgramsCarryTheirDesktopFilesAndVersions) {
    const fs::path prefix = freshDir("prefix");
    const fs::path elsewhere = freshDir("elsewhere");
    auto install = sh(std::string(TWINFORM_CMAKE_COMMAND) + " --install " + TWINFORM_BUILD_DIR + " --prefix " +
                      prefix.string());
    ASSERT_EQ(install.code, 0) << install.output;
    expectInstalledFiles(prefix);
    expectVersions(prefix, elsewhere);
    expectMenuEntryRuns(prefix, elsewhere);
    fs::remove_all(prefix);
    fs::remove_all(elsewhere);
}

// The Debian package (what `./go package` makes, here from this build): computed dependencies, the same files
// under /usr, a game that runs from its menu entry once unpacked, and no lintian errors.
TEST(TwinformPackage, DebUnpacksIntoATemporaryRootAndTheGameRunsFromIt) {
    if (!have("cpack") && !fs::exists(fs::path(TWINFORM_CMAKE_COMMAND).parent_path() / "cpack"))
        GTEST_SKIP() << "no cpack";
    if (!have("dpkg-shlibdeps") || !have("dpkg-deb"))
        GTEST_SKIP() << "dpkg-dev is not installed (./go test installs it)";
    // The package of a sanitizer build is not what ships, and packing its programs takes over a minute: the
    // plain build's suite packs and checks the package.
    if (kAddressSanitized) GTEST_SKIP() << "not for a sanitizer build";
    const fs::path dir = freshDir("deb");
    const std::string cpack = (fs::path(TWINFORM_CMAKE_COMMAND).parent_path() / "cpack").string();
    auto made = sh("cd " + dir.string() + " && " + cpack + " -G DEB --config " + TWINFORM_BUILD_DIR +
                   "/CPackConfig.cmake -B " + (dir / "out").string());
    ASSERT_EQ(made.code, 0) << made.output;
    const fs::path deb = dir / "out/twinform_0.1.0_amd64.deb";
    ASSERT_TRUE(fs::is_regular_file(deb)) << made.output;

    auto field = [&](const char* name) {
        auto r = sh("dpkg-deb -f " + deb.string() + " " + name);
        return r.output.substr(0, r.output.find('\n'));
    };
    EXPECT_EQ(field("Package"), "twinform");
    EXPECT_EQ(field("Section"), "games");
    // Computed from the programs' libraries, so it names what they link, with versions.
    const std::string depends = field("Depends");
    for (const char* package : {"libc6 (>=", "libsdl2-2.0-0 (>=", "libcurl4", "libsqlite3-0",
                                "libssl3", "libcpp-httplib", "fonts-dejavu-core"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

    const fs::path root = dir / "root";
    auto unpacked = sh("dpkg -x " + deb.string() + " " + root.string());
    ASSERT_EQ(unpacked.code, 0) << unpacked.output;
    expectInstalledFiles(root / "usr");
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    expectVersions(root / "usr", elsewhere);
    expectMenuEntryRuns(root / "usr", elsewhere);

    if (have("lintian")) {
        auto lint = sh("lintian --tag-display-limit 0 " + deb.string());
        EXPECT_EQ(lint.output.find("\nE: "), std::string::npos) << lint.output;
        EXPECT_NE(lint.output.rfind("E: ", 0), 0u) << lint.output;
    }
    fs::remove_all(dir);
}
