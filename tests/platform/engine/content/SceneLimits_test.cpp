// Hostile scene files: more objects than a file may make, NUL in object names; and a big scene's unload
// leaving nothing of it behind in the tag and type indexes.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/world/World.h"

using namespace engine;

namespace {

// Scene text is generated in memory and pushed through ContentLoader::loadSceneText, and the tests
// check the refusal, its message and what a load leaves behind. The refusal tests hand the loader
// a bare Scene, while the unload test goes through the world's build list so that a second load
// replaces the big scene. The fixture folder supplies the scene list that the unload test returns
// to.
const std::filesystem::path kFixtures = std::filesystem::path(TWINFORM_FIXTURES_DIR) / "scenes";

// Builds n root objects named R0, R1 and so on: rootsJson(2, "Enemy") gives {"objects":
// [{"name":"R0","tag":"Enemy"},{"name":"R1","tag":"Enemy"}]}. The tag is pasted in unescaped, so
// it must need no JSON escaping.
std::string rootsJson(std::size_t n, const char* tag = nullptr) {
    std::string s = "{\"objects\": [";
    for (std::size_t i = 0; i < n; ++i) {
        s += i ? ",{\"name\":\"R" : "{\"name\":\"R";
        s += std::to_string(i) + "\"";
        if (tag) s += std::string(",\"tag\":\"") + tag + "\"";
        s += "}";
    }
    return s + "]}";
}

TEST(SceneLimits, AFileWithMoreObjectsThanAllowedIsRefusedWithAClearError) {
    World world;
    ContentLoader loader(kFixtures);
    Scene scene(world, "Huge", -1);
    std::string error;
    EXPECT_FALSE(loader.loadSceneText(scene, rootsJson(ContentLoader::kMaxObjectsPerFile + 1), "huge.json", error));
    EXPECT_EQ(error, "huge.json: more than 250000 objects; a scene or template file may hold at most that many");

    Scene children(world, "Nested", -1);
    // Children count too.
    std::string nested = "{\"objects\": [{\"name\": \"Top\", \"children\": " +
                         rootsJson(ContentLoader::kMaxObjectsPerFile).substr(12);
    // Cutting 12 characters left the text starting at its "[", and this drops the final brace so
    // that only the array remains. Top and its 250000 children make 250001 objects, one too many.
    nested.pop_back();
    nested += "}]}";
    EXPECT_FALSE(loader.loadSceneText(children, nested, "nested.json", error));
    EXPECT_EQ(error, "nested.json: more than 250000 objects; a scene or template file may hold at most that many");
}

TEST(SceneLimits, AnObjectNameHoldingNulIsRefused) {
    World world;
    ContentLoader loader(kFixtures);
    Scene scene(world, "Nul", -1);
    std::string error;
    EXPECT_FALSE(loader.loadSceneText(scene, R"({"objects": [{"name": "Play\u0000Button"}]})", "nul.json", error));
    EXPECT_NE(error.find("nul.json: objects[0]: the name "), std::string::npos) << error;
    EXPECT_NE(error.find("contains a NUL character"), std::string::npos) << error;
}

TEST(SceneLimits, ABigSceneUnloadLeavesNothingOfItInTheIndexes) {
    World world;
    world.makeCurrent();
    ContentLoader loader(kFixtures);
    std::string error;
    // Installed before Big is added, so the fixture's Main scene holds position 0 for the later
    // load.
    ASSERT_TRUE(loader.installBuildList(world, error)) << error;
    const std::string text = rootsJson(3000, "Enemy");
    world.buildList().add("Big", [&](Scene& scene, std::string& e) { return loader.loadSceneText(scene, text, "big.json", e); });
    ASSERT_TRUE(world.loadNow(world.buildList().indexOf("Big"))) << world.lastLoadError();
    // A kept object with the same tag outlives the big scene.
    GameObject* kept = world.createObject("Kept");
    kept->setTag("Enemy");
    world.dontDestroyOnLoad(kept);
    EXPECT_EQ(world.countWithTag("Enemy"), 3001);
    ASSERT_TRUE(world.loadNow(0)) << world.lastLoadError();  // replaces it with the fixture's Main scene
    world.tick(1.0 / 60);
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world.findWithTag("Enemy"), kept);
    EXPECT_EQ(world.activeScene()->name(), "Main");
}

}  // namespace
