// Scene loading, keeping objects across loads, and template copies.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/log/Log.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"
#include "support/EngineTestComponents.h"

using namespace engine;
using enginetest::Linker;
using enginetest::Recorder;
using testing_support::clearTrace;
using testing_support::trace;
using testing_support::traceOf;
using Strings = std::vector<std::string>;

namespace {
// Loads small scenes built in code through a World's build list and follows what happens to the
// old scene, the new one and the objects that cross between them. Game code asks through
// SceneManager, and the switch comes with a later tick; loadNow switches at once when called
// between frames, which the tests use to set up. Recorder components write the shared trace that
// shows who died and woke, and when. The template tests use the world's separate template scene,
// whose objects get no callbacks until they are copied.
constexpr double kFrame = 1.0 / 60.0;

// A scene with one object carrying a recorder labelled after the scene.
SceneBuilder recorderScene(const std::string& label) {
    // The label is captured by value because the builder stays in the build list long after this
    // call returns. It is set when the builder runs, not when it is made, as other recorders
    // change the static in between.
    return [label](Scene& s, std::string&) {
        Recorder::nextLabel = label;
        s.createObject(label)->addComponent<Recorder>();
        return true;
    };
}

// The order of adding fixes the positions that the tests use as numbers: Menu is 0, Game is 1 and
// Broken is 2.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        clearTrace();
        world.buildList().add("Menu", recorderScene("menu"));
        world.buildList().add("Game", recorderScene("game"));
        // A builder reports failure by filling in the error text and returning false.
        world.buildList().add("Broken", [](Scene&, std::string& e) {
            e = "content/scenes/Broken.json: /Player: Mover.speed: expected a number";
            return false;
        });
    }
    World world;
};
}  // namespace

TEST_F(Scenes, SynchronousLoadHappensAtStartOfNextFrame) {
    ASSERT_TRUE(world.loadNow(0));
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
    world.tick(kFrame);
    auto* menu = world.find("menu")->getComponent<Recorder>();
    // Due in 5 s, so this call and the routine below are both still open when the scene is
    // replaced.
    menu->invoke("ping", 5.0f);
    menu->startRoutine(menu->ticker());
    clearTrace();
    // This only records the request; the active scene stays Menu until the next tick begins.
    SceneManager::loadScene("Game");
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    // The old scene dies before the new one wakes; nothing of it runs again.
    Strings head(trace().begin(), trace().begin() + 4);
    EXPECT_EQ(head, (Strings{"menu.onDisable", "menu.onDestroy", "game.awake", "game.onEnable"}));
    EXPECT_EQ(world.pendingCalls(), 0u);
    EXPECT_EQ(world.runningRoutines(), 0u);
    // 400 frames are about 6.7 s, past the moment the ping was due. The two menu entries counted
    // below are its onDisable and onDestroy, so neither the ping nor the ticker wrote anything
    // more.
    for (int i = 0; i < 400; ++i) world.tick(kFrame);
    EXPECT_TRUE(traceOf("menu.").size() == 2u);
}

TEST_F(Scenes, LoadByPositionAndUnknownScenes) {
    ScopedLogCapture log;
    SceneManager::loadScene(1);
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    SceneManager::loadScene("Nowhere");
    // The build list has three entries, so 9 is past its end.
    SceneManager::loadScene(9);
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(log.texts().size(), 2u);
}

TEST_F(Scenes, UnknownSceneIsOneErrorLineForEveryKindOfLoad) {
    const std::string byName = "Scene 'Nowhere' couldn't be loaded because it is not in the build list";
    const std::string byIndex = "Scene #9 couldn't be loaded because it is not in the build list";
    // The plain loads have no operation to return and give null, so the checks on the operation
    // are skipped for them.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<AsyncOperation>()> load;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"by name", [] { SceneManager::loadScene("Nowhere"); return nullptr; }, byName},
        {"by position", [] { SceneManager::loadScene(9); return nullptr; }, byIndex},
        {"async by name", [] { return SceneManager::loadSceneAsync("Nowhere"); }, byName},
        {"async by position", [] { return SceneManager::loadSceneAsync(9); }, byIndex},
    };
    world.loadNow(0);
    for (const auto& c : cases) {
        // A new capture for each case keeps one case's line out of the next one's count.
        ScopedLogCapture log;
        auto op = c.load();
        // Several frames are run to show that a refused request is dropped and not tried again.
        for (int i = 0; i < 3; ++i) world.tick(kFrame);
        EXPECT_EQ(log.texts(), Strings{c.line}) << c.what;
        EXPECT_EQ(SceneManager::activeSceneName(), "Menu") << c.what;
        if (op) {
            // An unknown scene finishes the operation with an error, so a routine waiting for
            // isDone does not wait for ever.
            EXPECT_TRUE(op->isDone()) << c.what;
            EXPECT_EQ(op->error(), c.line) << c.what;
        }
    }
}

TEST_F(Scenes, BrokenSceneIsLoggedAndDoesNotSwitch) {
    ScopedLogCapture log;
    world.loadNow(0);
    SceneManager::loadScene("Broken");
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_EQ(log.texts()[0], "content/scenes/Broken.json: /Player: Mover.speed: expected a number");
    // The builder's failure is found before the old scene is torn down, so its objects are still
    // there.
    EXPECT_NE(world.find("menu"), nullptr);
}

TEST_F(Scenes, AsynchronousLoadWithHeldBackActivation) {
    world.loadNow(0);
    auto op = SceneManager::loadSceneAsync("Game");
    // Must be set before the next tick, which could otherwise finish the load and switch scenes.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    for (int i = 0; i < 10; ++i) world.tick(kFrame);
    // 0.9 means loaded but not activated; progress stays there however many frames pass, until
    // activation is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_TRUE(traceOf("game.").empty());  // loaded objects get no callbacks before activation
    EXPECT_EQ(world.find("game"), nullptr);
    EXPECT_GT(traceOf("menu.update").size(), 5u);  // the old scene keeps running
    op->allowSceneActivation = true;
    world.tick(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
}

TEST_F(Scenes, RoutineWaitsForAsyncLoadAcrossTimeScaleZero) {
    // Waits only until the scene is loaded, not until it is active. With activation held back
    // isDone would stay false, so the loop ends at 0.9 instead.
    struct Loader : Component {
        bool done = false;
        Routine run() {
            auto op = SceneManager::loadSceneAsync("Game");
            op->allowSceneActivation = false;
            while (op->progress() < 0.9f) co_await nextFrame();
            done = true;
        }
    };
    world.loadNow(0);
    auto* l = world.find("menu")->addComponent<Loader>();
    // Neither nextFrame nor the load may depend on game time, or a loading screen shown while the
    // game is paused would never finish.
    world.setTimeScale(0);
    l->startRoutine(l->run());
    for (int i = 0; i < 3; ++i) world.tick(kFrame);
    EXPECT_TRUE(l->done);
}

TEST_F(Scenes, AHeldBackLoadWhoseHolderDiedIsDropped) {
    // The operation is a local of the routine, so the suspended routine is its only holder outside
    // the world. Activation is never allowed, so the loop cannot end by itself.
    struct Loader : Component {
        Routine run() {
            auto op = SceneManager::loadSceneAsync("Game");
            op->allowSceneActivation = false;
            while (!op->isDone()) co_await nextFrame();
        }
    };
    world.loadNow(0);
    auto* l = world.find("menu")->addComponent<Loader>();
    l->startRoutine(l->run());
    // A second held-back load that the caller keeps: it must stay.
    auto kept = SceneManager::loadSceneAsync("Game");
    kept->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) world.tick(kFrame);
    // Both loads are ready but held back: the one owned by the routine and the one in kept.
    EXPECT_EQ(world.pendingLoads(), 2u);
    // Leaving the loading screen ends the routine holding the first load.
    SceneManager::loadScene("Menu");
    // Replacing the menu destroys the loader and its routine, and with them the last outside
    // reference to the first load. The load in kept survives because this test still holds it.
    for (int i = 0; i < 3; ++i) world.tick(kFrame);
    EXPECT_EQ(world.pendingLoads(), 1u);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    // The load that was kept is still usable after the scene change in between.
    kept->allowSceneActivation = true;
    world.tick(kFrame);
    EXPECT_TRUE(kept->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(world.pendingLoads(), 0u);
}

TEST_F(Scenes, KeptObjectsSurviveLoads) {
    world.loadNow(0);
    GameObject* keeper = world.createObject("keeper");
    Recorder::nextLabel = "keeper";
    keeper->addComponent<Recorder>();
    // The keeper was created in the menu scene and would be destroyed with it without this call.
    dontDestroyOnLoad(keeper);
    SceneManager::loadScene("Game");
    world.tick(kFrame);
    EXPECT_EQ(world.find("keeper"), keeper);
    EXPECT_TRUE(traceOf("keeper.onDestroy").empty());
    EXPECT_EQ(world.find("menu"), nullptr);
}

TEST_F(Scenes, TemplateCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outside = world.createObject("outside");
    Scene& templates = world.templateScene();
    GameObject* tmpl = templates.createObject("Zombie");
    tmpl->setTag("Enemy");
    GameObject* hand = templates.createObject("Hand");
    hand->setParent(tmpl);
    Recorder::nextLabel = "zombie";
    auto* rec = tmpl->addComponent<Recorder>();
    auto* link = tmpl->addComponent<Linker>();
    // The links cover both cases: hand, rec and tmpl lie inside the template and must point at
    // their counterparts in the copy, while outside must stay the same object.
    link->target = Ref<GameObject>(hand);
    link->recorder = Ref<Recorder>(rec);
    link->list = {Ref<GameObject>(outside), Ref<GameObject>(tmpl)};
    EXPECT_TRUE(traceOf("zombie.").empty());  // templates never run
    EXPECT_EQ(world.countWithTag("Enemy"), 0);

    GameObject* copy = world.instantiate(*tmpl, {1, 2, 3}, Quat::euler(0, 90, 0));
    EXPECT_EQ(traceOf("zombie."), (Strings{"zombie.awake", "zombie.onEnable"}));  // at once
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3);
    auto* copiedLink = copy->getComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    // The copy's first child is its own Hand, not the template's.
    EXPECT_EQ(copiedLink->target.get(), copy->child(0));
    EXPECT_EQ(copiedLink->recorder.get(), copy->getComponent<Recorder>());
    EXPECT_EQ(copiedLink->list[0].get(), outside);
    EXPECT_EQ(copiedLink->list[1].get(), copy);
    EXPECT_EQ(link->target.get(), hand);  // the template is untouched
    EXPECT_EQ(world.countWithTag("Enemy"), 1);
    // Only the copy's recorder is found; the one on the template does not count.
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(Scenes, CopyOfInactiveTemplateWakesWhenShown) {
    GameObject* tmpl = world.templateScene().createObject("Bullet");
    // The copy takes over the inactive state, so instantiate must not wake it.
    tmpl->setActive(false);
    Recorder::nextLabel = "bullet";
    tmpl->addComponent<Recorder>();
    GameObject* copy = world.instantiate(*tmpl, {0, 0, 0}, Quat::identity());
    EXPECT_TRUE(traceOf("bullet.").empty());
    copy->setActive(true);
    EXPECT_EQ(traceOf("bullet."), (Strings{"bullet.awake", "bullet.onEnable"}));
}

TEST_F(Scenes, LoadAskedInsideAFrameWaitsForTheNextOne) {
    struct Switcher : Component {
        World* world = nullptr;
        bool asked = false;
        void update() override {
            if (asked) return;
            asked = true;
            // Called inside a frame, loadNow only queues the load. Switching at once would destroy
            // this component while its own update is still running.
            world->loadNow(1);
            // Still alive and still in the old scene after asking.
            testing_support::trace().push_back("switcher still in " + gameObject()->scene()->name());
        }
    };
    world.loadNow(0);
    auto* s = world.find("menu")->addComponent<Switcher>();
    // Must be set before the first tick, because update uses the pointer without a check.
    s->world = &world;
    world.tick(kFrame);
    EXPECT_EQ(traceOf("switcher"), Strings{"switcher still in Menu"});
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
}

namespace {
// Spawns objects from its last callbacks: the everyday death effect. How it spawns is the case under test.
struct DeathSpawner : Component {
    // Each value names the callback that spawns and the place where the new object goes.
    // CreateOnDisable is handled in onDisable, and the other three in onDestroy.
    enum class How { CreateOnDisable, CopyOnDestroy, CreateInOwnSceneOnDestroy, ChildOfSelfOnDestroy };
    How how = How::CreateOnDisable;
    // Read only by CopyOnDestroy, which needs it set before the object dies.
    const GameObject* effect = nullptr;
    void onDisable() override {
        if (how == How::CreateOnDisable) spawn(World::current()->createObject("fx"));
    }
    void onDestroy() override {
        switch (how) {
            // The template already carries a recorder labelled fx, so the copy does not go through
            // spawn.
            case How::CopyOnDestroy: World::current()->instantiate(*effect); break;
            // Names the dying scene itself as the owner, where the other cases leave the choice to
            // the world.
            case How::CreateInOwnSceneOnDestroy: spawn(gameObject()->scene()->createObject("fx")); break;
            case How::ChildOfSelfOnDestroy: {
                GameObject* fx = World::current()->createObject("fx");
                // The object is created first and then hung under the dying one, so it becomes
                // part of a subtree that is already being destroyed.
                fx->setParent(gameObject());
                spawn(fx);
                break;
            }
            default: break;
        }
    }
    static void spawn(GameObject* fx) {
        Recorder::nextLabel = "fx";
        fx->addComponent<Recorder>();
    }
};

// Lives in the template scene, so one template serves every round of the test although the
// ordinary scenes are replaced several times.
GameObject* effectTemplate(World& world) {
    GameObject* tmpl = world.templateScene().createObject("fx");
    Recorder::nextLabel = "fx";
    tmpl->addComponent<Recorder>();
    return tmpl;
}
}  // namespace

TEST_F(Scenes, ObjectsSpawnedWhileTheSceneIsReplacedJoinTheIncomingScene) {
    using How = DeathSpawner::How;
    const GameObject* tmpl = effectTemplate(world);
    // ChildOfSelfOnDestroy is left out, because there the new object dies with its parent and does
    // not join the next scene.
    for (How how : {How::CreateOnDisable, How::CopyOnDestroy, How::CreateInOwnSceneOnDestroy}) {
        SCOPED_TRACE(static_cast<int>(how));
        world.loadNow(0);
        auto* spawner = world.find("menu")->addComponent<DeathSpawner>();
        spawner->how = how;
        spawner->effect = tmpl;
        world.tick(kFrame);
        clearTrace();
        SceneManager::loadScene("Game");
        world.tick(kFrame);
        ASSERT_EQ(SceneManager::activeSceneName(), "Game");
        GameObject* fx = world.find("fx");
        ASSERT_NE(fx, nullptr);
        // Checked for every way of spawning, including the one that created the object in the old
        // scene.
        EXPECT_EQ(fx->scene(), world.activeScene());
        // It wakes with the scene it joined and then runs like any of its objects.
        Strings fxCalls = traceOf("fx.");
        // Stops the test before the range of three below could run past the end.
        ASSERT_GE(fxCalls.size(), 3u);
        EXPECT_EQ(Strings(fxCalls.begin(), fxCalls.begin() + 3), (Strings{"fx.awake", "fx.onEnable", "fx.start"}));
        EXPECT_EQ(traceOf("fx.update").size(), 1u);
        world.tick(kFrame);
        world.tick(kFrame);
        // One update in the frame of the switch and one in each of the two ticks since.
        EXPECT_EQ(traceOf("fx.update").size(), 3u);
        EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 2u);  // the effect and the game scene's own
        // The next load takes it along with the rest of its scene.
        clearTrace();
        SceneManager::loadScene("Menu");
        world.tick(kFrame);
        EXPECT_EQ(world.find("fx"), nullptr);
        EXPECT_EQ(traceOf("fx.onDestroy").size(), 1u);
    }
}

TEST_F(Scenes, ObjectsSpawnedUnderADyingObjectDieWithIt) {
    world.loadNow(0);
    auto* spawner = world.createObject("spawner")->addComponent<DeathSpawner>();
    spawner->how = DeathSpawner::How::ChildOfSelfOnDestroy;
    world.tick(kFrame);
    world.destroy(spawner->gameObject());
    world.tick(kFrame);
    // It wakes and is torn down within the same frame end, so start and update never come.
    EXPECT_EQ(traceOf("fx."), (Strings{"fx.awake", "fx.onEnable", "fx.onDisable", "fx.onDestroy"}));
    EXPECT_EQ(world.find("fx"), nullptr);
    world.tick(kFrame);
    EXPECT_TRUE(traceOf("fx.update").empty());
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);  // the menu's own
}

namespace {
// Positions that went through a parent's scale or a rotation may be off by rounding, so each axis
// is compared with a small tolerance.
void expectNear(Vec3 found, Vec3 expected) {
    EXPECT_NEAR(found.x, expected.x, 1e-4);
    EXPECT_NEAR(found.y, expected.y, 1e-4);
    EXPECT_NEAR(found.z, expected.z, 1e-4);
}
}  // namespace

TEST_F(Scenes, CopiesKeepTheTemplatesLocalPoseUnderAParentAndTakeAGivenWorldPose) {
    GameObject* tmpl = world.templateScene().createObject("Cell");
    tmpl->transform().setLocalPosition({1, 0, 0});
    tmpl->transform().setLocalRotation(Quat::euler(0, 30, 0));
    tmpl->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    GameObject* grid = world.createObject("Grid");
    // With the grid at x = 100 and scaled by 2, the template's local x of 1 becomes 100 + 2 * 1 =
    // 102 in the world. Going the other way, a given world x of 104 becomes (104 - 100) / 2 = 2
    // locally.
    grid->transform().setPosition({100, 0, 0});
    grid->transform().setLocalScale({2, 2, 2});

    // Each copy is made while the table is being filled, so all four exist before the first check.
    // The expected yaw is local, which equals the world yaw here because the grid is not rotated.
    struct Case {
        const char* what;
        GameObject* copy;
        GameObject* parent;
        Vec3 local, world;
        float localYaw;
    };
    const Quat turned = Quat::euler(0, 90, 0);
    const std::vector<Case> cases = {
        {"template pose", world.instantiate(*tmpl), nullptr, {1, 0, 0}, {1, 0, 0}, 30},
        {"template pose under a parent", world.instantiate(*tmpl, grid), grid, {1, 0, 0}, {102, 0, 0}, 30},
        {"given pose", world.instantiate(*tmpl, {5, 0, 0}, turned), nullptr, {5, 0, 0}, {5, 0, 0}, 90},
        {"given pose under a parent", world.instantiate(*tmpl, {104, 0, 0}, turned, grid), grid, {2, 0, 0},
         {104, 0, 0}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.copy->parent(), c.parent);
        expectNear(c.copy->transform().localPosition(), c.local);
        expectNear(c.copy->transform().position(), c.world);
        EXPECT_NEAR(c.copy->transform().localEulerAngles().y, c.localYaw, 1e-3);
        // A given pose replaces position and rotation only. The template's local scale stays 0.5
        // even under the grid, which is scaled by 2.
        EXPECT_EQ(c.copy->transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    }
}

TEST_F(Scenes, LoadAskedFromTheLastCallbacksOfAReplacedSceneWaitsForTheNextFrame) {
    struct BackToMenu : Component {
        bool asked = false;
        // Runs while the menu is being torn down for Game, so this request arrives in the middle
        // of another load.
        void onDestroy() override { asked = World::current()->loadNow(0); }
    };
    world.loadNow(0);
    auto* back = world.find("menu")->addComponent<BackToMenu>();
    Ref<BackToMenu> handle(back);
    SceneManager::loadScene("Game");
    // The menu dies and asks to come back, but the load already under way is completed first.
    world.tick(kFrame);
    EXPECT_FALSE(handle);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_NE(world.find("game"), nullptr);
    // The queued request is served now. The single recorder found below belongs to the rebuilt
    // menu, so Game's objects are gone.
    world.tick(kFrame);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 1u);
    world.tick(kFrame);
}

TEST_F(Scenes, AComponentThatRemakesItselfWhenDestroyedCannotHoldTheFrameUp) {
    // Each onDestroy puts a new Phoenix on the same dying object, which would go on for ever if
    // the engine repeated the teardown until nothing was left. The count lives in the test, since
    // the components themselves do not last.
    struct Phoenix : Component {
        int* born = nullptr;
        void onDestroy() override {
            ++*born;
            gameObject()->addComponent<Phoenix>()->born = born;
        }
    };
    int born = 0;
    GameObject* nest = world.createObject("nest");
    nest->addComponent<Phoenix>()->born = &born;
    world.destroy(nest);
    world.tick(kFrame);
    // At least 2 shows that a component added during teardown gets its own onDestroy. At most 8
    // shows that the rounds are limited.
    EXPECT_GE(born, 2);
    EXPECT_LE(born, 8);
    // The object and its last Phoenix are gone even though that one had just been added.
    EXPECT_EQ(world.find("nest"), nullptr);
    EXPECT_TRUE(world.findObjectsOfType<Phoenix>().empty());
    world.tick(kFrame);
}
