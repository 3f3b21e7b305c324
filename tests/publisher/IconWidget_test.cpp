// The cross-promotion icon: choosing and showing a product from the icon cache or the network, the store link,
// closing for 11 seconds, the rotation with its real-time routines; the prefetcher; the cache's file names.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "IconTest.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "publisher/IconCache.h"
#include "publisher/LoadAdIcon.h"
#include "publisher/MiniADdIcon_script.h"
#include "publisher/sdk/BrevantAds.h"

namespace {

using namespace publishertest;
using ::testing::ElementsAre;
using PlomaraAdSdk::BrevantAds;
using publisher::IconCache;

class IconWidget : public IconTest {
protected:
    engine::ui::Image* imageOf(MiniADdIcon_script* w) { return w->gameObject()->getComponent<engine::ui::Image>(); }
    bool shown(MiniADdIcon_script* w) { return imageOf(w)->enabled() && imageOf(w)->sprite; }
    // Real seconds from now, one frame at a time (the widget's timers run on real time).
    void runRealSeconds(double seconds) { runGameSeconds(seconds); }
};

TEST_F(IconWidget, ACachedIconIsShownWithoutAnyRequestAndADeletedOneIsFetchedAgain) {
    cache("com.p.a");
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(false);
    tick(3);
    EXPECT_TRUE(shown(w));
    EXPECT_EQ(w->tempaddpackage, "com.p.a");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(logged(N("Count-1")));

    // With the file gone, the second showing can succeed only by a download. This proves that the
    // widget looks in the cache again after closing instead of keeping its earlier sprite.
    fs::remove(cacheFile("com.p.a"));
    w->OnCrossbtn();
    EXPECT_FALSE(w->gameObject()->activeSelf());
    runGameSeconds(11.2);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    ASSERT_TRUE(runUntil([&] { return shown(w); }));
    EXPECT_THAT(server.requests(), ElementsAre("/i/com.p.a.png"));
    EXPECT_TRUE(fs::exists(cacheFile("com.p.a")));
}

TEST_F(IconWidget, TheCloseButtonHidesItForElevenSecondsOfGameTime) {
    cache("com.p.a");
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(false);
    tick(3);
    w->OnCrossbtn();
    runGameSeconds(10.9);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // Paused, the close timer stands still.
    engine::Time::setTimeScale(0);
    // If the paused second counted, the timer would stand at 11.9 s and the widget would be back.
    // Only the 0.2 s after the pause take it from 10.9 to 11.1 s, past the limit of 11.
    runGameSeconds(1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    engine::Time::setTimeScale(1);
    runGameSeconds(0.2);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    tick(3);
    EXPECT_TRUE(shown(w));
    // A hidden widget's close button does nothing.
    w->gameObject()->setActive(false);
    // A timer started here would bring the widget back after 11 s, so the test waits 11.5 s to
    // rule that out.
    w->OnCrossbtn();
    runGameSeconds(11.5);
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(IconWidget, TappingOpensTheStorePageOfTheShownProduct) {
    cache("com.p.a");
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(false);
    tick(3);
    w->OnMiniaddicon();
    ASSERT_FALSE(engine::Application::openedLinks().empty());
    EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=com.p.a");
}

// Draws of the generator that `draws` calls of Random::range(0, 1) leave behind.
int afterDraws(std::uint64_t seed, int draws) {
    engine::Random::seed(seed);
    for (int i = 0; i < draws; ++i) (void)engine::Random::range(0, 1);
    return engine::Random::range(0, 1 << 30);
}

TEST_F(IconWidget, WithOnePromotedAppARotatingWidgetDrawsThirteenTimesAndSlidesToTheSameIcon) {
    cache("com.p.a");
    BrevantAds::arlist = {icon("com.p.a")};
    const std::uint64_t seed = 77;
    const int after14 = afterDraws(seed, 14);
    ASSERT_NE(after14, afterDraws(seed, 13));
    ASSERT_NE(after14, afterDraws(seed, 15));

    engine::Random::seed(seed);
    MiniADdIcon_script* w = widget(true);
    const engine::Vec3 home = w->transform().localPosition();
    runRealSeconds(3);  // the first draw, then 2 s later the search for the next product
    EXPECT_TRUE(w->nextReady());
    EXPECT_EQ(w->switchtempaddpackage, "com.p.a");
    EXPECT_EQ(w->recursivecalls, 0);
    // One draw for the shown product and thirteen for the next.
    const int seen = engine::Random::range(0, 1 << 30);
    EXPECT_EQ(seen, after14);

    engine::Random::seed(seed + 1);
    runRealSeconds(1.2);  // 4 s after the draw the slide starts; it takes width / speed = 0.5 s
    EXPECT_EQ(w->step, MiniADdIcon_script::Step::Sliding);
    EXPECT_LT(w->transform().localPosition().x, home.x);
    EXPECT_FLOAT_EQ(w->endMarker.x, -100);
    runRealSeconds(0.5);
    EXPECT_NE(w->step, MiniADdIcon_script::Step::Sliding);
    EXPECT_EQ(w->transform().localPosition(), home);
    EXPECT_EQ(w->tempaddpackage, "com.p.a");
    EXPECT_TRUE(w->nextReady());  // the following product was loaded at once: thirteen draws again
    const int seenAgain = engine::Random::range(0, 1 << 30);
    EXPECT_EQ(seenAgain, afterDraws(seed + 1, 13));

    runRealSeconds(2);  // and 2 seconds later the next slide
    EXPECT_EQ(w->step, MiniADdIcon_script::Step::Sliding);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(IconWidget, ASlideDueWhenTheWidgetClosedIsNotCarriedIntoItsFreshStart) {
    cache("com.p.a");
    server.set("/i/com.p.slow.png", {200, pngBytes(4, 4, 30), "image/png", /*held=*/true});
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(true);
    runRealSeconds(0.5);
    ASSERT_EQ(w->tempaddpackage, "com.p.a");
    BrevantAds::arlist = {icon("com.p.slow")};
    runRealSeconds(4);  // the next icon is still on its way when the slide falls due
    ASSERT_EQ(w->step, MiniADdIcon_script::Step::SlideDue);

    w->OnCrossbtn();
    BrevantAds::arlist = {icon("com.p.a")};
    runGameSeconds(11.1);
    ASSERT_TRUE(w->gameObject()->activeSelf());
    // Shown again it starts afresh: a new draw, the next icon 2 s later, the slide 4 s after the draw.
    // (Had the closed widget kept the due slide, it would start the moment the next icon is ready, at 2 s.)
    runRealSeconds(2.3);
    EXPECT_EQ(w->step, MiniADdIcon_script::Step::NextReady);
    runRealSeconds(1.9);
    EXPECT_EQ(w->step, MiniADdIcon_script::Step::Sliding);
}

TEST_F(IconWidget, AfterARotationTheLinkIsThatOfTheProductNowShown) {
    cache("com.p.a");
    cache("com.p.b");
    BrevantAds::arlist = {icon("com.p.a"), icon("com.p.b")};
    MiniADdIcon_script* w = widget(true);
    tick(3);
    const std::string first = w->tempaddpackage;
    runRealSeconds(5);
    ASSERT_NE(w->step, MiniADdIcon_script::Step::Sliding);
    EXPECT_NE(w->tempaddpackage, first);
    w->OnMiniaddicon();
    EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=" + w->tempaddpackage);
    // The widget shows the sprite the child had; the child already holds the following product.
    EXPECT_EQ(imageOf(w)->sprite.get(), w->tempaddsprite.get());
    EXPECT_EQ(w->child->getComponent<engine::ui::Image>()->sprite.get(), w->switchtempaddsprite.get());
}

TEST_F(IconWidget, AFailedDownloadHidesTheWidget) {
    // The server has no route for this path and answers 404. The widget must hide, and the error
    // answer must not be stored as an icon.
    BrevantAds::arlist = {server.url("/i/com.p.missing.png")};
    MiniADdIcon_script* w = widget(false);
    ASSERT_TRUE(runUntil([&] { return !w->gameObject()->activeSelf(); }));
    EXPECT_TRUE(logged(N("this run")));
    EXPECT_FALSE(fs::exists(cacheFile("com.p.missing")));
}

TEST_F(IconWidget, OnlyWebAddressesAreFetched) {
    BrevantAds::arlist = {"file:///etc/com.p.secret.png"};
    MiniADdIcon_script* w = widget(false);
    ASSERT_TRUE(runUntil([&] { return !w->gameObject()->activeSelf(); }));
    EXPECT_TRUE(logged(N("this run")));
}

TEST_F(IconWidget, AnAddressWithoutAUsableProductIsSkippedWithOneLine) {
    // The widget's own rule keeps an address without "." whole, slashes and all.
    BrevantAds::arlist = {"http://localhost/icon"};
    MiniADdIcon_script* w = widget(false);
    ASSERT_TRUE(runUntil([&] { return !w->gameObject()->activeSelf(); }));
    EXPECT_EQ(loggedCount(E("Icon skipped: no usable product identifier in \"http://localhost/icon\"")), 1);
    EXPECT_TRUE(server.requests().empty());
    std::vector<std::string> files;
    // The walk is recursive because a name with slashes could also have created folders, and those
    // would count as entries here.
    for (const auto& e : fs::recursive_directory_iterator(data.path())) files.push_back(e.path().string());
    EXPECT_TRUE(files.empty());
}

TEST_F(IconWidget, OnAndroidWithoutCandidatesItHidesItself) {
    MiniADdIcon_script* w = widget(false);
    tick(2);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    w->gameObject()->setActive(true);
    // No frame runs between activating and checking, so the widget has to hide again within
    // setActive itself.
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

// The desktop draws from the same candidate list as a phone.
TEST_F(IconWidget, OnTheDesktopItShowsACandidateToo) {
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    BrevantAds::arlist = {icon("com.p.a")};
    MiniADdIcon_script* w = widget(false);
    ASSERT_TRUE(runUntil([&] { return shown(w); }));
    EXPECT_EQ(w->tempaddpackage, "com.p.a");
    EXPECT_THAT(server.requests(), ElementsAre("/i/com.p.a.png"));
}

TEST(IconWidgetProductName, TheWidgetsVariantKeepsAnAddressWithoutSlashOrDot) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"https://cdn.example/i/com.plomara.one.png", "com.plomara.one"},
        {"http://localhost/icon", "http://localhost/icon"},
        {"https://cdn.example/i/icon", "icon"},
        {"com.plomara.one.png", "com.plomara.one.png"},
        {"http://h.example/dir.v2/icon", "icon"},
        {"", ""},
    };
    for (const auto& [address, product] : cases) EXPECT_EQ(MiniADdIcon_script::GetProductName(address), product) << address;
}

TEST(IconCacheNames, OnlyPlainFileNamesNameACacheFile) {
    // A name is refused if it is empty, is exactly "." or "..", or contains a slash, a backslash
    // or a zero byte. Dots inside a longer name are harmless, so "a..b" passes. The explicit
    // length 3 keeps the zero byte, where a plain literal would end at "a".
    const std::vector<std::pair<std::string, bool>> cases = {
        {"com.plomara.one", true}, {"icon", true},     {"", false},         {".", false},
        {"..", false},             {"a/b", false},     {"..\\x", false},    {std::string("a\0b", 3), false},
        {"...", true},             {"a..b", true},
    };
    for (const auto& [id, plain] : cases) EXPECT_EQ(IconCache::isPlainFileName(id), plain) << id;
    // This path stays set after the test, but the RuntimeTest fixtures set their own in SetUp.
    engine::Application::setPersistentDataPath("/data");
    EXPECT_EQ(IconCache::pathFor("com.p.a"), "/data/com.p.a.png");
    EXPECT_EQ(IconCache::pathFor("../../etc/x"), std::nullopt);
}

class Prefetch : public IconWidget {};

TEST_F(Prefetch, WalksTheListOnceInOrderSkippingCachedAndUnusableEntries) {
    cache("com.p.a");
    // The four entries take different ways: cached, unusable, downloaded, and cached by the
    // download just before. So com.p.b is listed twice but requested once, and iterateicon ends at
    // 4, the length of the list.
    BrevantAds::arlist = {icon("com.p.a"), "http://h.example/i/..png", icon("com.p.b"), icon("com.p.b")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 4; }));
    tick(3);
    EXPECT_THAT(server.requests(), ElementsAre("/i/com.p.b.png"));
    EXPECT_TRUE(fs::exists(cacheFile("com.p.b")));
    EXPECT_TRUE(logged(E("LoadAdIcon   iterateicon    0tempaddpackage   com.p.a")));
    EXPECT_TRUE(logged(E("LoadAdIcon   iterateicon    3tempaddpackage   com.p.b")));
    EXPECT_EQ(loggedCount(E("Icon skipped: no usable product identifier in \"http://h.example/i/..png\"")), 1);
    // These are the files that the names "." and ".." would give with ".png" added.
    EXPECT_FALSE(fs::exists(data.path() / "..png"));
    EXPECT_FALSE(fs::exists(data.path() / "...png"));
}

TEST_F(Prefetch, StopsAtTheFirstFailedDownloadUntilCalledAgain) {
    BrevantAds::arlist = {server.url("/i/com.p.missing.png"), icon("com.p.b")};
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    ASSERT_TRUE(runUntil([&] { return logged(N("Internet not connected-- couldnot find icon")); }));
    // After the failure, further frames would expose a late step to com.p.b. The index stays at 0,
    // on the entry that failed.
    runGameSeconds(0.3);
    EXPECT_EQ(p->iterateicon, 0);
    EXPECT_THAT(server.requests(), ElementsAre("/i/com.p.missing.png"));
}

TEST_F(Prefetch, KeepsItsObjectAcrossSceneLoads) {
    LoadAdIcon* p = prefetcher();
    EXPECT_EQ(p->gameObject()->scene(), &world.keptScene());
}

TEST_F(Prefetch, ALongRunOfUnusableEntriesDoesNotNest) {
    BrevantAds::arlist.assign(300, "http://h.example/i/.png");
    LoadAdIcon* p = prefetcher();
    p->loadAddsicon();
    // Each of the 300 entries has nothing before ".png", so the walk must get through all of them
    // without a download, logging one line for each.
    ASSERT_TRUE(runUntil([&] { return p->iterateicon == 300; }, 20, 0.001));
    EXPECT_EQ(loggedCount(E("Icon skipped: no usable product identifier in \"http://h.example/i/.png\"")), 300);
}

}  // namespace
