// Icons from a hostile or failing server: bodies that are not pictures, pictures far too large, addresses
// holding control characters, an icon that keeps failing while a rotating widget shows, a cache that cannot be
// written.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IconTest.h"
#include "publisher/IconCache.h"
#include "publisher/IconRetries.h"
#include "publisher/sdk/BrevantAds.h"

namespace {

using namespace publishertest;
using ::testing::ElementsAre;
using PlomaraAdSdk::BrevantAds;
using publisher::IconRetries;

class IconLimits : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        server.set("/i/com.p.html.png", {200, "<html><body>not here</body></html>", "text/html"});
    }
};

TEST_F(IconLimits, ThePrefetcherCachesOnlyBodiesThatDecode) {
    BrevantAds::arlist = {icon("com.p.html"), icon("com.p.b")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 2; }));
    EXPECT_FALSE(fs::exists(cacheFile("com.p.html")));
    EXPECT_TRUE(fs::exists(cacheFile("com.p.b")));
    EXPECT_EQ(loggedCount(E("Icon not cached: the answer from " + icon("com.p.html") +
                            " is not an icon (unsupported image format (PNG or JPEG expected))")),
              1)
        << testing::PrintToString(lines());
}

TEST_F(IconLimits, APictureOverFourMegapixelsIsNeitherShownNorCached) {
    server.set("/i/com.p.huge.png", {200, pngBytes(2049, 2049, 10), "image/png"});  // 4.2 Mpx, a few KB
    BrevantAds::arlist = {icon("com.p.huge")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 1; }));
    EXPECT_FALSE(fs::exists(cacheFile("com.p.huge")));
    EXPECT_TRUE(logged(E("Icon not cached: the answer from " + icon("com.p.huge") +
                         " is not an icon (image too large (2049x2049))")));

    MiniADdIcon_script* w = widget(false);
    ASSERT_TRUE(runUntil([&] { return !w->gameObject()->activeSelf(); }));
    EXPECT_TRUE(logged(N("this run")));
    EXPECT_FALSE(fs::exists(cacheFile("com.p.huge")));
}

TEST_F(IconLimits, AnAddressWithControlCharactersIsSkippedAndThePrefetchGoesOn) {
    BrevantAds::arlist = {server.url("/i/com.p.t\tab.png"), server.url("/i/com.p.n\nl.png"), icon("com.p.b")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 3; }));
    EXPECT_TRUE(fs::exists(cacheFile("com.p.b")));
    EXPECT_TRUE(logged(E("Icon skipped: \"" + server.url("/i/com.p.t\\x09ab.png") +
                         "\" is not a web address that can be requested")))
        << testing::PrintToString(lines());
    EXPECT_TRUE(logged(E("Icon skipped: \"" + server.url("/i/com.p.n\\x0al.png") +
                         "\" is not a web address that can be requested")));
    EXPECT_THAT(server.requests(), ElementsAre("/i/com.p.b.png"));
}

TEST_F(IconLimits, AFailedCacheWriteIsLogged) {
    engine::Application::setPersistentDataPath((data.path() / "no-such-folder").string());
    BrevantAds::arlist = {icon("com.p.b")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 1; }));
    EXPECT_TRUE(logged(E("Icon cache file " + (data.path() / "no-such-folder/com.p.b.png").string() + " not written")))
        << testing::PrintToString(lines());
}

TEST_F(IconLimits, ARotatingWidgetBacksOffAnIconThatKeepsFailingAndStopsAskingForIt) {
    cache("com.p.a");
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(true);
    runGameSeconds(0.5);
    ASSERT_EQ(w->tempaddpackage, "com.p.a");
    // From now on the only other product's icon is missing on the server.
    BrevantAds::arlist = {server.url("/i/com.p.missing.png")};
    runGameSeconds(2.0);  // the search for the next product starts 2 s after the first draw
    ASSERT_TRUE(runUntil([&] { return requestsFor("/i/com.p.missing.png") == 1 && IconRetries::failures("com.p.missing") == 1; }));
    runGameSeconds(1.5);  // the first retry waits 2 s
    EXPECT_EQ(requestsFor("/i/com.p.missing.png"), 1);
    runGameSeconds(1.0);
    EXPECT_EQ(requestsFor("/i/com.p.missing.png"), 2);
    // A thousand seconds on screen (60,000 frames): a few requests in all, not one every few frames.
    runGameSeconds(1000);
    EXPECT_EQ(requestsFor("/i/com.p.missing.png"), IconRetries::kMaxAttempts);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->tempaddpackage, "com.p.a");
}

}  // namespace
