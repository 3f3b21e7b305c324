// What a player sees of the store links: a link a desktop cannot open puts a short notice up (and one log
// line) that goes after a few seconds; the "More games" list shows one row per promoted app, each opening its
// app's store page.

#include <gtest/gtest.h>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "publisher/AGameUtils.h"
#include "publisher/LinkNotice.h"
#include "publisher/PromotedAppsList.h"
#include "publisher/StoreLinks.h"
#include "publisher/PublisherRuntime.h"
#include "publisher/sdk/BrevantAds.h"

namespace {

using namespace publishertest;
using PlomaraAdSdk::BrevantAds;
using publisher::LinkNotice;
using publisher::StoreLinks;

class StoreLinksOnScreen : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
        AGameUtils::StoreDetailsPage = "http://pages.example/{id}.html";
        AGameUtils::StoreSearchPage = "";
        tick();
    }
    int notices() {
        int n = 0;
        world.forEachObject([&](engine::GameObject& go) {
            if (go.name() == LinkNotice::kObjectName && !go.isDestroyed()) ++n;
        });
        return n;
    }
};

TEST_F(StoreLinksOnScreen, ALinkADesktopCannotOpenShowsANoticeAndOneLogLineThenTheNoticeGoes) {
    StoreLinks::open("market://search?q=pub:Plomara Games");
    StoreLinks::open("market://search?q=pub:Plomara Games");
    tick();
    EXPECT_TRUE(engine::Application::openedLinks().empty());
    EXPECT_EQ(notices(), 1) << "one notice at a time";
    EXPECT_EQ(loggedCount(E("Cannot open link: market://search?q=pub:Plomara Games")), 2);
    auto* text = world.findObjectOfType<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, StoreLinks::kNoticeText);
    runGameSeconds(LinkNotice::kSeconds + 0.2);
    EXPECT_EQ(notices(), 0);

    // A page the settings name opens, and no notice comes up.
    StoreLinks::open("market://details?id=com.p.one");
    tick();
    EXPECT_EQ(engine::Application::openedLinks().back(), "http://pages.example/com.p.one.html");
    EXPECT_EQ(notices(), 0);
}

TEST_F(StoreLinksOnScreen, TheMoreGamesListHasARowPerPromotedAppThatOpensItsPage) {
    BrevantAds::arlist = {"http://h/i/com.p.one.png", "http://h/i/com.p.two.png", "http://h/i/com.p.one.png"};
    engine::GameObject* go = world.createObject("Apps");
    go->addComponent<engine::RectTransform>();
    auto* list = go->addComponent<PromotedAppsList>();
    tick();
    EXPECT_EQ(list->shown, (std::vector<std::string>{"com.p.one", "com.p.two"}));
    EXPECT_EQ(go->children().size(), 2u);
    list->open(1);
    EXPECT_EQ(engine::Application::openedLinks().back(), "http://pages.example/com.p.two.html");
    // Shown again, it follows the list as it is then.
    BrevantAds::arlist = {"http://h/i/com.p.three.png"};
    go->setActive(false);
    go->setActive(true);
    tick();
    EXPECT_EQ(list->shown, (std::vector<std::string>{"com.p.three"}));
    EXPECT_EQ(go->children().size(), 1u);
}

}  // namespace
