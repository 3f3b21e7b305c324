/*
 * Resolves a scene name or position against the current world's build list and hands the index to
 * that world as a load request. A failed lookup is logged; the plain calls then just return, while
 * the asynchronous ones still give back an operation that carries the error. Queries about the
 * active scene answer with null, an empty name or -1 when there is none.
 */
#include "platform/engine/scenes/SceneManager.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
std::string notInBuildList(const std::string& scene) {
    return "Scene " + scene + " couldn't be loaded because it is not in the build list";
}
std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }
std::string numbered(int index) { return "#" + std::to_string(index); }

// With no world alive there is no build list: every scene is missing, and there is no active scene.
World* world() { return World::current(); }
const BuildList& buildList() {
    // Static, so the reference returned without a world stays valid after the call.
    static const BuildList none;
    World* w = world();
    return w ? w->buildList() : none;
}
}  // namespace

void SceneManager::loadScene(std::string_view name) {
    int index = buildList().indexOf(name);
    if (index < 0) {
        Log::error(notInBuildList(quoted(name)));
        return;
    }
    // The fallback list has no entries, so a found index implies that a world exists.
    world()->requestLoad(index);
}

void SceneManager::loadScene(int buildIndex) {
    if (!buildList().at(buildIndex)) {
        Log::error(notInBuildList(numbered(buildIndex)));
        return;
    }
    world()->requestLoad(buildIndex);
}

// A missing scene still gives an operation, which ends with the error at the next frame; the line is logged
// here, once.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    int index = buildList().indexOf(name);
    if (index >= 0) return world()->requestLoadAsync(index);
    std::string error = notInBuildList(quoted(name));
    Log::error(error);
    // Without a world no frame would come to end the operation, so it is returned already done.
    return world() ? world()->requestLoadAsync(index, error) : AsyncOperation::failed(error);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (buildList().at(buildIndex)) return world()->requestLoadAsync(buildIndex);
    std::string error = notInBuildList(numbered(buildIndex));
    Log::error(error);
    return world() ? world()->requestLoadAsync(buildIndex, error) : AsyncOperation::failed(error);
}

Scene* SceneManager::activeScene() { return world() ? world()->activeScene() : nullptr; }
std::string SceneManager::activeSceneName() {
    Scene* s = activeScene();
    return s ? s->name() : std::string();
}
int SceneManager::activeSceneIndex() {
    Scene* s = activeScene();
    // -1 cannot be mistaken for the first scene, whose position is 0.
    return s ? s->buildIndex() : -1;
}
int SceneManager::sceneCountInBuildSettings() { return buildList().size(); }

void dontDestroyOnLoad(GameObject* go) {
    // Goes to the object's own world, not the current one; a null object or one without a world is
    // ignored.
    if (World* w = go ? go->world() : nullptr) w->dontDestroyOnLoad(go);
}

}  // namespace engine
