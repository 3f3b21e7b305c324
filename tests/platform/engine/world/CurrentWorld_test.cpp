// Which world the static facades speak to: the one running its frame, else the one last made current that is
// still alive, else none; worlds come and go in any order. With no world the facades read an idle world's
// values and change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// Notes the frame count the Time facade gives it in each of its world's frames.
class FrameReader : public Component {
public:
    std::vector<long long> seen;
    World* inner = nullptr;  // ticked from inside this component's frame, when set
    void update() override {
        seen.push_back(Time::frameCount());
        if (inner) inner->tick(0.02);
        seen.push_back(Time::frameCount());  // after a world ticked inside this frame
    }
};

TEST(CurrentWorld, TheNewestLiveWorldIsCurrentWhateverOrderWorldsDieIn) {
    ASSERT_EQ(World::current(), nullptr);
    struct Case {
        const char* what;
        std::vector<int> deaths;         // indexes into the three worlds, in the order they are destroyed
        std::vector<int> currentAfter;   // the current world after each death (-1: none)
    };
    const Case cases[] = {
        {"newest first", {2, 1, 0}, {1, 0, -1}},
        {"oldest first", {0, 1, 2}, {2, 2, -1}},
        {"middle first", {1, 0, 2}, {2, 2, -1}},
        {"middle, newest, oldest", {1, 2, 0}, {2, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<World> worlds[3];
        for (auto& w : worlds) w = std::make_unique<World>();
        EXPECT_EQ(World::current(), worlds[2].get());
        for (std::size_t i = 0; i < c.deaths.size(); ++i) {
            worlds[c.deaths[i]].reset();
            const int want = c.currentAfter[i];
            EXPECT_EQ(World::current(), want < 0 ? nullptr : worlds[want].get()) << "after death " << i;
        }
    }
}

// Notes the frame count the facade gives it as its world takes it down.
class LastWords : public Component {
public:
    static inline long long heard = -1;
    void onDestroy() override { heard = Time::frameCount(); }
};

TEST(CurrentWorld, AWorldsLastCallbacksSpeakToItThoughAnotherIsCurrent) {
    auto older = std::make_unique<World>();
    older->createObject("Speaker")->addComponent<LastWords>();
    for (int i = 0; i < 4; ++i) older->tick(0.02);
    World newer;
    newer.tick(0.02);
    older.reset();
    EXPECT_EQ(LastWords::heard, 4);
    EXPECT_EQ(World::current(), &newer);
}

TEST(CurrentWorld, MakingCurrentAndTickingChooseTheWorldAndADeadOneIsNeverChosen) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    a->makeCurrent();
    EXPECT_EQ(World::current(), a.get());
    b->tick(0.02);  // a frame makes its world current, and it stays so
    EXPECT_EQ(World::current(), b.get());
    a->makeCurrent();
    a.reset();  // the current world dies: the next most recent live one takes over
    EXPECT_EQ(World::current(), b.get());
    b.reset();
    EXPECT_EQ(World::current(), nullptr);
}

TEST(CurrentWorld, EachWorldsComponentsReadTheirOwnClocksAndAFrameInsideAFrameHandsBack) {
    World a, b;
    auto* inA = a.createObject("Reader")->addComponent<FrameReader>();
    auto* inB = b.createObject("Reader")->addComponent<FrameReader>();
    for (int i = 0; i < 3; ++i) a.tick(0.02);
    b.tick(0.02);
    a.tick(0.02);
    EXPECT_EQ(inA->seen, (std::vector<long long>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(inB->seen, (std::vector<long long>{1, 1}));

    // b runs a frame from inside a's: its component reads b's clock, and a's reads its own again after it.
    inA->seen.clear();
    inB->seen.clear();
    inA->inner = &b;
    a.tick(0.02);
    EXPECT_EQ(inB->seen, (std::vector<long long>{2, 2}));
    EXPECT_EQ(inA->seen, (std::vector<long long>{5, 5}));
    EXPECT_EQ(World::current(), &a);
}

TEST(CurrentWorld, WithNoWorldTheFacadesReadAnIdleWorldAndChangeNothing) {
    ASSERT_EQ(World::current(), nullptr);
    ScopedLogCapture log;
    // Clocks as a new world's before its first frame; the time scale cannot be set.
    Time::setTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0);
    // No scenes: every load finds nothing to load, and says so as for a scene missing from the build list.
    EXPECT_EQ(SceneManager::activeScene(), nullptr);
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
    SceneManager::loadScene("MainMenu");
    SceneManager::loadScene(1);
    auto op = SceneManager::loadSceneAsync("GamePlay");
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->error(), "Scene 'GamePlay' couldn't be loaded because it is not in the build list");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{
                               "Scene 'MainMenu' couldn't be loaded because it is not in the build list",
                               "Scene #1 couldn't be loaded because it is not in the build list",
                               "Scene 'GamePlay' couldn't be loaded because it is not in the build list",
                           }));
    // Nothing to hit, see or find.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 10).empty());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_EQ(ui::UIRaycaster::topmostAt({10, 10}), nullptr);
    EXPECT_FALSE(Input::getKeyDown(27));
    // An object made on its own has no world to be copied into or destroyed by.
    GameObject loose("Loose");
    EXPECT_EQ(loose.world(), nullptr);
    EXPECT_EQ(instantiate(loose), nullptr);
    destroy(&loose);
    EXPECT_FALSE(loose.isDestroyed());
}

TEST(CurrentWorld, EachWorldRollsItsOwnRandomNumbers) {
    auto rolls = [](World& w, int n) {
        w.makeCurrent();
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(Random::range(0, 1000000));
        return out;
    };
    World a;
    Random::seed(7);
    const std::vector<int> alone = rolls(a, 6);
    World b, c;
    b.makeCurrent();
    Random::seed(7);
    c.makeCurrent();
    Random::seed(99);
    // b's numbers are a's, though c rolls between them; c's are its own seed's.
    std::vector<int> fromB = rolls(b, 3);
    const std::vector<int> fromC = rolls(c, 3);
    for (int v : rolls(b, 3)) fromB.push_back(v);
    EXPECT_EQ(fromB, alone);
    EXPECT_NE(fromC, std::vector<int>(alone.begin(), alone.begin() + 3));
    // A new world starts from the default seed, whatever another world did.
    World d;
    Random::seed(Random::kDefaultSeed);
    const std::vector<int> seeded = rolls(d, 3);
    World e;
    EXPECT_EQ(rolls(e, 3), seeded);
}

TEST(CurrentWorld, ObjectsCopiesAndScenesKnowTheWorldThatMadeThem) {
    World a, b;  // b is current
    GameObject* proto = a.createObject("Proto", &a.templateScene());
    auto* reader = proto->addComponent<FrameReader>();
    EXPECT_EQ(proto->world(), &a);
    EXPECT_EQ(reader->world(), &a);
    EXPECT_EQ(&a.activeScene()->world(), &a);
    // A copy joins its template's world, not the current one; under a parent, the parent's.
    GameObject* copy = instantiate(*proto);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->world(), &a);
    EXPECT_EQ(copy->scene(), a.activeScene());
    GameObject* holder = b.createObject("Holder");
    GameObject* placed = instantiate(*proto, holder);
    EXPECT_EQ(placed->world(), &b);
    // Destruction goes to the world of the object, whichever is current.
    destroy(copy);
    b.tick(0.02);
    EXPECT_FALSE(copy->isDestroyed());
    a.tick(0.02);
    EXPECT_EQ(a.countWithTag("Untagged"), 0);
}

}  // namespace
