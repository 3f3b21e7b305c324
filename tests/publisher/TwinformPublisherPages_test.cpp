// twinform-publisher build: addresses under --base-url, and the promoted apps' icons and store pages drawn from
// apps.json.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/image/Image.h"
#include "PublisherToolTest.h"
#include "publisher/sdk/StringCipher.h"
#include "support/FileText.h"
#include "support/ShellCommand.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;

using namespace publishertest;

// Builds packs from small source folders and checks two things the build derives instead of
// copying: addresses moved under --base-url, and the icons and store pages made from apps.json.
// Each test writes its sources below dir/src, runs build() with extra options and reads the
// results in dir/out, through decipher() for .xml and directly for pages and pictures. Several
// tests build twice into the same OUT, so the second run also shows how the tool treats output
// that is already there.
class TwinformPublisherPages : public PublisherToolTest {
protected:
    testsupport::CommandResult build(const std::string& extra) {
        // extra goes to the shell unquoted so that it can hold several words; a caller whose value
        // contains a space or ? has to quote it itself.
        return testsupport::runShell(kTool + " build '" + (dir / "src").string() + "' '" + (dir / "out").string() +
                                     "' --pass-file '" + (dir / "pass").string() + "' " + extra + " 2>&1");
    }

    // A second name for the fixture's dir_, bound to the member itself, so it shows whatever path
    // dir_ holds at the time of use.
    const fs::path& dir = dir_;
};

TEST_F(TwinformPublisherPages, BaseUrlWritesTheSourcesAddressesUnderIt) {
    const std::string doc = "<C><IDs Package1=\"http://127.0.0.1:8470/icons/a.b.png\" UR=\"http://127.0.0.1:8470/g.xml\"/></C>";
    writeFile(dir / "src" / "global.xml", doc);
    writeFile(dir / "src" / "index.html", "<a href=\"http://127.0.0.1:8470/store/\">store</a>");
    // The default address inside a .png must stay, since a replacement in binary data could change
    // its length and damage it.
    writeFile(dir / "src" / "icon.png", "http://127.0.0.1:8470/ stays in a picture");

    auto r = build("--base-url http://127.0.0.1:9123/");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(decipher(dir / "out" / "global.xml"),
              "<C><IDs Package1=\"http://127.0.0.1:9123/icons/a.b.png\" UR=\"http://127.0.0.1:9123/g.xml\"/></C>");
    // Pages get the new address too but stay readable, hence readFile here and decipher for the
    // .xml.
    EXPECT_EQ(readFile(dir / "out" / "index.html"), "<a href=\"http://127.0.0.1:9123/store/\">store</a>");
    EXPECT_EQ(readFile(dir / "out" / "icon.png"), "http://127.0.0.1:8470/ stays in a picture");
    EXPECT_EQ(readFile(dir / "src" / "global.xml"), doc) << "the sources are never changed";

    // Without it (or with the default) the default base stays.
    r = build("");
    ASSERT_EQ(r.code, 0) << r.output;
    // The sources have not changed since the first build, but OUT still holds port 9123, so the
    // tool must rewrite these files and not take them for unchanged.
    EXPECT_EQ(decipher(dir / "out" / "global.xml"), doc);
    EXPECT_EQ(readFile(dir / "out" / "index.html"), "<a href=\"http://127.0.0.1:8470/store/\">store</a>");
}

TEST_F(TwinformPublisherPages, ABaseUrlThatIsNoWebFolderIsAUsageError) {
    writeFile(dir / "src" / "a.txt", "x");
    // One fault each: wrong scheme, no slash at the end, a space, a query although it ends in /,
    // and a local file address. The inner single quotes are for the shell.
    for (const std::string bad : {"ftp://h/", "http://h", "'http://h/ x/'", "'http://h/?q/'", "file:///tmp/"}) {
        const auto r = build("--base-url " + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--base-url needs an http:// or https:// address ending in /"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));
}

TEST_F(TwinformPublisherPages, AppsJsonGivesEachAppADistinctIconAndAStorePageAndThePublisherAPageOfThemAll) {
    writeFile(dir / "src" / "apps.json", R"({"publisher": "Plomara Games", "apps": [
        {"id": "com.p.one", "name": "First <One>", "colours": ["#ff0000", "#800000"]},
        {"id": "com.p.two", "name": "Second", "colours": ["#00ff00", "#008000"]},
        {"id": "com.p.three", "name": "Third", "colours": ["#0000ff", "#000080"]}]})");
    auto r = build("");
    ASSERT_EQ(r.code, 0) << r.output;
    // Three apps give 3 icons and 3 store pages, and the publisher's own page makes 7.
    EXPECT_NE(r.output.find("promoted apps: 7 written, 0 unchanged"), std::string::npos) << r.output;
    std::set<std::vector<std::uint8_t>> colours;
    for (const char* id : {"com.p.one", "com.p.two", "com.p.three"}) {
        const std::string png = readFile(dir / "out" / "icons" / (std::string(id) + ".png"));
        auto image = engine::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        ASSERT_TRUE(image) << id;
        EXPECT_EQ(image->width, 128);
        EXPECT_EQ(image->height, 128);
        // The same point is sampled in each icon, 20 pixels from the left and halfway down; the
        // set below reaches size 3 only if no two icons share that colour.
        const std::uint8_t* p = image->pixel(20, 64);
        colours.insert({p[0], p[1], p[2]});
        const std::string page = readFile(dir / "out" / "store" / (std::string(id) + ".html"));
        EXPECT_NE(page.find("<img src=\"../icons/" + std::string(id) + ".png\""), std::string::npos) << page;
    }
    EXPECT_EQ(colours.size(), 3u) << "icons alike";
    // The name from apps.json contains < and >, which must reach the page escaped or they would be
    // read as a tag.
    EXPECT_NE(readFile(dir / "out" / "store" / "com.p.one.html").find("First &lt;One&gt;"), std::string::npos);
    // The publisher's name becomes the file name, space included. The page lies one folder deeper
    // than the app pages, so its links start with ../.
    const std::string all = readFile(dir / "out" / "store" / "pub" / "Plomara Games.html");
    for (const char* id : {"com.p.one", "com.p.two", "com.p.three"})
        EXPECT_NE(all.find("href=\"../" + std::string(id) + ".html\""), std::string::npos) << all;

    // A second build finds everything in place.
    r = build("");
    EXPECT_NE(r.output.find("promoted apps: 0 written, 7 unchanged"), std::string::npos) << r.output;
}

TEST_F(TwinformPublisherPages, AMalformedAppsJsonFailsTheBuildAndNamesTheFault) {
    struct Case {
        const char* json;
        const char* says;
    };
    // An app id becomes part of file names, so ../up would leave the icons folder, and a repeated
    // id would make two apps share one icon and page.
    const std::vector<Case> cases = {
        {R"({"publisher": "P", "apps": [{"id": "../up", "name": "n", "colours": ["#000000", "#ffffff"]}]})", "app id \"../up\""},
        {R"({"publisher": "P", "apps": [{"id": "a", "name": "n", "colours": ["#000000", "#ffffff"]},
            {"id": "a", "name": "m", "colours": ["#000000", "#ffffff"]}]})", "listed twice"},
        {R"({"publisher": "P", "apps": [{"id": "a", "name": "n", "colours": ["red", "#ffffff"]}]})", "#rrggbb"},
        {R"({"publisher": "a/b", "apps": []})", "\"publisher\""},
        {R"({"apps": []})", "expected {\"publisher\""},
        {"{", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // Without this, files left by an earlier case could decide the check on out/icons.
        fs::remove_all(dir / "out");
        writeFile(dir / "src" / "apps.json", c.json);
        const auto r = build("");
        EXPECT_EQ(r.code, 1) << c.json << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.json << "\n" << r.output;
        // In the duplicate case the first app is valid by itself, so a missing icons folder shows
        // that the whole list is checked before the first icon is written.
        EXPECT_FALSE(fs::exists(dir / "out" / "icons")) << c.json;
    }
}

}  // namespace
