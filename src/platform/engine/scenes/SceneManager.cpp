#include "platform/engine/scenes/SceneManager.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
int resolve(std::string_view name) {
    int index = World::current().buildList().indexOf(name);
    if (index < 0)
        Log::error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list");
    return index;
}
}  // namespace

void SceneManager::loadScene(std::string_view name) {
    int index = resolve(name);
    if (index >= 0) World::current().requestLoad(index);
}

void SceneManager::loadScene(int buildIndex) {
    if (!World::current().buildList().at(buildIndex)) {
        Log::error("Scene #" + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build list");
        return;
    }
    World::current().requestLoad(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    // An unknown name still gives an operation, which finishes with the error at the next frame.
    return World::current().requestLoadAsync(resolve(name));
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    return World::current().requestLoadAsync(buildIndex);
}

Scene* SceneManager::activeScene() { return World::current().activeScene(); }
std::string SceneManager::activeSceneName() {
    Scene* s = activeScene();
    return s ? s->name() : std::string();
}
int SceneManager::activeSceneIndex() {
    Scene* s = activeScene();
    return s ? s->buildIndex() : -1;
}
int SceneManager::sceneCountInBuildSettings() { return World::current().buildList().size(); }

void dontDestroyOnLoad(GameObject* go) { World::current().dontDestroyOnLoad(go); }

}  // namespace engine
