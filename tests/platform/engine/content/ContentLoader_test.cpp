/*
 * Checks how a content folder becomes running scenes: build.json names scene and template files,
 * installing it fills a World's build list and template scene, and loading an index then builds
 * that scene's objects, fields and references. The fixture tests share one World and one
 * ContentLoader each; SetUp installs the list, and loadMain must make scene 0 active before at and
 * on can look things up in it. Two tables pair malformed text with its exact error, so rewording
 * an error means changing its row too. The last test calls method bindings built by hand, with no
 * content files involved.
 */
#include "platform/engine/content/ContentLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/engine/content/ContentTestComponents.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

using namespace engine;
using namespace contenttest;

namespace {

// The last folder name matters as well as the contents: messages and displayName start with it,
// which is why one test expects "scenes/scenes/Main.json".
const std::filesystem::path kFixtures = std::filesystem::path(TWINFORM_FIXTURES_DIR) / "scenes";

// An absolute tolerance, which suits the small coordinates used here; float rounding at positions
// in the thousands could exceed it.
bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-4f; }
// A quaternion and its negation describe the same turn, so the absolute value of the dot product
// is compared with 1. This holds for unit quaternions; a longer or shorter one fails even when it
// points the same way.
bool sameRotation(Quat a, Quat b) { return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1) < 1e-4f; }

class ContentLoaderTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so the templates and cached assets of
    // one test do not reach the next. The counter ProbeAsset::loads is static and does carry over.
    World world;
    ContentLoader loader{kFixtures};

    // Installing loads the templates and registers the scenes, but makes none of them active. A
    // failed ASSERT here keeps googletest from running the test body, so the tests can take an
    // installed list for granted.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loader.installBuildList(world, error)) << error;
    }

    // Looks in whatever scene is active at the time of the call. Pointers taken before a second
    // loadMain belong to the replaced scene, so look them up again afterwards.
    GameObject* at(std::string_view path) const { return world.activeScene()->findPath(path); }
    // A path that names no object gives null instead of a crash, so a test can guard the object
    // and the component with one ASSERT_NE on the result.
    template <typename T>
    T* on(std::string_view path) const {
        GameObject* g = at(path);
        return g ? g->getComponent<T>() : nullptr;
    }
    // Index 0 is "Main" in the fixture build list. ASSERT_TRUE returns from this helper alone: a
    // failed load is recorded, but the calling test goes on to its next line.
    void loadMain() { ASSERT_TRUE(world.loadNow(0)) << world.lastLoadError(); }
};

// A scene's position in build.json is the index that loadNow takes, so the order checked here is
// what gives 0 and 1 their meaning in the other tests. The template names are expected
// alphabetically, although Soldier's file comes before Bullet's in the list.
TEST_F(ContentLoaderTest, InstallsTheBuildListInOrder) {
    ASSERT_EQ(world.buildList().size(), 2);
    EXPECT_EQ(world.buildList().at(0)->name, "Main");
    EXPECT_EQ(world.buildList().at(1)->name, "Second");
    EXPECT_EQ(loader.templateNames(), (std::vector<std::string>{"Bullet", "Soldier"}));
    ASSERT_TRUE(world.loadNow(1)) << world.lastLoadError();
    EXPECT_EQ(world.activeScene()->name(), "Second");
    EXPECT_EQ(on<ContentReceiver>("/Only")->lastName, "second");
}

// The eight objects are the four roots World, Menu, Probe and Other, plus Spawn, A, B and Hidden
// below World. Adding an object to the fixture scene changes these counts.
TEST_F(ContentLoaderTest, LoadsObjectsWithTheirHierarchyTagsFlagsAndTransforms) {
    loadMain();
    Scene& scene = *world.activeScene();
    ASSERT_EQ(scene.roots().size(), 4u);
    EXPECT_EQ(scene.roots()[0]->name(), "World");
    EXPECT_EQ(scene.roots()[3]->name(), "Other");
    EXPECT_EQ(scene.objectCount(), 8u);

    GameObject* worldObj = at("/World");
    EXPECT_EQ(worldObj->tag(), "Level");
    EXPECT_EQ(at("/Menu")->tag(), "Untagged");
    EXPECT_TRUE(near(worldObj->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(worldObj->transform().localRotation(), Quat::euler(0, 90, 0)));
    EXPECT_TRUE(near(worldObj->transform().localScale(), {2, 2, 2}));

    GameObject* a = at("/World/Spawn/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), at("/World/Spawn"));
    // Goes by index instead of by path to show that children keep their order in the file: Spawn
    // is World's first child, and B comes second under Spawn, after A.
    EXPECT_EQ(at("/World")->child(0)->child(1)->name(), "B");
    EXPECT_TRUE(near(a->transform().localPosition(), {5, 0, 0}));
    // World position: scaled by 2, turned 90 degrees about y, moved by (1, 2, 3).
    EXPECT_TRUE(near(a->transform().position(), Vec3(1, 2, 3) + Quat::euler(0, 90, 0) * Vec3(10, 0, 0)));

    GameObject* hidden = at("/World/Hidden");
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->activeInHierarchy());
    // The expected value is built from an axis and an angle, while World's was built from Euler
    // angles; sameRotation compares the turns themselves, so the way each was written does not
    // matter.
    EXPECT_TRUE(sameRotation(hidden->transform().localRotation(), Quat::angleAxis(90, Vec3::forward())));
    EXPECT_EQ(world.countWithTag("Player"), 1);
}

// Covers plain values first, then vectors and colours, an enum, arrays, nested arrays, and structs
// inside structs. A newly supported field kind needs a field in ContentProbe, a value in the
// fixture scene and a check here.
TEST_F(ContentLoaderTest, ReadsAFieldOfEveryKind) {
    loadMain();
    auto* p = on<ContentProbe>("/Probe");
    ASSERT_NE(p, nullptr);
    // Loading wakes the component exactly once; the template test relies on the same counter
    // staying 0 for objects that are not running.
    EXPECT_EQ(p->awakes, 1);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -42);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->precise, 0.125);
    // The two escaped bytes are the UTF-8 form of é, so the text must come through undamaged. The
    // hex escape ends by itself because the following "l" is not a hex digit.
    EXPECT_EQ(p->label, "h\xc3\xa9llo \"quoted\"");
    EXPECT_EQ(p->size, Vec2(3, 4));
    EXPECT_EQ(p->offset, Vec3(1, -2, 3.5f));
    EXPECT_TRUE(sameRotation(p->turn, Quat::euler(90, 0, 0)));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // Eight-bit channels are divided by 255, so 128 becomes about 0.502 and 64 about 0.251.
    // Neither is exact in binary, hence the small tolerance.
    EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(p->tint.b, 0);
    EXPECT_NEAR(p->tint.a, 64 / 255.0f, 1e-6);
    EXPECT_EQ(p->mode, Mode::Run);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->weights, (std::array<float, 3>{0.5f, 0.25f, 0.125f}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    // std::vector<bool> hands out proxy objects, not bool references, so code that fills elements
    // in place through a reference cannot treat it like the other vectors. That makes it worth a
    // check of its own.
    EXPECT_EQ(p->switches, (std::vector<bool>{true, false, true}));
    // The rows differ in length, and the last one is empty: it must stay as an empty row and not
    // be dropped, or the indices of later rows would shift.
    EXPECT_EQ(p->grid, (std::vector<std::vector<int>>{{1}, {2, 3}, {}}));
    ASSERT_EQ(p->waves.size(), 2u);
    EXPECT_EQ(p->waves[0].count, 3);
    EXPECT_FLOAT_EQ(p->waves[0].delay, 1.5f);
    EXPECT_EQ(p->waves[0].mode, Mode::Walk);
    EXPECT_EQ(p->waves[1].count, 1);
    EXPECT_EQ(p->waves[1].mode, Mode::Idle);  // left out: keeps its default
    EXPECT_EQ(p->outer.inner.tag, "x");
    EXPECT_EQ(p->outer.inner.values, (std::vector<int>{7}));
    ASSERT_EQ(p->outer.more.size(), 2u);
    EXPECT_EQ(p->outer.more[0].tag, "y");
    EXPECT_EQ(p->outer.more[1].values, (std::vector<int>{8, 9}));
    EXPECT_TRUE(p->enabled());
    // The enabled state can be set from the file like a field; it also leads the field list in the
    // unknown-field message of kBadScenes.
    EXPECT_FALSE(on<ContentProbe>("/Other")->enabled());
}

// References may point forward: Probe names Other, which is the last root of the scene, so a
// target may not exist yet when the field that names it is read. Resolving has to wait until the
// objects and components have been made.
TEST_F(ContentLoaderTest, ResolvesObjectComponentTemplateAndAssetReferences) {
    loadMain();
    auto* p = on<ContentProbe>("/Probe");
    EXPECT_EQ(p->target.get(), at("/World/Hidden"));
    EXPECT_EQ(p->peer.get(), on<ContentProbe>("/Other"));
    // The field accepts the base type Component, so it can hold a ContentReceiver. The next field
    // names the concrete type and must reach the same instance.
    EXPECT_EQ(p->anyComponent.get(), on<ContentReceiver>("/Menu"));
    EXPECT_EQ(p->receiver.get(), on<ContentReceiver>("/Menu"));
    ASSERT_EQ(p->waves[0].spawnPoints.size(), 2u);
    EXPECT_EQ(p->waves[0].spawnPoints[0].get(), at("/World/Spawn/A"));
    EXPECT_EQ(p->waves[0].spawnPoints[1].get(), at("/World/Spawn/B"));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), at("/World"));
    // An empty entry keeps its place in the list, so the size is still 3 and Menu stays at index
    // 2.
    EXPECT_FALSE(p->targets[1]);
    EXPECT_EQ(p->targets[2].get(), at("/Menu"));
    // A component field given a bare path takes the one component of that object that fits.
    EXPECT_EQ(on<ContentProbe>("/Other")->peer.get(), p);

    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->prefab.get(), loader.findTemplate("Soldier"));
    // A template reference leads to the original in the world's template scene, not to a copy in
    // the active scene. Copies come from instantiate.
    EXPECT_EQ(p->prefab->scene(), &world.templateScene());

    ASSERT_TRUE(p->text);
    EXPECT_EQ(p->text->text, "hello from a content file\n");
    EXPECT_EQ(p->text->name(), "assets/greeting.txt");
    // Compares pointers, not contents: two fields naming the same file must share one loaded
    // object.
    EXPECT_EQ(p->sameText.get(), p->text.get());
    ASSERT_TRUE(p->shape);
    EXPECT_EQ(p->shape->text, "shape shapes/round");

    // An asset read from its own JSON file, naming another asset of the same registry.
    ASSERT_TRUE(p->material);
    EXPECT_EQ(p->material->color, Color(1, 0, 0, 1));
    EXPECT_EQ(p->material->shader, "Standard");
    // The texture named inside the material's own file is the very object that the scene's text
    // field holds, so assets that refer to assets go through the same cache.
    EXPECT_EQ(p->material->texture.get(), p->text.get());
}

TEST_F(ContentLoaderTest, AssetsAreLoadedOncePerLoader) {
    // The counter is shared by the whole test process and earlier tests may have raised it, so the
    // checks use the difference from this starting value and not an absolute count.
    int before = ProbeAsset::loads;
    loadMain();
    EXPECT_EQ(ProbeAsset::loads, before + 2);  // greeting.txt (named twice) and the shape
    // Stays usable after the second loadMain replaces the scene, because the loader's registry
    // holds the asset. Equal pointers and an unchanged counter together show that nothing was read
    // again.
    Object* first = on<ContentProbe>("/Probe")->text.get();
    loadMain();
    EXPECT_EQ(ProbeAsset::loads, before + 2);
    EXPECT_EQ(on<ContentProbe>("/Probe")->text.get(), first);
    EXPECT_EQ(loader.assets().find("probetext", "assets/greeting.txt"), first);
}

// A binding stores its target, a method name and, if the file gives one, an integer argument.
// hasArgument tells a stored 0 apart from no argument at all, so look at it before reading
// argument.
TEST_F(ContentLoaderTest, BindingsNameAComponentAMethodAndAnArgument) {
    loadMain();
    auto* p = on<ContentProbe>("/Probe");
    auto* menu = on<ContentReceiver>("/Menu");
    ASSERT_EQ(p->onClick.size(), 2u);
    EXPECT_EQ(p->onClick[0].target.get(), menu);
    EXPECT_EQ(p->onClick[0].method, "hit");
    EXPECT_FALSE(p->onClick[0].hasArgument);
    EXPECT_EQ(p->onClick[1].method, "setLevel");
    EXPECT_TRUE(p->onClick[1].hasArgument);
    EXPECT_EQ(p->onClick[1].argument, 3);
    EXPECT_EQ(p->onHold.target.get(), menu);
    EXPECT_EQ(p->onHold.method, "setVolume");
    EXPECT_FALSE(p->onHold.hasArgument);

    // The first entry calls hit() and the second setLevel(3), which gives one hit and level 3. The
    // onHold binding is inspected above but not called.
    for (auto& b : p->onClick) b.invoke();
    EXPECT_EQ(menu->hits, 1);
    EXPECT_EQ(menu->level, 3);
}

// Copying a template remaps references that point inside the copied tree to the matching object or
// component of the copy, and leaves those that point outside as they are. Without the remapping, a
// spawned soldier would act on the gun of the template.
TEST_F(ContentLoaderTest, TemplateCopiesPointInsideThemselvesAndKeepOutsideReferences) {
    loadMain();
    GameObject* soldier = loader.findTemplate("Soldier");
    GameObject* bullet = loader.findTemplate("Bullet");
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(soldier->tag(), "Enemy");
    auto* original = soldier->getComponent<ContentProbe>();
    EXPECT_EQ(original->awakes, 0);  // templates never run
    EXPECT_EQ(original->target.get(), soldier->child(0));
    EXPECT_EQ(original->prefab.get(), bullet);  // defined in a later file of the list
    // A template can refer to itself: the bullet's peer is its own ContentProbe.
    EXPECT_EQ(bullet->getComponent<ContentProbe>()->peer.get(), bullet->getComponent<ContentProbe>());

    GameObject* copy = world.instantiate(*soldier, Vec3(4, 0, 0), Quat::identity());
    ASSERT_NE(copy, soldier);
    auto* probe = copy->getComponent<ContentProbe>();
    GameObject* gun = copy->child(0);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(probe->awakes, 1);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->target.get(), gun);
    // The copied root and its gun refer to each other, so the remapping has to work from parent to
    // child and, on the next line, from child to parent.
    EXPECT_EQ(probe->peer.get(), gun->getComponent<ContentProbe>());
    EXPECT_EQ(gun->getComponent<ContentProbe>()->peer.get(), probe);
    ASSERT_EQ(probe->onClick.size(), 1u);
    // Targets inside method bindings are remapped too, not just plain reference fields.
    EXPECT_EQ(probe->onClick[0].target.get(), gun->getComponent<ContentReceiver>());
    EXPECT_EQ(probe->prefab.get(), bullet);  // outside the copied tree: kept
    // The copy's root stands at (4, 0, 0) with no rotation, and the gun sits one unit above it, so
    // its world position is (4, 1, 0).
    EXPECT_TRUE(near(gun->transform().position(), {4, 1, 0}));

    probe->onClick[0].invoke();
    EXPECT_EQ(gun->getComponent<ContentReceiver>()->level, 2);
    // Calling the copy's binding set level 2 on the copy's gun; the template's gun must still have
    // 0, or later copies would start out changed.
    EXPECT_EQ(soldier->child(0)->getComponent<ContentReceiver>()->level, 0);
    EXPECT_EQ(original->target.get(), soldier->child(0));
}

TEST_F(ContentLoaderTest, ABrokenSceneIsNotActivatedAndItsErrorIsLogged) {
    loadMain();
    // Appended after Main and Second, so this scene gets index 2. The builder reports failure by
    // returning false and filling the error string, which the world then offers through
    // lastLoadError.
    world.buildList().add("Broken", [this](Scene& s, std::string& e) {
        return loader.loadSceneText(s, R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                                    "content/scenes/Broken.json", e);
    });
    // Starts after loadMain, so the lines it holds come from the failing load.
    ScopedLogCapture capture;
    EXPECT_FALSE(world.loadNow(2));
    const std::string message = "content/scenes/Broken.json: /A: components[0]: unknown component type \"Nope\"";
    EXPECT_EQ(world.lastLoadError(), message);
    // A failed load leaves the running scene in place: Main is still active and its objects can
    // still be found, so the game can carry on after a bad file.
    EXPECT_EQ(world.activeScene()->name(), "Main");
    EXPECT_NE(at("/Probe"), nullptr);
    ASSERT_FALSE(capture.sink().lines().empty());
    EXPECT_EQ(capture.sink().lines().back().text, message);
}

// A display name is the name of the content folder followed by the path inside it, which keeps
// messages short and the same on different machines. When the folder itself does not exist, the
// message gives the full path, since the folder is then what has to be looked for.
TEST_F(ContentLoaderTest, SceneFilesAreNamedInMessagesByTheirContentPath) {
    EXPECT_EQ(loader.displayName("scenes/Main.json"), "scenes/scenes/Main.json");
    // The trailing slash is deliberate: std::filesystem gives such a path an empty filename(), and
    // the name "content" must still be found.
    ContentLoader content("/opt/game/content/");
    EXPECT_EQ(content.displayName("scenes/MainMenu.json"), "content/scenes/MainMenu.json");
    // Built by hand and not made active, so the loader can fill it directly without the world
    // loading anything.
    Scene scene(world, "x", -1);
    std::string error;
    // A content folder that is not there is named in full, with its slashes.
    EXPECT_FALSE(content.loadScene(scene, "scenes/Nowhere.json", error));
    EXPECT_EQ(error, "/opt/game/content/scenes/Nowhere.json: cannot read the file (no folder /opt/game/content)");
    // In a folder that is there, a missing file is named from the folder's name.
    const std::filesystem::path real = std::filesystem::temp_directory_path() / "content";
    // Does not fail if the folder is already there. Its name has to be "content", because the
    // message below starts with it.
    std::filesystem::create_directories(real);
    ContentLoader existing(real);
    // Reuses the error string from the failure above; the exact comparison shows that the old text
    // is replaced, not added to.
    EXPECT_FALSE(existing.loadScene(scene, "scenes/Nowhere.json", error));
    EXPECT_EQ(error, "content/scenes/Nowhere.json: cannot read the file");
}

// Loading is meant for a scene that has not started. The refusal comes before any object is made,
// so the running scene still has no roots afterwards.
TEST_F(ContentLoaderTest, DoesNotLoadIntoARunningScene) {
    Scene& running = world.resetToEmptyScene("Live");
    std::string error;
    EXPECT_FALSE(loader.loadSceneText(running, R"({"objects": [{"name": "A"}]})", "a.json", error));
    EXPECT_EQ(error, "a.json: cannot load into a scene that is already running");
    EXPECT_TRUE(running.roots().empty());
}

// Files passed in one call succeed or fail together. The first file is valid and the second names
// a template that does not exist, yet neither Good nor Bad can be found afterwards. The three
// calls fail at different points: while resolving a reference, while creating a component, and on
// a name already in use.
TEST_F(ContentLoaderTest, TemplatesLoadAllOrNothing) {
    std::string error;
    bool ok = loader.loadTemplateTexts(
        world,
        {{"t/Good.json", R"({"templates": [{"name": "Good", "components": [{"type": "ContentProbe"}]}]})"},
         {"t/Bad.json", R"({"templates": [{"name": "Bad", "components": [{"type": "ContentProbe",
             "fields": {"prefab": {"template": "Ghost"}}}]}]})"}},
        error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "t/Bad.json: /Bad: ContentProbe.prefab: no template named \"Ghost\"");
    EXPECT_EQ(loader.findTemplate("Good"), nullptr);
    EXPECT_EQ(loader.findTemplate("Bad"), nullptr);
    // Objects being removed may still be listed until the world has ticked, so the tick comes
    // before the roots are counted.
    world.tick(1.0 / 60);
    EXPECT_EQ(world.templateScene().roots().size(), 2u);  // Soldier and Bullet from the build list remain

    // A failure while the objects are being made takes away what was made so far, too.
    EXPECT_FALSE(loader.loadTemplateTexts(
        world, {{"t/Half.json", R"({"templates": [{"name": "Half", "children": [{"name": "C", "components": [{"type": "X"}]}]}]})"}},
        error));
    // The path leads to the child, "/Half/C", where the unknown component stands, although the
    // whole template is taken back.
    EXPECT_EQ(error, "t/Half.json: /Half/C: components[0]: unknown component type \"X\"");
    world.tick(1.0 / 60);
    EXPECT_EQ(world.templateScene().roots().size(), 2u);

    // Adding a template under a name already loaded is an error here, whereas a second
    // installBuildList replaces the whole set.
    EXPECT_FALSE(loader.loadTemplateTexts(world, {{"t/Again.json", R"({"templates": [{"name": "Soldier"}]})"}}, error));
    EXPECT_EQ(error, "t/Again.json: /Soldier: a template named \"Soldier\" is already loaded");
}

// Compares pointers to show that the templates were really built anew. The old pointer is used for
// nothing else, because the second install removes the object behind it.
TEST_F(ContentLoaderTest, InstallingAgainReplacesTheTemplates) {
    GameObject* before = loader.findTemplate("Soldier");
    std::string error;
    ASSERT_TRUE(loader.installBuildList(world, error)) << error;
    GameObject* after = loader.findTemplate("Soldier");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    world.tick(1.0 / 60);
    // Still two roots after the tick: the old Soldier and Bullet are gone and have not piled up
    // beside the new ones.
    EXPECT_EQ(world.templateScene().roots().size(), 2u);
}

// checkAllScenes finds mistakes in scene files without activating them. The fixture folder shows
// the passing case, and a temporary folder with one good and one bad scene shows the failing one.
TEST_F(ContentLoaderTest, ChecksEverySceneWithoutRunningAny) {
    std::string error;
    EXPECT_TRUE(loader.checkAllScenes(world, error)) << error;
    EXPECT_EQ(world.countWithTag("Player"), 0);  // nothing of the checked scenes runs

    // The process id keeps test runs going on at the same time apart. The inner folder is named
    // "content" because the expected message begins with that name.
    auto dir = std::filesystem::temp_directory_path() / ("tf-check-" + std::to_string(::getpid())) / "content";
    std::filesystem::create_directories(dir / "scenes");
    // Each temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file. The loader therefore finds complete files further down.
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Good", "file": "scenes/Good.json"},
                                                        {"name": "Bad", "file": "scenes/Bad.json"}]})";
    std::ofstream(dir / "scenes/Good.json") << R"({"objects": [{"name": "A"}]})";
    std::ofstream(dir / "scenes/Bad.json") << R"({"objects": [{"name": "A", "tag": 1}]})";
    World other;
    ContentLoader content(dir);
    // Installing succeeds even though Bad.json has a wrong tag: a build list needs its scene files
    // to exist, but their contents are read later, by a load or by checkAllScenes.
    ASSERT_TRUE(content.installBuildList(other, error)) << error;
    EXPECT_FALSE(content.checkAllScenes(other, error));
    EXPECT_EQ(error, "content/scenes/Bad.json: /A: tag: expected a non-empty string, found 1");
    // Removes the folder with the process id, one level above "content", so nothing of this run
    // stays behind.
    std::filesystem::remove_all(dir.parent_path());
}

// Runs the same checks over the game's own content folder in the source tree, so a mistake in a
// shipped scene or template fails the tests with its file and path in the output.
TEST(ContentInstall, TheGameContentFolderHasAUsableBuildList) {
    World world;
    ContentLoader content(TWINFORM_SOURCE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.installBuildList(world, error)) << error;
    EXPECT_TRUE(content.checkAllScenes(world, error)) << error;
}

// No ContentLoader is declared here, so the builders in the world's build list must keep one alive
// between installBuildList and loadNow. If the loader ended with the call, the load would work on
// a destroyed object.
TEST(ContentInstall, TheFreeFunctionKeepsItsLoaderAlive) {
    World world;
    std::string error;
    ASSERT_TRUE(installBuildList(world, kFixtures, error)) << error;
    ASSERT_TRUE(world.loadNow(0)) << world.lastLoadError();
    auto* p = world.activeScene()->findPath("/Probe")->getComponent<ContentProbe>();
    ASSERT_TRUE(p->text);  // the asset registry lives as long as the build list's builders
    EXPECT_TRUE(p->prefab);
}

// ---------------------------------------------------------------- malformed scenes

struct BadScene {
    // The whole text of a scene file, passed on as it stands. It may be broken JSON or empty.
    const char* text;
    // Compared in full, so the wording, the quotes and the lists of valid names all count. It
    // reads as file, then object path, then component and field with indices, as in "/A:
    // ContentProbe.grid[1][1]". An object without a usable name is given by its position instead,
    // such as "objects[0]". The leading "bad.json" is the display name that the test passes in.
    const char* message;
};

// Objects used by several cases.
#define A_WITH(component) R"({"objects": [{"name": "A", "components": [)" component R"(]}, {"name": "B"}]})"

// A_WITH pastes its argument between two string literals, giving a scene with an object A that
// holds the components and a bare object B after it. That B is why "/B" resolves as an object but
// has no component to offer. Adding a field to ContentReceiver or a value to Mode changes the
// messages that list the valid names. The asset rows read real files under the fixture folder, so
// those files must stay broken in just the way each row expects.
const BadScene kBadScenes[] = {
    {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     R"(bad.json: /A: components[0]: unknown component type "Nope")"},
    {A_WITH(R"({"type": "ContentReceiver", "fields": {"levle": 1}})"),
     R"(bad.json: /A: ContentReceiver.levle: unknown field (fields: enabled, level, hits, lastName, volume))"},
    {A_WITH(R"({"type": "ContentReceiver", "fields": {"level": "high"}})"),
     R"(bad.json: /A: ContentReceiver.level: expected an integer, found "high")"},
    {A_WITH(R"({"type": "ContentReceiver", "fields": {"level": 1.5}})"),
     R"(bad.json: /A: ContentReceiver.level: expected an integer, found 1.5)"},
    {A_WITH(R"({"type": "ContentReceiver", "fields": {"level": 3000000000}})"),
     R"(bad.json: /A: ContentReceiver.level: 3000000000 is out of range for an integer)"},
    {A_WITH(R"({"type": "ContentReceiver", "fields": {"volume": 1e300}})"),
     R"(bad.json: /A: ContentReceiver.volume: 1e+300 is out of range for a float)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"flag": "yes"}})"),
     R"(bad.json: /A: ContentProbe.flag: expected true or false, found "yes")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"label": 5}})"),
     R"(bad.json: /A: ContentProbe.label: expected a string, found 5)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"offset": [1, 2]}})"),
     R"(bad.json: /A: ContentProbe.offset: expected [x, y, z], found an array of 2)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"size": [1, "2"]}})"),
     R"(bad.json: /A: ContentProbe.size: expected [x, y], found an array of 2)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"turn": [0, 0, 0, 0]}})"),
     R"(bad.json: /A: ContentProbe.turn: [x, y, z, w] must not be all zero)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"tint": "#12345"}})"),
     R"(bad.json: /A: ContentProbe.tint: expected [r, g, b], [r, g, b, a] or "#rrggbb", found "#12345")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"mode": "Fly"}})"),
     R"(bad.json: /A: ContentProbe.mode: expected one of Mode (Idle, Walk, Run), found "Fly")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"mode": 1}})"),
     R"(bad.json: /A: ContentProbe.mode: expected one of Mode (Idle, Walk, Run), found 1)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"numbers": {"a": 1}}})"),
     R"(bad.json: /A: ContentProbe.numbers: expected an array, found an object)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"numbers": [1, true]}})"),
     R"(bad.json: /A: ContentProbe.numbers[1]: expected an integer, found true)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"weights": [1]}})"),
     R"(bad.json: /A: ContentProbe.weights: expected an array of 3, found an array of 1)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"grid": [[1], [2, "x"]]}})"),
     R"(bad.json: /A: ContentProbe.grid[1][1]: expected an integer, found "x")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"waves": [{}, {"count": "x"}]}})"),
     R"(bad.json: /A: ContentProbe.waves[1].count: expected an integer, found "x")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"waves": [5]}})"),
     R"(bad.json: /A: ContentProbe.waves[0]: expected an object, found 5)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"outer": {"inner": {"tags": "x"}}}})"),
     R"(bad.json: /A: ContentProbe.outer.inner.tags: unknown field (fields: tag, values))"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"target": "/Missing"}})"),
     R"(bad.json: /A: ContentProbe.target: no object at "/Missing")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"target": "Missing"}})"),
     R"(bad.json: /A: ContentProbe.target: expected a reference (an object path starts with "/"), found "Missing")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"target": 5}})"),
     R"(bad.json: /A: ContentProbe.target: expected a reference, found 5)"},
    {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "fields": {"target": "/B"}}]},
                     {"name": "B"}, {"name": "B"}]})",
     R"(bad.json: /A: ContentProbe.target: 2 objects at "/B"; a referenced path must name one object)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"waves": [{"spawnPoints": ["/B", "/B/C"]}]}})"),
     R"(bad.json: /A: ContentProbe.waves[0].spawnPoints[1]: no object at "/B/C")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"peer": {"object": "/A", "component": "ContentReceiver"}}},
                {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.peer: expected ContentProbe, found ContentReceiver on "/A")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"receiver": "/B"}})"),
     R"(bad.json: /A: ContentProbe.receiver: no ContentReceiver on the object "/B")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"anyComponent": "/A"}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.anyComponent: several Component components on the object "/A"; name one with "component")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"anyComponent": {"object": "/A", "component": "Unknown"}}})"),
     R"(bad.json: /A: ContentProbe.anyComponent: unknown component type "Unknown")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"target": {"object": "/B", "templat": "X"}}})"),
     R"(bad.json: /A: ContentProbe.target: unknown key "templat" in a reference)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"prefab": {"template": "Ghost"}}})"),
     R"(bad.json: /A: ContentProbe.prefab: no template named "Ghost")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"text": {"probetxt": "a.txt"}}})"),
     R"(bad.json: /A: ContentProbe.text: unknown asset kind "probetxt")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"text": {"probetext": "assets/missing.txt"}}})"),
     R"(bad.json: /A: ContentProbe.text: no file "assets/missing.txt")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"text": {"probetext": "../secret.txt"}}})"),
     R"(bad.json: /A: ContentProbe.text: "../secret.txt" is not a path inside the content folder)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"text": {"probeshape": "a", "probetext": "b"}}})"),
     R"(bad.json: /A: ContentProbe.text: expected a reference: "/path", {"object": ...}, {"template": ...} or an asset such as {"texture": ...}, found an object)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probematerial": "assets/Loop.json"}}})"),
     R"(bad.json: /A: ContentProbe.material: assets/Loop.json: ProbeMaterial.fallback: probematerial "assets/Loop.json" refers to itself)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probematerial": "assets/Wrong.json"}}})"),
     R"(bad.json: /A: ContentProbe.material: assets/Wrong.json: expected "type": "ProbeMaterial", found "Material")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probematerial": "assets/Scene.json"}}})"),
     R"(bad.json: /A: ContentProbe.material: assets/Scene.json: ProbeMaterial.colour: unknown field (fields: color, shader, texture, fallback))"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probematerial": "assets/Linked.json"}}})"),
     R"(bad.json: /A: ContentProbe.material: assets/Linked.json: ProbeMaterial.fallback: an asset cannot refer to scene objects)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probematerial": "assets/None.json"}}})"),
     R"(bad.json: /A: ContentProbe.material: assets/None.json: cannot read the file)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"material": {"probetext": "assets/greeting.txt"}}})"),
     R"(bad.json: /A: ContentProbe.material: expected ProbeMaterial, found ProbeAsset "assets/greeting.txt")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"text": "/B"}})"),
     R"(bad.json: /A: ContentProbe.text: no ProbeAsset on the object "/B")"},
    {R"({"objects": [{"name": "Canvas", "children": [{"name": "PlayButton", "components": [{"type": "ContentProbe",
          "fields": {"onClick": [{"target": {"object": "/Canvas/Missing", "component": "ContentReceiver"}, "method": "hit"}]}}]}]}]})",
     R"(bad.json: /Canvas/PlayButton: ContentProbe.onClick[0].target: no object at "/Canvas/Missing")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": {"object": "/A", "component": "ContentReceiver"},
          "method": "jump"}]}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.onClick[0].method: ContentReceiver has no method named "jump")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": {"object": "/A", "component": "ContentReceiver"},
          "method": "hit", "argument": 3}]}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.onClick[0].method: ContentReceiver.hit() does not take one int argument)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": {"object": "/A", "component": "ContentReceiver"},
          "method": "setLevel"}]}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.onClick[0].method: ContentReceiver.setLevel(int) cannot be called without arguments)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": {"object": "/A", "component": "ContentReceiver"},
          "method": "rename", "argument": 1}]}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.onClick[0].method: ContentReceiver.rename(string) does not take one int argument)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": {"object": "/A", "component": "ContentReceiver"},
          "method": "setLevel", "argument": "3"}]}}, {"type": "ContentReceiver"})"),
     R"(bad.json: /A: ContentProbe.onClick[0].argument: expected an integer, found "3")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": "/B", "method": "hit", "args": 1}]}})"),
     R"(bad.json: /A: ContentProbe.onClick[0].args: unknown field (a binding has target, method and an optional argument))"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"method": "hit"}]}})"),
     R"(bad.json: /A: ContentProbe.onClick[0]: a binding needs "target" and "method")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": null, "method": "hit"}]}})"),
     R"(bad.json: /A: ContentProbe.onClick[0].target: a binding needs a component to call)"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onClick": [{"target": "/B", "method": "hit"}]}})"),
     R"(bad.json: /A: ContentProbe.onClick[0].target: no Component on the object "/B")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": {"onHold": "hit"}})"),
     R"(bad.json: /A: ContentProbe.onHold: expected a binding {"target": ..., "method": ...}, found "hit")"},
    {A_WITH(R"({"type": "ContentNoDefault"})"), R"(bad.json: /A: components[0]: component type "ContentNoDefault" cannot be created)"},
    {A_WITH(R"({"type": "ContentProbe", "field": {}})"), R"(bad.json: /A: components[0]: unknown key "field" (keys: type, fields))"},
    {A_WITH(R"({"fields": {}})"), R"(bad.json: /A: components[0]: a component needs a "type")"},
    {A_WITH(R"({"type": "ContentProbe", "fields": [1]})"), R"(bad.json: /A: ContentProbe: "fields" must be an object, found an array of 1)"},
    {R"({"objects": [{"name": "A", "compnents": []}]})",
     R"(bad.json: /A: unknown key "compnents" (keys: name, tag, active, transform, components, children))"},
    {R"({"objects": [{"name": "A", "transform": {"position": "up"}}]})",
     R"(bad.json: /A: transform.position: expected [x, y, z], found "up")"},
    {R"({"objects": [{"name": "A", "transform": {"rotate": [0, 0, 0]}}]})",
     R"(bad.json: /A: transform.rotate: unknown field (fields: position, rotation, scale))"},
    {R"({"objects": [{"name": "A", "active": 1}]})", R"(bad.json: /A: active: expected true or false, found 1)"},
    {R"({"objects": [{"name": "A", "tag": ""}]})", R"(bad.json: /A: tag: expected a non-empty string, found "")"},
    {R"({"objects": [{"tag": "x"}]})", R"(bad.json: objects[0]: an object needs a "name")"},
    {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": 3}]}]})",
     R"(bad.json: /A: children[1]: "name" must be a non-empty string, found 3)"},
    {R"({"objects": [{"name": "A/B"}]})", R"(bad.json: objects[0]: the name "A/B" contains "/", which separates paths)"},
    {R"({"objects": [{"name": "A", "children": 5}]})", R"(bad.json: /A: children: expected an array, found 5)"},
    {R"({"objects": [[]]})", R"(bad.json: objects[0]: expected an object, found an empty array)"},
    {R"({"objects": {}})", R"(bad.json: "objects" must be an array, found an object)"},
    {R"({"object": []})", R"(bad.json: unknown key "object" (expected "objects"))"},
    {R"([])", R"(bad.json: expected an object with "objects", found an empty array)"},
    {R"({"objects": [{"name": "A", "name": "B"}]})", R"(bad.json: duplicate key "name" in objects[0])"},
    {R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe", "fields": {"count": 1, "count": 2}}]}]})",
     R"(bad.json: duplicate key "count" in objects[0].components[0].fields)"},
    {R"({"objects": [)", R"(bad.json: parse error at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"},
    {"{\"objects\": [{\"name\": tru}]}",
     R"(bad.json: parse error at line 1, column 26: syntax error while parsing value - invalid literal; last read: '"name": tru}')"},
    {"", R"(bad.json: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal)"},
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BadScene. A failing case then shows its scene text instead of the bytes of two pointers.
void PrintTo(const BadScene& c, std::ostream* os) { *os << c.text; }

// Carries the parameter type and nothing else; each case makes its own world and loader in the
// test body.
class MalformedScene : public ::testing::TestWithParam<BadScene> {};

TEST_P(MalformedScene, FailsWithItsMessage) {
    World world;
    ContentLoader loader(kFixtures);
    std::string error;
    // Loads the templates without a build list. With real templates present, the row naming
    // "Ghost" fails because of the name and not because there are no templates at all.
    ASSERT_TRUE(loader.loadTemplates(world, {"templates/Units.json", "templates/Bullets.json"}, error)) << error;
    Scene scene(world, "Bad", -1);
    EXPECT_FALSE(loader.loadSceneText(scene, GetParam().text, "bad.json", error));
    EXPECT_EQ(error, GetParam().message);
}

// Makes one test per row, so a bad row fails alone and the others still run. A new case needs just
// a new row in the table.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedScene, ::testing::ValuesIn(kBadScenes));

// A reader that recurses once per bracket could run out of stack on 100000 levels. The brackets
// are not closed either, yet the expected error is about depth, so the limit has to take effect
// before the end of the text is reached.
TEST(MalformedSceneDepth, DeepNestingIsRefusedNotOverflowed) {
    World world;
    ContentLoader loader(kFixtures);
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "[";
    Scene scene(world, "Deep", -1);
    std::string error;
    EXPECT_FALSE(loader.loadSceneText(scene, text, "deep.json", error));
    EXPECT_EQ(error, "deep.json: nested too deeply");
}

// ---------------------------------------------------------------- build list files

struct BadBuildList {
    // Written out as build.json, unlike the scene cases, because the loader reads the list from
    // its folder.
    const char* text;
    // Starts with "bl/" because the test's folder has that name. The last row names a.json
    // instead, since there the list is valid and the template file it points to is not.
    const char* message;
};

// The file a.json holds just "[]", which is enough for rows that need an existing file.
// "../bl/a.json" leads to that same file on disk but is still refused, because the path leaves the
// content folder on its way. In the row with two scenes, sharing a file raises no complaint; the
// repeated name does.
const BadBuildList kBadBuildLists[] = {
    {R"({"scenes": [{"name": "A", "file": "scenes/Missing.json"}]})",
     R"(bl/build.json: scenes[0]: no file "scenes/Missing.json")"},
    {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "a.json"}]})",
     R"(bl/build.json: scenes[1]: the scene name "A" is listed twice)"},
    {R"({"scenes": [{"file": "a.json"}]})", R"(bl/build.json: scenes[0]: a scene needs a non-empty "name")"},
    {R"({"scenes": [{"name": "A", "file": "a.json", "index": 0}]})",
     R"(bl/build.json: scenes[0]: unknown key "index" (keys: name, file))"},
    {R"({"templates": ["nope.json"], "scenes": []})", R"(bl/build.json: templates[0]: no file "nope.json")"},
    {R"({"scenes": [{"name": "A", "file": "../bl/a.json"}]})", R"(bl/build.json: scenes[0]: no file "../bl/a.json")"},
    {R"({"templates": []})", R"(bl/build.json: a build list needs "scenes")"},
    {R"({"scenes": [], "extra": 1})", R"(bl/build.json: unknown key "extra" (keys: scenes, templates))"},
    {R"({"scenes": [], "templates": ["a.json"]})",
     R"(bl/a.json: expected an object with "templates", found an empty array)"},
};

TEST(BuildListFile, MalformedListsFailWithTheirMessages) {
    // The process id keeps simultaneous runs apart, and the last part must be "bl" to match the
    // expected messages.
    auto dir = std::filesystem::temp_directory_path() / ("tf-content-" + std::to_string(::getpid())) / "bl";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.json") << "[]";
    for (const auto& c : kBadBuildLists) {
        // Adds the row's text to a failure inside the loop, which would otherwise not tell which
        // row it came from.
        SCOPED_TRACE(c.text);
        // Each row replaces the build.json of the row before. The temporary stream closes at the
        // end of this statement, so the loader below reads the finished file.
        std::ofstream(dir / "build.json", std::ios::trunc) << c.text;
        World world;
        // A marker entry with no builder; it is not loaded. If it is still the sole entry after
        // the failure, the failed install neither cleared the list nor added scenes to it.
        world.buildList().add("Kept", nullptr);
        ContentLoader loader(dir);
        std::string error;
        EXPECT_FALSE(loader.installBuildList(world, error));
        EXPECT_EQ(error, c.message);
        ASSERT_EQ(world.buildList().size(), 1);  // left as it was
        EXPECT_EQ(world.buildList().at(0)->name, "Kept");
    }
    std::filesystem::remove_all(dir.parent_path());
}

// ---------------------------------------------------------------- bindings at run time

TEST(MethodBindingCall, AGoneTargetRaisesAMissingReferenceAndRoutinesStart) {
    // Uses bindings made in code, which skip the checks a content file goes through, so mistakes
    // show up when invoke runs.
    World world;
    GameObject* go = world.createObject("Receiver");
    auto* r = go->addComponent<ContentReceiver>();
    // The values are the target, the method name, whether there is an argument, and the argument,
    // which goes unused when the flag is false.
    MethodBinding spin{Ref<Component>(r), "spin", false, 0};
    spin.invoke();
    EXPECT_EQ(r->spins, 1);  // started at once, up to its first wait
    // One tick resumes the waiting routine and brings the count from 1 to 2. Calling invoke alone
    // does not run it past its first wait.
    world.tick(1.0 / 60);
    EXPECT_EQ(r->spins, 2);

    MethodBinding twice{Ref<Component>(r), "twice", true, 21};
    // The method's result comes back through invoke: 21 goes in and 42 comes out, read from the
    // integer member of the returned value.
    EXPECT_EQ(twice.invoke().i, 42);
    // The same method without its argument. In a content file this mismatch is refused while
    // loading; here it has to throw at the call.
    MethodBinding wrong{Ref<Component>(r), "twice", false, 0};
    EXPECT_THROW(wrong.invoke(), std::runtime_error);

    // Made while the receiver still exists. It holds a Ref and not a plain pointer, which lets the
    // later call notice that the target is gone.
    MethodBinding gone{Ref<Component>(r), "hit", false, 0};
    world.destroy(go);
    // The tick lets the destruction take effect before the binding is tried. The call must then
    // raise the specific missing-reference error and not touch the removed component.
    world.tick(1.0 / 60);
    EXPECT_THROW(gone.invoke(), MissingReferenceError);
}

}  // namespace
