#pragma once
// A scene: the root objects of one loaded scene file (or a scene built in code).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/GameObject.h"

namespace engine {

class ObjectHost;
class World;

class Scene {
public:
    Scene(ObjectHost& host, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const;
    // Objects of a running scene get their callbacks; a scene being loaded, or the template store, does not.
    bool running() const { return running_; }

    // Creates a root object (no callbacks until the scene runs; at once when it already runs).
    GameObject* createObject(std::string name);
    const std::vector<GameObject*>& roots() const { return rootList_; }
    // Looks up a root by name, then descends a slash path ("Canvas/Panel").
    GameObject* findPath(std::string_view path) const;
    std::size_t objectCount() const;

private:
    friend class World;
    friend class GameObject;

    void adoptRoot(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> releaseRoot(GameObject* go);
    // Frees every root being destroyed, in one pass (a scene unload frees them all at once).
    void freeDestroyedRoots();

    ObjectHost* host_;
    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> rootList_;
};

}  // namespace engine
