/*
 * Checks scene requests against the current world's build list, then passes them to that world as
 * an index. Names are resolved at the call, so the world receives positions only. Unknown scenes
 * are logged here; the plain loads then stop, while the asynchronous ones still ask the world for
 * an operation. The remaining functions read the active scene or forward to the world.
 */
#include "platform/engine/scenes/SceneManager.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
std::string notInBuildList(const std::string& scene) {
    return "Scene " + scene + " couldn't be loaded because it is not in the build list";
}
// Names and indices are written differently in the message, 'Menu' against #3, so the log shows
// which kind of request failed.
std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }
std::string numbered(int index) { return "#" + std::to_string(index); }
}  // namespace

void SceneManager::loadScene(std::string_view name) {
    int index = World::current().buildList().indexOf(name);
    if (index < 0) {
        Log::error(notInBuildList(quoted(name)));
        return;
    }
    World::current().requestLoad(index);
}

void SceneManager::loadScene(int buildIndex) {
    // The entry is looked up only to test the range; negative indices and those past the end give
    // nullptr.
    if (!World::current().buildList().at(buildIndex)) {
        Log::error(notInBuildList(numbered(buildIndex)));
        return;
    }
    World::current().requestLoad(buildIndex);
}

// A missing scene still gives an operation, which ends with the error at the next frame; the line is logged
// here, once.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    int index = World::current().buildList().indexOf(name);
    if (index >= 0) return World::current().requestLoadAsync(index);
    std::string error = notInBuildList(quoted(name));
    Log::error(error);
    // The index is -1 here, and the non-empty error goes along with it, so the caller gets an
    // operation to wait on instead of a null pointer.
    return World::current().requestLoadAsync(index, error);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (World::current().buildList().at(buildIndex)) return World::current().requestLoadAsync(buildIndex);
    std::string error = notInBuildList(numbered(buildIndex));
    Log::error(error);
    // Unlike the lookup by name, this passes on the caller's own out-of-range index.
    return World::current().requestLoadAsync(buildIndex, error);
}

Scene* SceneManager::activeScene() { return World::current().activeScene(); }
std::string SceneManager::activeSceneName() {
    Scene* s = activeScene();
    // With no active scene the name is empty and the index below is -1, so callers need no null
    // check.
    return s ? s->name() : std::string();
}
int SceneManager::activeSceneIndex() {
    Scene* s = activeScene();
    return s ? s->buildIndex() : -1;
}
int SceneManager::sceneCountInBuildSettings() { return World::current().buildList().size(); }

void dontDestroyOnLoad(GameObject* go) { World::current().dontDestroyOnLoad(go); }

}  // namespace engine
