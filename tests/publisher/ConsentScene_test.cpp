// The consent screen of the game's own start-up scene (content/scenes/Consent.json with the shipped publisher
// content), driven by automation scripts: the first start, later starts, withdrawal; and the privacy texts.

#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PublisherRuntime.h"
#include "app/driver/Driver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "publisher/PrivacyTextGetter.h"
#include "publisher/Privacy_PolicyUIText.h"

namespace {

using namespace publishertest;
using ::testing::HasSubstr;

// Set at compile time. Tests that change a scene write to the copy in the temporary folder, so the
// shipped files stay as they are.
const fs::path kGameContent = TWINFORM_SOURCE_CONTENT_DIR;

// The game's start-up scene and publisher content, with a plain scene standing at build position 1.
class ConsentScene : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        // The publisher code keeps state in statics that outlive a test, so they are reset before
        // the first script as well as afterwards.
        resetRuntimeState();
        fs::create_directories(content.path() / "scenes");
        fs::copy_file(kGameContent / "scenes" / "Consent.json", content.path() / "scenes" / "Consent.json");
        fs::copy(kGameContent / "publisher", content.path() / "publisher", fs::copy_options::recursive);
        std::ofstream(content.path() / "scenes" / "Next.json") << R"({"objects": [{"name": "NextScreen"}]})";
        // The order of this list sets the build positions: Consent is 0 and Next is 1.
        std::ofstream(content.path() / "build.json")
            << R"({"scenes": [{"name": "Consent", "file": "scenes/Consent.json"},
                              {"name": "Next", "file": "scenes/Next.json"}]})";
    }
    void TearDown() override {
        resetRuntimeState();
        PublisherTest::TearDown();
    }
    // The tests take a code of 0 as success and print the output when it is anything else, since
    // the driver's text tells what went wrong.
    struct Run {
        int code;
        std::string output;
    };
    // The session keeps its stored settings in `store`, so a script can stand for one start of the game.
    Run script(const std::string& text) {
        driver::DriverOptions options;
        options.contentDir = content.path();
        // The store is shared with the fixture and so outlives the session. A ConsentAd written by
        // one script is there for the next one.
        options.prefs = store;
        // Put in front of each script, so that no run depends on a real connection.
        std::istringstream in("network offline\n" + text);
        std::ostringstream out;
        const int code = driver::runDriverScript(in, out, options);
        // The content path is a setting of the whole process, so it is put back before other tests
        // rely on it.
        engine::Application::setContentPath("content");
        return {code, out.str()};
    }
    // A new process: the publisher's statics start over, the stored settings stay.
    void restart() { resetRuntimeState(); }

    TempDir content{"consent"};
    // Google Test builds a new fixture object for each test, so settings carry over between the
    // scripts of one test but not between tests.
    std::shared_ptr<engine::PrefsStore> store = std::make_shared<engine::MemoryPrefsStore>();
};

TEST_F(ConsentScene, TheScenesOwnFileLoads) {
    // Loads the shipped file from its own folder rather than the copy, without the driver, so a
    // broken scene shows up here with the loader's own message.
    engine::World world;
    engine::ContentLoader loader(kGameContent);
    engine::Scene scene(world, "Consent", 0);
    std::string error;
    EXPECT_TRUE(loader.loadScene(scene, "scenes/Consent.json", error)) << error;
}

TEST_F(ConsentScene, FirstStartShowsThePagesAndOkGoesOnAfterSixSeconds) {
    // The tick button of page one opens page two, and that of page two closes it again. After OK
    // the splash has to stay for six seconds: "run 2" and "run 3.4" make 5.4 seconds with the
    // scene still Consent, and 0.8 more makes 6.2, by which time Next is loaded. The two frames
    // stepped before add only a little, so a change to the delay means changing these numbers
    // together.
    const Run r = script(R"(
load Consent
expect log contains normal "publisher/"
expect prefs GameId == "publisher/"
run 0.5
expect active /Canvas/ConsentPage1
expect active /Canvas/ConsentPage2 == false
expect active /Canvas/UserSplash == false
expect enabled /Canvas/ConsentPage1#Image
get value /Canvas#AdsConsentFirstController.imagePath1
get text /Canvas/ConsentPage1/Privacy/Text
tap /Canvas/ConsentPage1/TickButton
step 2
expect active /Canvas/ConsentPage2
expect enabled /Canvas/ConsentPage2#Image
tap /Canvas/ConsentPage2/TickButton
step 2
expect active /Canvas/ConsentPage2 == false
mark
tap /Canvas/ConsentPage1/OkButton
step 2
expect prefs ConsentAd == 1
expect active /Canvas/UserSplash
expect enabled /Canvas/UserSplash#Image
expect active /Canvas/ConsentPage1 == false
expect adcalls count "ShowBanner 0" == 1
expect log order "ShowSmartBanner"
expect adcalls last == "ShowBanner 0"
run 2
expect text /Canvas/UserSplash/Tip == "Switch to the jet form to reach zombies on the rooftops."
expect enabled /Canvas/UserSplash/Disclaimer#Image
run 3.4
expect scene == Consent
run 0.8
expect scene == Next
# The prefetcher stays for the scenes that follow.
expect exists /LoadAdIcon
expect exists /Publisher == false
)");
    EXPECT_EQ(r.code, 0) << r.output;
    // The "get" commands only print, so their values are checked here. The image path starts with
    // a temporary folder that differs from run to run, which leaves its end to compare.
    EXPECT_THAT(r.output, HasSubstr("publisher/ConsentS1.jpg\""));
    EXPECT_THAT(r.output, HasSubstr("text /Canvas/ConsentPage1/Privacy/Text = \"Privacy Policy"));
}

TEST_F(ConsentScene, LaterStartsShowTheSplashOnlyAndWithdrawalBringsThePagesBack) {
    // Plays the first start up to the consent, which leaves ConsentAd at 1 in the shared settings
    // for the scripts below.
    ASSERT_EQ(script("load Consent\nrun 0.3\ntap /Canvas/ConsentPage1/OkButton\nstep 2\n").code, 0);
    restart();
    // With consent stored, the six seconds run from the start of the scene: 0.5 and 5.3 make 5.8
    // with Consent still shown, and 0.4 more makes 6.2, when Next has loaded.
    Run r = script(R"(
expect prefs ConsentAd == 1
load Consent
run 0.5
expect active /Canvas/ConsentPage1 == false
expect active /Canvas/UserSplash
expect enabled /Canvas/UserSplash#Image
# The privacy text is not read in the start-up scene once consent is given.
expect text /Canvas/ConsentPage1/Privacy/Text == ""
run 5.3
expect scene == Consent
run 0.4
expect scene == Next
)");
    EXPECT_EQ(r.code, 0) << r.output;

    restart();
    r = script(R"(
load Consent
call /Canvas#AdsConsentFirstController.On_withdraw
expect prefs ConsentAd == 0
)");
    EXPECT_EQ(r.code, 0) << r.output;
    restart();
    // ConsentAd is 0 again, so page one returns. After 7.5 seconds the scene has not changed,
    // which shows that the way onward waits for consent and not for time alone.
    r = script(R"(
load Consent
run 0.5
expect active /Canvas/ConsentPage1
run 7
expect scene == Consent
call /Canvas#AdsConsentFirstController.On_consentokMainbutton
expect prefs ConsentAd == 1
)");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(ConsentScene, WithoutAFacadeTheScreenStillGoesOn) {
    // The same scene with its facade left out.
    std::ifstream in(content.path() / "scenes" / "Consent.json");
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Must match the shipped file to the last space, as it is found by plain text search. It takes
    // in the comma and the blanks up to the next component, so what remains is still valid JSON.
    // If the scene file is laid out differently, the assertion below stops the test before
    // anything is erased.
    const std::string facade = "{\n          \"type\": \"PlomaraAds\",\n          \"fields\": {\n            \"userConsent\": false\n          }\n        },\n        ";
    const auto at = scene.find(facade);
    ASSERT_NE(at, std::string::npos);
    scene.erase(at, facade.size());
    // Opening the file for writing empties it, which does no harm because the whole text is
    // already in the string.
    std::ofstream(content.path() / "scenes" / "Consent.json") << scene;
    // Consent is set in advance so that the splash path starts at once. The missing facade is
    // logged as a failure, but the timer still leads to the next scene.
    const Run r = script(R"(
prefs set ConsentAd int 1
load Consent
step 2
expect log contains normal "Pre Splash Screen Fail ShowBigBannerTopLeft"
run 6.2
expect scene == Next
)");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(ConsentScene, ContentAddressesJoinTheStoredGameIdAndTheNameWithoutASeparator) {
    // The two parts are simply joined: "abc/" with ConsentS1.jpg gives abc/ConsentS1.jpg, while
    // "abc" gives abcConsentS1.jpg. A game id that names a folder must therefore bring its own
    // slash.
    for (const auto& [gameId, ending] : std::vector<std::pair<std::string, std::string>>{
             {"abc/", "/abc/ConsentS1.jpg\""}, {"abc", "/abcConsentS1.jpg\""}}) {
        restart();
        // Read from the shipped scene in each round, because the copy already holds the id of the
        // round before and the search below would no longer find its text.
        std::ifstream in(kGameContent / "scenes" / "Consent.json");
        std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 12 is the length of the searched text: ten characters and two quotes. If the text were
        // not found, replace() would throw instead of changing another place.
        scene.replace(scene.find("\"publisher/\""), 12, "\"" + gameId + "\"");
        std::ofstream(content.path() / "scenes" / "Consent.json") << scene;
        // The game id is kept in the settings and the store is shared between rounds, so the id of
        // the round before has to be cleared first. Neither address leads to a file, so page one
        // stays hidden and the log reports filenotfound.
        const Run r = script("prefs clear\nload Consent\nget value /Canvas#AdsConsentFirstController.imagePath1\n"
                             "run 0.3\nexpect active /Canvas/ConsentPage1 == false\nlog\n");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(ending));
        EXPECT_THAT(r.output, HasSubstr("filenotfound"));
    }
}

// ---- privacy texts, in scenes of their own

class PrivacyTexts : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        contentFile("UserContent.txt", "Our privacy text.");
        contentImage("UserSplash.jpg");
        // Start gets position 0 and Later position 1, and the tests load them by these numbers.
        // The position matters because the text is withheld only in the start-up scene.
        for (const char* name : {"Start", "Later"}) {
            world.buildList().add(name, [this](engine::Scene& scene, std::string&) {
                engine::GameObject* go = world.createObject("Privacy", &scene);
                auto* text = go->addComponent<engine::ui::Text>();
                // Both entries point to the same text object, so one look at it is enough.
                go->addComponent<Privacy_PolicyUIText>()->privacyUI = {text, text};
                return true;
            });
        }
    }
    std::string shownText() {
        auto* text = world.findObjectOfType<engine::ui::Text>();
        // A marker for a missing text object, so that it is not mistaken for one that is there but
        // empty.
        return text ? text->text : "<none>";
    }
};

TEST_F(PrivacyTexts, TheTextIsReadOncePerProcessAndKeptForLaterScreens) {
    ASSERT_TRUE(world.loadNow(0));
    tick(2);
    EXPECT_EQ(shownText(), "Our privacy text.");
    // With the file gone a second read could not succeed, so the text on the next screen must be
    // the one kept in memory.
    fs::remove(content.path() / "pub/UserContent.txt");
    ASSERT_TRUE(world.loadNow(1));
    tick(2);
    EXPECT_EQ(shownText(), "Our privacy text.");
    EXPECT_TRUE(Privacy_PolicyUIText::check);
}

TEST_F(PrivacyTexts, TheStartUpScreenShowsNothingOnceConsentIsGiven) {
    engine::Prefs::setInt("ConsentAd", 1);
    ASSERT_TRUE(world.loadNow(0));
    tick(2);
    EXPECT_EQ(shownText(), "");
    // The skipped read is not marked as done. That is what lets the scene at position 1 read the
    // file after all.
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    ASSERT_TRUE(world.loadNow(1));
    tick(2);
    EXPECT_EQ(shownText(), "Our privacy text.");
}

TEST_F(PrivacyTexts, OnAndroidTheTextIsRequestedAndAMissingFileIsFileNotFound) {
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    ASSERT_TRUE(world.loadNow(1));
    // On Android the text arrives through a request and takes an unknown number of frames, so the
    // test waits for it instead of counting two ticks.
    ASSERT_TRUE(runUntil([&] { return shownText() == "Our privacy text."; }));
    // Drops the kept text. Without this the second load would show it and never ask for the
    // missing file.
    Privacy_PolicyUIText::resetForTests();
    fs::remove(content.path() / "pub/UserContent.txt");
    ASSERT_TRUE(world.loadNow(1));
    ASSERT_TRUE(runUntil([&] { return logged(N("filenotfound")); }));
    EXPECT_EQ(shownText(), "");
}

TEST_F(PrivacyTexts, AWrongPassPhraseEmptiesTheText) {
    // SetUp wrote the content file before this change, so the phrase no longer fits it. The result
    // is an empty text, not an error, and the read still counts as done.
    AGameUtils::Cipher_Passwords = "AnotherPhrase123";
    ASSERT_TRUE(world.loadNow(1));
    tick(2);
    EXPECT_EQ(shownText(), "");
    EXPECT_TRUE(Privacy_PolicyUIText::check);
}

TEST_F(PrivacyTexts, TheGetterKeepsTheTextAndShowsTheSplash) {
    engine::GameObject* splash = world.createObject("Splash");
    auto* image = splash->addComponent<engine::ui::Image>();
    // Switched off first, so that finding it enabled later proves that the getter did it.
    image->setEnabled(false);
    auto* getter = world.createObject("Getter")->addComponent<PrivacyTextGetter>();
    getter->G_loadingsplash = splash;
    getter->onloadprivacycontent();
    ASSERT_TRUE(runUntil([&] { return bool(getter->tempaddsprite); }));
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, "Our privacy text.");
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite.get(), getter->tempaddsprite.get());
    EXPECT_EQ(getter->imagePath, "file://" + (content.path() / "pub/UserSplash.jpg").string());

    // Without the text nothing is shown, the splash neither.
    PrivacyTextGetter::privacy_Content.clear();
    // The splash picture is still in its place, so if it stays hidden the missing text is the
    // reason.
    fs::remove(content.path() / "pub/UserContent.txt");
    image->setEnabled(false);
    // Clears the result of the first run, which could otherwise pass for that of the second.
    getter->tempaddsprite = nullptr;
    getter->onloadprivacycontent();
    runGameSeconds(0.3);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(PrivacyTextGetter::privacy_Content, "");
}

}  // namespace
