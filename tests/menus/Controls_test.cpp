// The controls page of the settings on the real main menu, with the headless backend's control table: rows
// show each control's keys, a row's button takes the next key (Escape gives up), a key taken from another
// control leaves that row too, the keys are stored, and reset puts the defaults back. Key hints on the mission's
// on-screen buttons follow the same table and show only where there are keys.

#include <gtest/gtest.h>

#include "menus/MenuWorld.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/input/Controls.h"

namespace {

class ControlsPage : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
        std::string unused;
        ASSERT_TRUE(backend.open(unused));
    }
    void TearDown() override {
        engine::Controls::table() = engine::InputBindings();
        engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
        MenuWorld::TearDown();
    }
    void openPage() {
        load("MainMenu");
        tap("/Canvas/MainMenu/SettingsButton");
        tap("/Canvas/SettingsPanel/Box/Controls/Choice");
        ASSERT_TRUE(active("/Canvas/ControlsPanel"));
    }
    void press(int code) {
        engine::Input::pushKeyDown(code);
        step();
        engine::Input::pushKeyUp(code);
        step();
    }
    static std::string row(const std::string& name) { return "/Canvas/ControlsPanel/Box/" + name; }
    std::string keys(const std::string& name) const { return text(row(name) + "/Keys"); }
    std::string storedKeys(const std::string& control) const {
        return engine::Prefs::getString("Controls." + control);
    }
    bool hintShown(const std::string& path) const {
        auto* t = object(path)->getComponent<engine::ui::Text>();
        return t->enabled() && object(path)->activeInHierarchy();
    }

    engine::HeadlessBackend backend;
};

TEST_F(ControlsPage, TheSettingsLeadToARowForEveryControl) {
    openPage();
    EXPECT_FALSE(active("/Canvas/SettingsPanel"));
    struct Row {
        const char* object;
        const char* name;
        const char* keys;
    };
    for (Row r : {Row{"MoveForward", "Move forward", "W, Up"}, Row{"MoveBack", "Move back", "S, Down"},
                  Row{"MoveLeft", "Move left", "A, Left"}, Row{"MoveRight", "Move right", "D, Right"},
                  Row{"Fire", "Fire", "Left Click"}, Row{"JetFire", "Jet fire", "Space"},
                  Row{"ChangeWeapon", "Change weapon", "Q"}, Row{"SwitchForm", "Switch form", "F"},
                  Row{"Reload", "Reload", "R"}, Row{"Pause", "Pause", "Escape, P"}}) {
        EXPECT_EQ(text(row(r.object) + "/Name"), r.name);
        EXPECT_EQ(keys(r.object), r.keys) << r.object;
    }
    // Back returns to the settings.
    tap(row("BackButton"));
    EXPECT_FALSE(active("/Canvas/ControlsPanel"));
    EXPECT_TRUE(active("/Canvas/SettingsPanel"));
}

TEST_F(ControlsPage, ARowTakesTheNextKeyFromWhicheverControlHadIt) {
    openPage();
    tap(row("JetFire/Button"));
    EXPECT_EQ(keys("JetFire"), "Press a key\u2026");
    EXPECT_TRUE(engine::Controls::table().listening());
    step(3);  // waiting takes no key by itself
    EXPECT_EQ(keys("JetFire"), "Press a key\u2026");
    press('f');
    EXPECT_EQ(keys("JetFire"), "F");
    EXPECT_EQ(keys("SwitchForm"), "None");
    EXPECT_EQ(storedKeys("jet fire"), "102");
    EXPECT_TRUE(engine::Prefs::hasKey("Controls.switch form"));
    EXPECT_EQ(storedKeys("switch form"), "");
    EXPECT_FALSE(engine::Controls::table().listening());
    EXPECT_TRUE(active("/Canvas/ControlsPanel"));

    // A later key press is no rebinding; the fire control takes a key beside its mouse button.
    press('k');
    EXPECT_EQ(keys("JetFire"), "F");
    tap(row("Fire/Button"));
    press('k');
    EXPECT_EQ(keys("Fire"), "K, Left Click");
    EXPECT_EQ(storedKeys("fire"), "107");

    // A new run of the game reads the stored keys.
    engine::Controls::table() = engine::InputBindings();
    engine::HeadlessBackend next;
    std::string unused;
    next.open(unused);
    EXPECT_EQ(engine::Controls::table().keyNames("jet fire"), "F");
    EXPECT_EQ(engine::Controls::table().keyNames("switch form"), "");
}

TEST_F(ControlsPage, EscapeGivesUpWaitingWithoutLeavingThePage) {
    openPage();
    tap(row("Reload/Button"));
    press(engine::KeyCode::Escape);
    EXPECT_EQ(keys("Reload"), "R");
    EXPECT_FALSE(engine::Prefs::hasKey("Controls.reload"));
    EXPECT_EQ(keys("Pause"), "Escape, P");
    EXPECT_TRUE(active("/Canvas/ControlsPanel"));
    EXPECT_FALSE(engine::Controls::table().listening());
    // The next Escape is the page's own: back to the settings, which stay open.
    press(engine::KeyCode::Escape);
    EXPECT_FALSE(active("/Canvas/ControlsPanel"));
    EXPECT_TRUE(active("/Canvas/SettingsPanel"));
}

TEST_F(ControlsPage, LeavingThePageOrAnotherRowEndsTheWait) {
    openPage();
    tap(row("Reload/Button"));
    tap(row("Pause/Button"));
    EXPECT_EQ(keys("Reload"), "R");
    EXPECT_EQ(keys("Pause"), "Press a key\u2026");
    tap(row("BackButton"));
    EXPECT_FALSE(engine::Controls::table().listening());
    press('z');
    EXPECT_EQ(engine::Controls::table().keyNames("pause"), "Escape, P");
    EXPECT_FALSE(engine::Prefs::hasKey("Controls.pause"));
}

TEST_F(ControlsPage, ResetPutsTheDefaultsBackAndForgetsTheStoredKeys) {
    openPage();
    tap(row("MoveForward/Button"));
    press('i');
    tap(row("MoveBack/Button"));
    press('w');  // no longer anyone's
    tap(row("Reload/Button"));
    press('q');  // the weapon change's
    EXPECT_EQ(keys("MoveForward"), "I");
    EXPECT_EQ(keys("MoveBack"), "W");
    EXPECT_EQ(keys("ChangeWeapon"), "None");
    tap(row("ResetButton"));
    EXPECT_EQ(keys("MoveForward"), "W, Up");
    EXPECT_EQ(keys("MoveBack"), "S, Down");
    EXPECT_EQ(keys("ChangeWeapon"), "Q");
    EXPECT_EQ(keys("Reload"), "R");
    for (const char* c : {"move forward", "move back", "change weapon", "reload"})
        EXPECT_FALSE(engine::Prefs::hasKey(std::string("Controls.") + c)) << c;
}

TEST_F(ControlsPage, WithoutKeysTheSettingsHaveNoControlsRow) {
    load("MainMenu");
    tap("/Canvas/MainMenu/SettingsButton");
    EXPECT_TRUE(active("/Canvas/SettingsPanel/Box/Controls"));
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    step();
    EXPECT_FALSE(active("/Canvas/SettingsPanel/Box/Controls"));
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    step();
    EXPECT_TRUE(active("/Canvas/SettingsPanel/Box/Controls"));
}

TEST_F(ControlsPage, TheMissionsButtonsShowTheirKeysAndFollowRebinding) {
    play(1);
    closeBriefing();
    step(3);
    struct Hint {
        const char* path;
        const char* shown;
    };
    for (Hint h : {Hint{"/Canvas/RobotControls/FireButton/KeyHint", "Left Click"},
                   Hint{"/Canvas/RobotControls/ToJet/KeyHint", "F"},
                   Hint{"/Canvas/RobotControls/ReloadHint", "Reload R"},
                   Hint{"/Canvas/HUD/PauseButton/KeyHint", "Escape"}}) {
        EXPECT_TRUE(hintShown(h.path)) << h.path;
        EXPECT_EQ(text(h.path), h.shown) << h.path;
    }
    // The first mission has no weapon change; a button shown later gets its hint as it comes up.
    ASSERT_FALSE(active("/Canvas/RobotControls/GunChange"));
    object("/Canvas/RobotControls/GunChange")->setActive(true);
    step();
    EXPECT_TRUE(hintShown("/Canvas/RobotControls/GunChange/KeyHint"));
    EXPECT_EQ(text("/Canvas/RobotControls/GunChange/KeyHint"), "Q");
    engine::Controls::table().rebind("switch form", {'k'});
    step();
    EXPECT_EQ(text("/Canvas/RobotControls/ToJet/KeyHint"), "K");
    engine::Controls::table().rebind("reload", {});
    step();
    EXPECT_FALSE(hintShown("/Canvas/RobotControls/ReloadHint"));  // no key: no hint

    // A phone has no keys to show.
    engine::Application::setPlatform(engine::RuntimePlatform::Android);
    step();
    EXPECT_FALSE(hintShown("/Canvas/RobotControls/ToJet/KeyHint"));
    EXPECT_FALSE(hintShown("/Canvas/HUD/PauseButton/KeyHint"));
    engine::Application::setPlatform(engine::RuntimePlatform::Desktop);
    step();
    EXPECT_TRUE(hintShown("/Canvas/RobotControls/ToJet/KeyHint"));
}

}  // namespace
