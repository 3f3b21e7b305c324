#pragma once
// Scene loading as game code sees it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/scenes/AsyncOperation.h"

namespace engine {

class Scene;
class GameObject;

class SceneManager {
public:
    // Replaces the active scene at the start of the next frame.
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    static Scene* activeScene();
    static std::string activeSceneName();
    static int activeSceneIndex();
    static int sceneCountInBuildSettings();
};

// Keeps a root object (and its children) alive across scene loads.
void dontDestroyOnLoad(GameObject* go);

}  // namespace engine
