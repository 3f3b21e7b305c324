#pragma once
// A world running the game's real content folder with the standard systems, an in-memory settings store and a
// log capture: tests load "GamePlay" (or any scene of the build list) and play it frame by frame.

#include <gtest/gtest.h>

#include "platform/engine/app/Application.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/missions/MissionController.h"
#include "game/missions/MissionHandler.h"
#include "game/missions/ObjectiveHandler.h"
#include "game/scene/GameManager1.h"
#include "game/state/GlobalScripts.h"
#include "game/state/StoredKeys.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/kits/touch/TouchCursor.h"

namespace gametest {

constexpr double kFrame = 1.0 / 60.0;

// The game's process-wide state as a fresh process has it.
inline void resetGameStatics() {
    GlobalScripts::resetForTests();
    MissionHandler::totalRobotKilled = 0;
    MissionHandler::totaljetKilled = 0;
    MissionHandler::totalCarKilled = 0;
    MissionHandler::robotCount = 0;
    MissionHandler::jetCount = 0;
    MissionHandler::carCount = 0;
    GameManager1::checkCursorLock = false;
    GameManager1::healthval = 0;
    GameManager1::totalhealthval = 0;
    kits::TouchCursor::lockingAllowed = true;
}

class GamePlayWorld : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameStatics();
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        // No house ads over the play screen: the panels' interstitials would take the taps and keys these tests
        // give the game (the ads have tests of their own).
        engine::Prefs::setInt("HideAds", 1);
        engine::Time::setTimeScale(1);
        std::string error;
        ASSERT_TRUE(engine::installBuildList(world, TWINFORM_SOURCE_CONTENT_DIR, error)) << error;
    }
    void TearDown() override {
        systems.reset();
        engine::Prefs::useStore(nullptr);
        engine::Application::setPlatform(engine::RuntimePlatform::Desktop);  // a test may have played a phone
    }

    // Stores `level` under "CurrentLevel" (none: leaves the key absent), loads "GamePlay" and runs its first frame.
    void play(int level) {
        engine::Prefs::setInt(StoredKeys::CurrentLevel, level);
        loadGamePlay();
    }
    void loadGamePlay() {
        ASSERT_TRUE(world.loadNow(world.buildList().indexOf("GamePlay"))) << world.lastLoadError();
        step();
    }
    void step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }
    // Whole frames until `seconds` of real time have passed.
    void run(double seconds, double dt = kFrame) {
        const long long frames = static_cast<long long>(seconds / dt + 0.5);
        for (long long i = 0; i < frames; ++i) world.tick(dt);
    }
    // A tap on an object's UI element, delivered in the next frame's input step.
    void tap(const std::string& path) {
        engine::GameObject* go = object(path);
        ASSERT_NE(go, nullptr) << path;
        engine::InputSystem::tap(*go);
        step();
    }
    void closeBriefing() { tap("/Canvas/MissionPanel/Box/CloseButton"); }
    // A zombie's death as the combat code reports it: the counter raised, then the tally asked.
    void killZombie() {
        ++MissionHandler::robotCount;
        mh().deathCounter();
    }
    engine::GameObject* object(const std::string& path) const { return world.activeScene()->findPath(path); }
    bool active(const std::string& path) const {
        engine::GameObject* go = object(path);
        return go && go->activeInHierarchy();
    }
    // The object's own flag, whatever its parents say.
    bool shown(const std::string& path) const {
        engine::GameObject* go = object(path);
        return go && go->activeSelf();
    }
    std::string text(const std::string& path) const {
        engine::GameObject* go = object(path);
        auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string scene() const { return engine::SceneManager::activeSceneName(); }
    int stored(const char* key) const { return engine::Prefs::getInt(key); }
    long count(const std::string& line) const {
        auto lines = log.texts();
        return std::count(lines.begin(), lines.end(), line);
    }
    int countTag(const std::string& tag) const { return world.countWithTag(tag); }
    // Active objects with the tag at or below an object.
    int countTagUnder(const std::string& path, const std::string& tag) const {
        int n = 0;
        for (engine::GameObject* go : world.findAllWithTag(tag))
            for (engine::GameObject* g = go; g; g = g->parent())
                if (g == object(path)) ++n;
        return n;
    }

    GameManager1& gm() const { return *GameManager1::instance; }
    MissionHandler& mh() const { return *MissionHandler::instance; }

    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems = engine::installStandardSystems(world);
    engine::ScopedLogCapture log;
};

}  // namespace gametest
