/*
 * Keeps a game object's place in the tree, its tag, active flag and components consistent, and
 * passes changes on to the host when there is one. A parent owns its children through children_,
 * while childList_ holds the same objects as plain pointers in the same order, so edits to one
 * must be repeated in the other. A root with a scene is owned by that scene instead. Without a
 * host, the object works out its own activeInHierarchy_ from its parent.
 */
#include "platform/engine/core/GameObject.h"

#include <algorithm>

#include "platform/engine/core/ObjectHost.h"
#include "platform/engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) { setName(std::move(name)); }

GameObject::~GameObject() = default;

World* GameObject::world() const { return host_ ? &host_->world() : nullptr; }

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The old tag is saved first because the host is told both: the object already carries the new
    // one by then.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    if (host_) host_->tagChanged(*this, old);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (host_)
        host_->hierarchyChanged(*this);
    else
        activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(childList_.size())) return nullptr;
    return childList_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

// Rotating both lists by one keeps the siblings' relative order: A, B, C with A moved becomes B,
// C, A.
void GameObject::setAsLastSibling() {
    if (!parent_) return;
    auto& owned = parent_->children_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == this; });
    std::rotate(it, it + 1, owned.end());
    auto& list = parent_->childList_;
    auto at = std::find(list.begin(), list.end(), this);
    std::rotate(at, at + 1, list.end());
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walking up from newParent also catches an object being parented to itself.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) return;  // would make a cycle
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();

    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
        auto& list = parent_->childList_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    } else if (scene_) {
        self = scene_->releaseRoot(this);
    }
    // With neither parent nor scene there is no owner to take the object from, so it is left
    // unchanged.
    if (!self) return;
    // Watch counts follow the subtree to its new ancestors.
    const int watched = static_cast<int>(transform_.watchedBelow_);
    // Must run while parent_ still leads to the old ancestors; the matching add runs once parent_
    // leads to the new ones.
    if (watched) transform_.countAncestors(-watched);

    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        newParent->childList_.push_back(this);
        if (newParent->scene_ != scene_) {
            // Moving between scenes: the whole subtree follows.
            std::vector<GameObject*> stack{this};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                g->scene_ = newParent->scene_;
                for (auto* c : g->childList_) stack.push_back(c);
            }
        }
    } else if (scene_) {
        scene_->adoptRoot(std::move(self));
    }
    if (watched) transform_.countAncestors(watched);
    if (worldPositionStays) {
        // The pose was read under the old parent; setting it again under the new one keeps the
        // object in place in the world.
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    }
    if (watched) transform_.tellWatchers(true);
    if (host_)
        host_->hierarchyChanged(*this);
    else
        activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
}

std::string GameObject::path() const {
    std::string p;
    for (const GameObject* g = this; g; g = g->parent_) p = "/" + g->name() + p;
    return p;
}

Component* GameObject::addComponent(const ClassInfo& info) {
    if (!info.create) return nullptr;
    auto c = info.create();
    // Set before adoption, since getComponent(info) reads class_ without a null check.
    c->class_ = &info;
    return adoptComponent(std::move(c));
}

Component* GameObject::adoptComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Told last, when the component already has its object and is in the list.
    if (host_) host_->componentAdded(*raw);
    return raw;
}

Component* GameObject::getComponent(const ClassInfo& info) const {
    for (auto& c : components_)
        if (!c->isDestroyed() && c->class_->isA(info)) return c.get();
    return nullptr;
}

void GameObject::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
    // An inactive object ends the search for its whole branch. Otherwise its own components come
    // before its children's, and disabled ones are included.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->isDestroyed()) out.push_back(c.get());
    for (auto* ch : childList_) ch->collectComponents(out, includeInactive);
}


}  // namespace engine
