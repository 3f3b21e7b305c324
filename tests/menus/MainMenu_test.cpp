// The main menu on the real scene: play, the exit prompt, more games and rate through the ad facade, the way to
// the hangar, and the settings panel's stored values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "menus/MenuWorld.h"
#include "publisher/PlomaraAds.h"
#include "menus/SettingsKeys.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/audio/Audio.h"

// Drives the main menu through taps on scene paths and judges each outcome by what is shown, what
// is stored and what the engine's global state holds. The fixture first resets the quit request,
// opened links, volumes and ad facade, which outlive a scene, and then loads the menu, so each
// test starts on the menu panel. A scene change asked for by a tap needs one more step before the
// new scene is current. Tests of stored settings load the menu a second time, so what they then
// read has to come from the store and not from the old scene.
class MainMenuScreen : public menutest::MenuWorld {
protected:
    // The base comes first and the scene load last: the scene carries the ad facade, so a reset
    // after the load would hit the live one, and volumes set after it would hide whatever the load
    // applies.
    void SetUp() override {
        MenuWorld::SetUp();
        engine::Application::resetQuit();
        engine::Application::clearOpenedLinks();
        engine::Audio::setVolume(1);
        engine::Audio::setBusVolume(engine::AudioBus::Effects, 1);
        engine::Audio::setBusVolume(engine::AudioBus::Music, 1);
        PlomaraAds::resetForTests();
        load("MainMenu");
    }
    // Quit request and volumes belong to the process, not the scene, so they are put back for
    // whichever test runs next. The platform is not among them; a test that changes it restores it
    // itself.
    void TearDown() override {
        engine::Application::resetQuit();
        engine::Audio::setVolume(1);
        engine::Audio::setBusVolume(engine::AudioBus::Effects, 1);
        engine::Audio::setBusVolume(engine::AudioBus::Music, 1);
        MenuWorld::TearDown();
    }
    void expectMenuState() {
        EXPECT_TRUE(shown("/Canvas/MainMenu"));
        EXPECT_FALSE(shown("/Canvas/ExitPanel"));
        EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    }
    static constexpr const char* kSettings = "/Canvas/SettingsPanel/Box";
};

TEST_F(MainMenuScreen, StartsOnTheMenuAndPlayGoesToLevelSelection) {
    expectMenuState();
    tap("/Canvas/MainMenu/PlayButton");
    // The tap only asks for the scene, and the change takes effect on the following frame.
    step();
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(MainMenuScreen, ExitThenNoReturnsToTheStartState) {
    tap("/Canvas/MainMenu/ExitButton");
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    EXPECT_FALSE(shown("/Canvas/MainMenu"));
    tap("/Canvas/ExitPanel/Box/NoButton");
    expectMenuState();
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(MainMenuScreen, YesQuitsWithoutAnotherPromptOrWrite) {
    tap("/Canvas/MainMenu/ExitButton");
    tap("/Canvas/ExitPanel/Box/YesButton");
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(shown("/Canvas/ExitPanel"));
    // Loading the menu, opening the prompt and answering it must leave these keys absent, not
    // merely at their defaults.
    for (const char* key : {StoredKeys::CurrentLevel, StoredKeys::LevelLock, StoredKeys::storymodeLock,
                            SettingsKeys::Volume, SettingsKeys::FpsCap})
        EXPECT_FALSE(engine::Prefs::hasKey(key)) << key;
}

TEST_F(MainMenuScreen, MoreAndRateGoThroughTheFacadeAndLeaveThePanels) {
    // Set before the taps, because the links expected below are the Android store's market:
    // addresses.
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    // More games opens the panel of promoted apps, whose button opens the publisher's page; Rate us the game's.
    tap("/Canvas/MainMenu/MoreButton");
    EXPECT_TRUE(active("/Canvas/NativePanel"));
    tap("/Canvas/NativePanel/Box/AllGames");
    tap("/Canvas/MainMenu/RateButton");
    const auto& links = engine::Application::openedLinks();
    // Stops the test on a wrong count, since the next lines index both entries.
    ASSERT_EQ(links.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the link open.
    EXPECT_EQ(links[0].rfind("market://search?q=pub:", 0), 0u) << links[0];
    EXPECT_EQ(links[1].rfind("market://details?id=", 0), 0u) << links[1];
    // Reaching the publisher's page took two taps, the menu button and the one in the panel, yet
    // counts once.
    EXPECT_EQ(count("MoreApps"), 1);
    EXPECT_EQ(count("RateUs"), 1);
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
}

TEST_F(MainMenuScreen, TheHangarButtonOpensTheHangar) {
    tap("/Canvas/MainMenu/HangarButton");
    step();
    EXPECT_EQ(scene(), "Hangar");
}

TEST_F(MainMenuScreen, TheSettingsStepThroughTheirStoredValues) {
    tap("/Canvas/MainMenu/SettingsButton");
    EXPECT_TRUE(active("/Canvas/SettingsPanel"));
    const std::string cap = std::string(kSettings) + "/FrameRateCap/Choice";
    EXPECT_EQ(text(cap + "/Label"), "None");
    struct Step { int stored; const char* shown; };
    // The list starts from None with nothing chosen, and the fifth tap wraps from 144 round to 0,
    // which reads None again.
    for (Step s : {Step{30, "30 fps"}, Step{60, "60 fps"}, Step{120, "120 fps"}, Step{144, "144 fps"}, Step{0, "None"}}) {
        tap(cap);
        EXPECT_EQ(stored(SettingsKeys::FpsCap), s.stored);
        EXPECT_EQ(text(cap + "/Label"), s.shown);
    }
    const std::string full = std::string(kSettings) + "/Fullscreen/Choice";
    EXPECT_EQ(text(full + "/Label"), "Off");
    tap(full);
    EXPECT_EQ(stored(SettingsKeys::Fullscreen), 1);
    EXPECT_EQ(text(full + "/Label"), "On");
    tap("/Canvas/SettingsPanel/Box/CloseButton");
    expectMenuState();

    // A value written by hand that the list does not hold shows as itself and steps to the first choice.
    engine::Prefs::setInt(SettingsKeys::FpsCap, 75);
    load("MainMenu");
    tap("/Canvas/MainMenu/SettingsButton");
    EXPECT_EQ(text(cap + "/Label"), "75");
    tap(cap);
    // 75 does not go on to the next larger cap, 120; an unlisted value restarts the list at 0.
    EXPECT_EQ(stored(SettingsKeys::FpsCap), 0);
    EXPECT_EQ(text(full + "/Label"), "On");
}

TEST_F(MainMenuScreen, TheGraphicsRowOpensItsPanelWhoseChoicesAreStored) {
    tap("/Canvas/MainMenu/SettingsButton");
    tap(std::string(kSettings) + "/Graphics/Choice");
    EXPECT_TRUE(shown("/Canvas/GraphicsPanel"));
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    struct Case {
        const char* row;
        const char* key;
        const char* first;  // shown before any tap
        int stored;         // after one tap
        const char* shown;
    };
    // The first label is the row's default, and the tap steps on from there: UiScale goes from 100
    // % to a stored 125, Quality from High round to Low, stored as 0.
    for (Case c : {Case{"RenderScale", SettingsKeys::RenderScale, "Automatic", 50, "50 %"},
                   Case{"Quality", SettingsKeys::Quality, "High", 0, "Low"},
                   Case{"UiScale", SettingsKeys::UiScale, "100 %", 125, "125 %"}}) {
        const std::string choice = std::string("/Canvas/GraphicsPanel/Box/") + c.row + "/Choice";
        EXPECT_EQ(text(choice + "/Label"), c.first) << c.row;
        tap(choice);
        EXPECT_EQ(stored(c.key), c.stored) << c.row;
        EXPECT_EQ(text(choice + "/Label"), c.shown) << c.row;
    }
    tap("/Canvas/GraphicsPanel/Box/BackButton");
    EXPECT_FALSE(shown("/Canvas/GraphicsPanel"));
    EXPECT_TRUE(shown("/Canvas/SettingsPanel"));
}

TEST_F(MainMenuScreen, TheAudioPanelStoresAndAppliesTheMasterEffectsAndMusicVolumes) {
    struct Row {
        const char* name;
        const char* key;
        // A function and not a value, so each check reads the engine's volume at that moment.
        std::function<float()> applied;
    };
    const Row rows[] = {
        {"Master", SettingsKeys::Volume, [] { return engine::Audio::volume(); }},
        {"Effects", SettingsKeys::EffectsVolume, [] { return engine::Audio::busVolume(engine::AudioBus::Effects); }},
        {"Music", SettingsKeys::MusicVolume, [] { return engine::Audio::busVolume(engine::AudioBus::Music); }},
    };
    // Paired with the rows by index and all different, so a slider wired to another row's key or
    // bus would fail.
    const float values[] = {0.4f, 0.25f, 0.7f};
    tap("/Canvas/MainMenu/SettingsButton");
    EXPECT_EQ(text(std::string(kSettings) + "/Audio/Name"), "Audio");
    tap(std::string(kSettings) + "/Audio/Choice");
    EXPECT_TRUE(shown("/Canvas/AudioPanel"));
    EXPECT_FALSE(shown("/Canvas/SettingsPanel"));
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string row = std::string("/Canvas/AudioPanel/Box/") + rows[i].name;
        EXPECT_FLOAT_EQ(slider(row + "/Slider").value(), 1.0f) << rows[i].name;
        // No step follows: store, engine and label must all have changed by the time setValue
        // returns.
        slider(row + "/Slider").setValue(values[i]);
        EXPECT_FLOAT_EQ(engine::Prefs::getFloat(rows[i].key), values[i]) << rows[i].name;
        EXPECT_FLOAT_EQ(rows[i].applied(), values[i]) << rows[i].name;
        // Rounded, not cut: 0.7f lies slightly below 0.7, and a product just short of 70 would be
        // cut to 69.
        EXPECT_EQ(text(row + "/Value"), std::to_string(static_cast<int>(std::lround(values[i] * 100))) + "%");
    }
    // Each slider moved its own volume only.
    EXPECT_FLOAT_EQ(engine::Audio::volume(), 0.4f);
    EXPECT_FLOAT_EQ(engine::Audio::busVolume(engine::AudioBus::Effects), 0.25f);
    tap("/Canvas/AudioPanel/Box/BackButton");
    EXPECT_FALSE(shown("/Canvas/AudioPanel"));
    EXPECT_TRUE(shown("/Canvas/SettingsPanel"));

    // Only the engine's volumes go back to 1; the store keeps 0.4, 0.25 and 0.7. The checks after
    // the reload therefore pass only if the stored values are applied again.
    engine::Audio::setVolume(1);
    engine::Audio::setBusVolume(engine::AudioBus::Effects, 1);
    engine::Audio::setBusVolume(engine::AudioBus::Music, 1);
    load("MainMenu");
    tap("/Canvas/MainMenu/SettingsButton");
    tap(std::string(kSettings) + "/Audio/Choice");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slider(std::string("/Canvas/AudioPanel/Box/") + rows[i].name + "/Slider").value(), values[i]);
        EXPECT_FLOAT_EQ(rows[i].applied(), values[i]) << rows[i].name;
    }
}

TEST_F(MainMenuScreen, TheMenuCarriesTheAdFacade) {
    PlomaraAds* ads = PlomaraAds::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject()->name(), "Ads");
}

TEST_F(MainMenuScreen, EscapeClosesTheSettingsAndAnswersNo) {
    tap("/Canvas/MainMenu/SettingsButton");
    engine::Input::pushKeyDown(engine::KeyCode::Escape);
    step();
    // The key is released so that the second push below is a new press and not one still held.
    engine::Input::pushKeyUp(engine::KeyCode::Escape);
    step();
    expectMenuState();
    tap("/Canvas/MainMenu/ExitButton");
    engine::Input::pushKeyDown(engine::KeyCode::Escape);
    step();
    // In the exit prompt Escape acts as No: the menu is back and no quit was requested.
    expectMenuState();
    EXPECT_FALSE(engine::Application::quitRequested());
}
