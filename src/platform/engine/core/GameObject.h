#pragma once
// Game objects: a name, one tag, an active flag, a place in the hierarchy, a transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/ClassInfoOf.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class ObjectHost;
class Scene;
class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    std::string typeName() const override { return "GameObject"; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return childList_; }
    GameObject* root();
    // Moves this object under newParent (nullptr: to the root of its scene), keeping its world pose if asked.
    void setParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves the object to the end of its parent's children: drawn, and hit by the pointer, above its siblings.
    // A root object keeps its place.
    void setAsLastSibling();
    Scene* scene() const { return scene_; }
    // The world that made the object; null for one made on its own (a test's, a copy not yet placed).
    World* world() const;
    // The same as the object model sees it (the engine's own bookkeeping).
    ObjectHost* host() const { return host_; }
    // Slash-separated path from the scene root, e.g. "/Canvas/Panel/Button".
    std::string path() const;

    template <typename T>
    T* addComponent();
    Component* addComponent(const ClassInfo& info);
    // Adopts an existing component (scene loading); returns it.
    Component* adoptComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    Component* getComponent(const ClassInfo& info) const;
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;

    bool isDestroyed() const { return destroying_; }

    // Delivers an event to every enabled component (trigger, collision and pointer events), each call guarded;
    // one switched off by an earlier call is skipped.
    template <typename F>
    void sendToComponents(const char* callback, F&& fn);

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;

    void collectComponents(std::vector<Component*>& out, bool includeInactive) const;

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool keptAcrossLoads_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    ObjectHost* host_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<GameObject*> childList_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(classInfoOf<T>()));
}

template <typename T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    std::vector<T*> out;
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->activeInHierarchy_)
            if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}

template <typename F>
void GameObject::sendToComponents(const char* callback, F&& fn) {
    std::vector<Component*> targets;
    for (auto& c : components_)
        if (c->isActiveAndEnabled()) targets.push_back(c.get());
    for (auto* c : targets)
        if (c->isActiveAndEnabled()) c->guarded(callback, [&] { fn(*c); });
}

inline World* Component::world() const { return gameObject_ ? gameObject_->world() : nullptr; }

template <typename T>
T* Component::getComponent() const {
    return gameObject_ ? gameObject_->getComponent<T>() : nullptr;
}

}  // namespace engine
