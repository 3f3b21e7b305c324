// The ad facade and the scene components that call it, through the house ad-mediation service: which calls
// reach the service in which order, the single-instance rule, the icon refresh cycle, the store links and the
// reward counters. Also the two small ad helpers of the icon widget's family (SwapIcon, NativePanel).

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PublisherRuntime.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "publisher/BackToMainMenuAd.h"
#include "publisher/LoadingAd.h"
#include "publisher/MoreGames.h"
#include "publisher/NativePanel.h"
#include "publisher/PanelAds.h"
#include "publisher/PlayerPrefManager.h"
#include "publisher/PlomaraAds.h"
#include "platform/engine/prefs/Prefs.h"
#include "publisher/PlomaraIconAd.h"
#include "publisher/PlomaraNativeAd.h"
#include "publisher/PrivacyPolicyAd.h"
#include "publisher/RateUS.h"
#include "publisher/SelectionSceneAds.h"
#include "publisher/ShowSmartBanner.h"
#include "publisher/SwapIcon.h"

namespace {

using namespace publishertest;
using ::testing::ElementsAre;
using services::AdCallLog;
using services::AdMediation;
using Calls = std::vector<std::string>;

// The ad facade and the scene components run in a live world, and the tests read back what they
// asked of the ad service. Each request leaves a text such as "ShowBanner 5" in AdCallLog; a test
// notes the count as a mark, acts, and compares what came after it. The components reach the
// service through a PlomaraAds instance, so facade() comes before they are shown, except where its
// absence is the subject. What the player would see is checked through the placeholder objects in
// the world, often after a tick because objects are not removed at once.
class AdFacade : public RuntimeTest {
protected:
    // The tick lets the facade start, so its own Initialize and HideBanner calls are already
    // logged when the test takes its mark.
    PlomaraAds* facade(const std::string& name = "Ads") {
        auto* ads = world.createObject(name)->addComponent<PlomaraAds>();
        tick();
        return ads;
    }
    // An inactive object with one component of T, set up by `configure`, then shown.
    template <typename T>
    T* placed(const std::string& name, const std::function<void(T&)>& configure = {}) {
        engine::GameObject* go = world.createObject(name);
        // Switched off before the component is added, so that nothing runs until configure has set
        // the indices. The object is returned still inactive; the caller's setActive(true) is what
        // sets off the calls.
        go->setActive(false);
        T* c = go->addComponent<T>();
        if (configure) configure(*c);
        return c;
    }
    // The mark must be an earlier AdCallLog::count() with no clear() since, or the start would lie
    // beyond the end of the list.
    Calls since(std::size_t mark) {
        Calls all = AdCallLog::calls();
        return Calls(all.begin() + static_cast<long>(mark), all.end());
    }
};

// The consent handed to the service is the player's stored choice, whatever the scene's value.
TEST_F(AdFacade, StartUpInitialisesTheServiceWithThePlayersConsentThenHidesTheBanner) {
    for (const bool agreed : {false, true}) {
        AdCallLog::clear();
        // Forgets the instance of the previous round, so that each round starts like a first
        // launch.
        PlomaraAds::resetForTests();
        engine::Prefs::setInt("ConsentAd", 1);
        // This is the stored choice that counts: start-up copies it into userConsent and into
        // ConsentValue as 0 or 1, both checked below.
        engine::Prefs::setInt("Ads.Personalised", agreed ? 1 : 0);
        auto* ads = world.createObject("Ads")->addComponent<PlomaraAds>();
        tick();
        EXPECT_THAT(AdCallLog::calls(), ElementsAre(agreed ? "Initialize true" : "Initialize false", "HideBanner"));
        EXPECT_EQ(AdMediation::userConsent(), agreed);
        EXPECT_EQ(ads->userConsent, agreed);
        EXPECT_EQ(engine::Prefs::getInt("ConsentValue"), agreed ? 1 : 0);
        // The facade has to be gone before the next round, since a second one would give way to
        // it.
        engine::destroy(ads->gameObject());
        tick();
    }
    EXPECT_TRUE(logged(N("Ad mediation initialised")));
    EXPECT_TRUE(logged(N("HideBanner")));
}

TEST_F(AdFacade, ShowSmartBannerHidesTheCurrentBannerFirstSoOnlyTheLastStays) {
    PlomaraAds* ads = facade();
    const auto mark = AdCallLog::count();
    ads->ShowSmartBanner(2);
    ads->ShowSmartBanner(5);
    tick();
    EXPECT_THAT(since(mark), ElementsAre("HideBanner", "ShowBanner 2", "HideBanner", "ShowBanner 5"));
    int banners = 0;
    world.forEachObject([&](engine::GameObject& go) {
        // Objects already marked destroyed can still be visited, so they are left out of the
        // count.
        if (go.name() == AdMediation::kBannerObject && !go.isDestroyed()) ++banners;
    });
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(loggedCount(N("ShowSmartBanner")), 2);
}

TEST_F(AdFacade, TheHideAdsSettingKeepsEveryPlaceholderAway) {
    PlomaraAds* ads = facade();
    // Set after the facade has started: the setting takes effect on the next request without a
    // restart.
    engine::Prefs::setInt(AdMediation::kHideAdsKey, 1);
    EXPECT_TRUE(ads->IsHideAds());
    engine::GameObject* slot = world.createObject("Slot");
    ads->ShowSmartBanner(1);
    ads->ShowInterstitial(1);
    ads->ShowAdIcon(slot, 1);
    tick();
    EXPECT_EQ(world.find(AdMediation::kBannerObject), nullptr);
    EXPECT_EQ(world.find(AdMediation::kInterstitialObject), nullptr);
    EXPECT_EQ(slot->childCount(), 0);
    // The request still reaches the service and is logged; only the placeholder is held back.
    EXPECT_EQ(AdCallLog::calls().back(), "ShowAdIcon 1");
}

TEST_F(AdFacade, AnInterstitialCoversTheScreenUntilClosedOrItsTimeIsUp) {
    PlomaraAds* ads = facade();
    ads->ShowInterstitial(3);
    tick();
    engine::GameObject* shown = world.find(AdMediation::kInterstitialObject);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    // A tenth of a second past the limit, so the interstitial must have closed by itself.
    runGameSeconds(AdMediation::kFullScreenSeconds + 0.1);
    EXPECT_EQ(world.find(AdMediation::kInterstitialObject), nullptr);

    // The second one is closed by its button, well before its time is up.
    ads->ShowInterstitial(3);
    tick();
    auto* close = world.find(std::string("/") + AdMediation::kInterstitialObject + "/Backdrop/Card/Close");
    ASSERT_NE(close, nullptr);
    close->getComponent<engine::ui::Button>()->click();
    tick();
    EXPECT_EQ(world.find(AdMediation::kInterstitialObject), nullptr);
}

// The first activation shows only the banner and sets the static isBack; the next one finds it set
// and puts the interstitial before the banner. Being static, the flag belongs to no single
// component and lasts beyond the object that set it.
TEST_F(AdFacade, BackToMainMenuAdShowsAnInterstitialFromItsSecondActivationOn) {
    facade();
    auto* back = placed<BackToMainMenuAd>("Back", [](auto& c) { c.sceneIndex = 4; });
    auto mark = AdCallLog::count();
    back->gameObject()->setActive(true);
    EXPECT_THAT(since(mark), ElementsAre("HideBanner", "ShowBanner 4"));
    EXPECT_TRUE(BackToMainMenuAd::isBack);
    back->gameObject()->setActive(false);
    mark = AdCallLog::count();
    back->gameObject()->setActive(true);
    EXPECT_THAT(since(mark), ElementsAre("ShowInterstitial 4", "HideBanner", "ShowBanner 4"));
}

TEST_F(AdFacade, EachSceneComponentMakesItsCallsWhenShownHiddenAndDestroyed) {
    facade();
    // Expected calls for activation, for deactivation, and for what destruction adds on top of
    // deactivation.
    struct Case {
        std::string name;
        std::function<engine::Component*()> make;
        Calls shown, hidden, destroyed;
    };
    const std::vector<Case> cases = {
        {"ShowSmartBanner", [&] { return placed<ShowSmartBanner>("a", [](auto& c) { c.sceneIndex = 1; }); },
         {"HideBanner", "ShowBanner 1"}, {}, {}},
        {"LoadingAd", [&] { return placed<LoadingAd>("b", [](auto& c) { c.sceneIndex = 2; }); },
         {"HideBanner", "ShowBanner 2"}, {"HideBanner"}, {"HideBanner"}},
        {"SelectionSceneAds", [&] { return placed<SelectionSceneAds>("c", [](auto& c) { c.sceneIndex = 3; }); },
         {"ShowInterstitial 3", "HideBanner", "ShowBanner 3"}, {}, {}},
        {"PanelAds",
         [&] {
             // Two placements: 5 serves the banner and interstitial while the panel is open, 6 the
             // banner that returns when it closes.
             return placed<PanelAds>("d", [](auto& c) {
                 c.PanelAdsIndex = 5;
                 c.SmartBannerIndex = 6;
             });
         },
         {"HideBanner", "ShowBanner 5", "ShowInterstitial 5"}, {"HideBanner", "ShowBanner 6"}, {}},
        {"PrivacyPolicyAd", [&] { return placed<PrivacyPolicyAd>("e", [](auto& c) { c.sceneIndex = 7; }); },
         {"HideBanner"}, {"HideBanner", "ShowBanner 7"}, {}},
        {"PlomaraNativeAd", [&] { return placed<PlomaraNativeAd>("f", [](auto& c) { c.sceneIndex = 8; }); },
         {"ShowNativeAd 8"}, {"HideNativeAd 8"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Component* component = c.make();
        auto mark = AdCallLog::count();
        component->gameObject()->setActive(true);
        EXPECT_EQ(since(mark), c.shown);
        mark = AdCallLog::count();
        component->gameObject()->setActive(false);
        EXPECT_EQ(since(mark), c.hidden);
        // Shown again so that it is destroyed while visible. The mark is taken after this, which
        // keeps the repeated show calls out of the comparison.
        component->gameObject()->setActive(true);
        mark = AdCallLog::count();
        engine::destroy(component);
        tick();
        Calls gone = since(mark);
        // A component destroyed while shown is first hidden.
        Calls expected = c.hidden;
        // LoadingAd shows the difference: hiding gives one HideBanner and destruction another, so
        // two are expected. For PanelAds only the hide calls, HideBanner and ShowBanner 6, remain.
        expected.insert(expected.end(), c.destroyed.begin(), c.destroyed.end());
        EXPECT_EQ(gone, expected);
    }
    // The PrivacyPolicyAd in the table was given placement 7, so the complaint about a missing one
    // must not appear.
    EXPECT_FALSE(logged(E("Add Scene Index in PrivacyPolicyAd")));
}

TEST_F(AdFacade, APrivacyPolicyAdWithoutAPlacementStillHidesTheBanner) {
    facade();
    // No configure function is passed, so sceneIndex keeps its default, which the component
    // reports as not set.
    auto* privacy = placed<PrivacyPolicyAd>("p");
    const auto mark = AdCallLog::count();
    privacy->gameObject()->setActive(true);
    EXPECT_TRUE(logged(E("Add Scene Index in PrivacyPolicyAd")));
    EXPECT_THAT(since(mark), ElementsAre("HideBanner"));
}

TEST_F(AdFacade, ComponentsThatNeedTheFacadeReportItsAbsence) {
    auto* banner = placed<ShowSmartBanner>("a");
    banner->gameObject()->setActive(true);
    EXPECT_TRUE(AdCallLog::calls().empty());
    bool reported = false;
    // Searched as part of a line, because only the error's name and the component are fixed here.
    for (const auto& l : lines()) reported |= l.find("MissingReferenceError in ShowSmartBanner") != std::string::npos;
    EXPECT_TRUE(reported);
    // The icon and native slots go quietly without one.
    placed<PlomaraIconAd>("i")->gameObject()->setActive(true);
    placed<PlomaraNativeAd>("n")->gameObject()->setActive(true);
    // Nine seconds is longer than the icon's first wait, which ends within 8.2 seconds in the
    // refresh test, so a cycle running without a facade would have had time to make its next call.
    runGameSeconds(9);
    EXPECT_TRUE(AdCallLog::calls().empty());
}

TEST_F(AdFacade, AnIconAdLeftVisibleFor20SecondsIsReplacedTwice) {
    facade();
    auto* icon = placed<PlomaraIconAd>("Icon", [](auto& c) { c.sceneIndex = 4; });
    const auto mark = AdCallLog::count();
    icon->gameObject()->setActive(true);
    EXPECT_EQ(icon->gameObject()->childCount(), 1);
    runGameSeconds(8.2);
    EXPECT_THAT(since(mark), ElementsAre("ShowAdIcon 4", "HideAdIcon 4"));
    runGameSeconds(11.8);  // 20 seconds
    EXPECT_THAT(since(mark), ElementsAre("ShowAdIcon 4", "HideAdIcon 4", "ShowAdIcon 4", "HideAdIcon 4", "ShowAdIcon 4"));
    tick();
    int icons = 0;
    // A replaced icon may still be listed as a child although marked destroyed, so only the live
    // ones count.
    for (auto* child : icon->gameObject()->children()) icons += child->isDestroyed() ? 0 : 1;
    EXPECT_EQ(icons, 1);

    // Hidden, the cycle stops; the waits follow the time scale.
    icon->gameObject()->setActive(false);
    // Taken after the deactivation, so that any call made by hiding itself is not mistaken for a
    // cycle that goes on.
    const auto hidden = AdCallLog::count();
    runGameSeconds(20);
    EXPECT_THAT(since(hidden), ElementsAre());
}

TEST_F(AdFacade, ASecondFacadeGivesWayAndTheFirstStaysTheInstance) {
    PlomaraAds* first = facade("First");
    EXPECT_EQ(PlomaraAds::Instance(), first);
    auto* second = world.createObject("Second")->addComponent<PlomaraAds>();
    tick();
    EXPECT_EQ(PlomaraAds::Instance(), first);
    // The whole object of the second facade goes, not just its component.
    EXPECT_EQ(world.find("Second"), nullptr);
    EXPECT_EQ(AdCallLog::count(), 2u);  // only the first initialised the service
    (void)second;
    // Once the instance is gone the next one found takes its place.
    engine::destroy(first->gameObject());
    tick();
    EXPECT_EQ(PlomaraAds::Instance(), nullptr);
    // The second facade is already gone by now, so a new one is created to take the empty place.
    PlomaraAds* third = facade("Third");
    EXPECT_EQ(PlomaraAds::Instance(), third);
}

TEST_F(AdFacade, InstanceFindsAFacadeThatWasNeverSet) {
    EXPECT_EQ(PlomaraAds::Instance(), nullptr);
    auto* ads = world.createObject("Ads")->addComponent<PlomaraAds>();
    // Clears the stored instance while the component stays in the world, so Instance() has to
    // search for it.
    PlomaraAds::resetForTests();
    EXPECT_EQ(PlomaraAds::Instance(), ads);
}

TEST_F(AdFacade, RateAndMoreAppsButtonsOpenTheStoreLinks) {
    // A phone's store links (a desktop's pages are the store links' own test).
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    facade();
    AGameUtils::PACKAGE_NAME = "com.twinform.game";
    AGameUtils::MORE_APPS_DN = "Plomara Games";
    auto make = [&](const std::string& name) {
        engine::GameObject* go = world.createObject(name);
        // The button goes on first, since RateUS and MoreGames are tested through the button of
        // their own object.
        go->addComponent<engine::ui::Button>();
        return go;
    };
    engine::GameObject* rate = make("Rate");
    rate->addComponent<RateUS>();
    engine::GameObject* more = make("More");
    more->addComponent<MoreGames>();
    // Lets both components start before the first click.
    tick();
    rate->getComponent<engine::ui::Button>()->click();
    EXPECT_EQ(engine::Application::openedLinks().back(), "market://details?id=com.twinform.game");
    more->getComponent<engine::ui::Button>()->click();
    EXPECT_EQ(engine::Application::openedLinks().back(), "market://search?q=pub:Plomara Games");
    const auto all = lines();
    // The iterators compare by position in the log, so the RateUs line has to come before the
    // MoreApps line.
    EXPECT_LT(std::find(all.begin(), all.end(), N("RateUs")), std::find(all.begin(), all.end(), N("MoreApps")));
}

TEST_F(AdFacade, RewardCountersAddToTheStoredValues) {
    auto* prefs = world.createObject("Prefs")->addComponent<PlayerPrefManager>();
    tick();
    EXPECT_TRUE(logged(N("initialized PlayerPrefManager")));
    EXPECT_EQ(PlayerPrefManager::Instance(), prefs);
    prefs->SetGameCoins(5);
    // The same amount twice: the calls add up to 10, where an overwrite would leave 5.
    prefs->SetGameCoins(5);
    EXPECT_EQ(engine::Prefs::getInt("Coins"), 10);
    // Coins, diamonds and gems in that order; the one coin goes on top of the 10, giving 11.
    prefs->SetGameReward(1, 2, 3);
    EXPECT_EQ(prefs->GetGameCoins(), 11);
    EXPECT_EQ(prefs->GetGameDiamonds(), 2);
    EXPECT_EQ(prefs->GetGameGems(), 3);
    world.createObject("Prefs2")->addComponent<PlayerPrefManager>();
    tick();
    // As with the facade, a later manager is removed with its object and the first stays the
    // instance.
    EXPECT_EQ(world.find("Prefs2"), nullptr);
    EXPECT_EQ(PlayerPrefManager::Instance(), prefs);
}

TEST_F(AdFacade, ANativeAdShowsInsideItsPanelUntilHidden) {
    facade();
    auto* native = placed<PlomaraNativeAd>("Panel", [](auto& c) { c.sceneIndex = 8; });
    native->gameObject()->setActive(true);
    ASSERT_EQ(native->gameObject()->childCount(), 1);
    // The placeholder is a child of the component's own object, which is how the ad ends up inside
    // the panel.
    EXPECT_EQ(native->gameObject()->child(0)->name(), AdMediation::kNativeObject);
    native->gameObject()->setActive(false);
    // The placeholder is removed with the frame, so the child count is read after a tick.
    tick();
    EXPECT_EQ(native->gameObject()->childCount(), 0);
}

TEST_F(AdFacade, RewardedVideosAreAvailableOnceLoaded) {
    PlomaraAds* ads = facade();
    EXPECT_FALSE(ads->IsRewardedVideoAvailable(2));
    ads->LoadRewardedVideo(2);
    EXPECT_TRUE(ads->IsRewardedVideoAvailable(2));
    ads->ShowRewardedVideo(2);
    // Showing uses up the loaded video at once, before any tick; another show needs another load.
    EXPECT_FALSE(ads->IsRewardedVideoAvailable(2));
    tick();
    EXPECT_NE(world.find(AdMediation::kRewardedObject), nullptr);
}

TEST_F(AdFacade, SwapIconHidesItsFirstChildForHalfASecondEverySixAndAHalf) {
    facade();
    engine::GameObject* go = world.createObject("Swap");
    go->setActive(false);
    engine::GameObject* child = world.createObject("Icon");
    // Parented while the object is still inactive, so the cycle finds its first child when it
    // starts.
    child->setParent(go, false);
    go->addComponent<SwapIcon>();
    go->setActive(true);
    runGameSeconds(5.9);
    EXPECT_TRUE(child->activeSelf());
    runGameSeconds(0.2);
    EXPECT_FALSE(child->activeSelf());
    runGameSeconds(0.5);
    EXPECT_TRUE(child->activeSelf());
    // The child came back at 6.5 seconds, so the next hide falls at 12.5, and the clock now stands
    // at 12.6.
    runGameSeconds(6.0);
    EXPECT_FALSE(child->activeSelf());
    go->setActive(false);
    go->setActive(true);
    EXPECT_FALSE(child->activeSelf());  // stopped mid-cycle: the child shows again with the next cycle
    // The restarted cycle waits its 6 seconds from the beginning and shows the child at 6.5, just
    // inside this run.
    runGameSeconds(6.6);
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(AdFacade, SwapIconStaysHiddenWhenAdsAreHidden) {
    facade();
    // Set before activation, because the component reads it when shown and then switches its own
    // object off, without waiting for a tick.
    engine::Prefs::setInt(AdMediation::kHideAdsKey, 1);
    engine::GameObject* go = world.createObject("Swap");
    go->setActive(false);
    go->addComponent<SwapIcon>();
    go->setActive(true);
    EXPECT_FALSE(go->activeSelf());
}

// Adds three scenes, each with a closed panel and its close button, because NativePanel's event
// carries the index of the active scene. Loading a scene runs its builder, which leaves the new
// objects in panel_ and cross_.
class NativePanelScene : public AdFacade {
protected:
    void SetUp() override {
        AdFacade::SetUp();
        for (int i = 0; i < 3; ++i)
            world.buildList().add("Scene" + std::to_string(i), [this](engine::Scene& scene, std::string&) {
                engine::GameObject* panel = world.createObject("Panel", &scene);
                panel->setActive(false);
                engine::GameObject* cross = world.createObject("Cross", &scene);
                cross->setParent(panel, false);
                // Starts hidden, so that seeing it active later can only be the panel's doing.
                cross->setActive(false);
                panel->addComponent<NativePanel>()->Cross = cross;
                panel_ = panel;
                cross_ = cross;
                return true;
            });
        // The last of the three, so the index in the event is 2 and cannot be confused with a
        // default of 0.
        ASSERT_TRUE(world.loadNow(2));
    }
    // Null until a scene is loaded. Both objects belong to the scene; the fixture only points at
    // them.
    engine::GameObject* panel_ = nullptr;
    engine::GameObject* cross_ = nullptr;
};

TEST_F(NativePanelScene, FiveSecondsAfterOpeningTheCloseButtonShowsAndTheEventNamesTheScene) {
    engine::GameObject* panel = panel_;
    engine::GameObject* cross = cross_;
    ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 2);
    panel->setActive(true);
    // Checks at 4.9 and 5.1 seconds bracket the five-second wait, with the button and the event
    // both absent before it and both present after.
    runGameSeconds(4.9);
    EXPECT_FALSE(cross->activeSelf());
    EXPECT_TRUE(services::AnalyticsLog::events().empty());
    runGameSeconds(0.2);
    EXPECT_TRUE(cross->activeSelf());
    EXPECT_THAT(services::AnalyticsLog::events(), ElementsAre("NativeAd_OnScene2"));

    panel->setActive(false);
    // Closing hides the button at once, so the next opening has to wait for it again.
    EXPECT_FALSE(cross->activeSelf());
    panel->setActive(true);
    runGameSeconds(3);
    panel->setActive(false);
    // Closed after 3 seconds, the panel must drop its wait: 8 seconds after the second opening
    // there is still only the first event.
    runGameSeconds(5);
    EXPECT_EQ(services::AnalyticsLog::count(), 1u);
}

}  // namespace
