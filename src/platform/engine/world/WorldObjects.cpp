// World: creating objects, waking and sleeping their components, and finding them.
#include "platform/engine/world/World.h"

#include <algorithm>

namespace engine {

// adoptRoot takes over ownership, so the pointer handed back is only borrowed and lives as long as
// the scene keeps the object.
GameObject* World::createObject(std::string name, Scene* scene) {
    scene = sceneForNewRoots(scene);
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->host_ = this;
    scene->adoptRoot(std::move(go));
    objectCreated(*raw);
    return raw;
}

Scene* World::sceneForNewRoots(Scene* asked) const {
    // While a scene is replaced its last callbacks may spawn (a death effect): the spawn joins the incoming
    // scene and wakes with it, since the outgoing one is freed with everything still in it.
    if (incoming_ && (!asked || asked == active_.get())) return incoming_;
    return asked ? asked : active_.get();
}

void World::objectCreated(GameObject& go) {
    go.host_ = this;
    // Reads the parent's stored flag instead of walking up the tree, so a parent's flag must be
    // settled before its children's.
    go.activeInHierarchy_ = go.activeSelf_ && (!go.parent_ || go.parent_->activeInHierarchy_);
    // Objects of a scene that is not running yet stay out of the tag index; activateScene adds
    // them later, and adding them here too would list them twice.
    if (go.scene_ && go.scene_->running_) indexObject(go, true);
}

// Entries keep the order in which they were added, which decides what findWithTag returns first.
// Adding does not look for duplicates, so callers must add an object once.
void World::indexObject(GameObject& go, bool add) {
    auto& list = tagIndex_[go.tag_];
    if (add)
        list.push_back(&go);
    else
        list.erase(std::remove(list.begin(), list.end(), &go), list.end());
}

// Expects go.tag_ to hold the new tag already. The object goes to the end of the new tag's list,
// whatever its age.
void World::tagChanged(GameObject& go, const std::string& oldTag) {
    if (!go.scene_ || !go.scene_->running_ || go.destroying_) return;
    auto& list = tagIndex_[oldTag];
    list.erase(std::remove(list.begin(), list.end(), &go), list.end());
    tagIndex_[go.tag_].push_back(&go);
}

namespace {
void addToPhases(Component& c, std::uint32_t mask, std::vector<Component*>& updates, std::vector<Component*>& fixed,
                 std::vector<Component*>& late, std::vector<Component*>& gui) {
    if (mask & CbUpdate) updates.push_back(&c);
    if (mask & CbFixedUpdate) fixed.push_back(&c);
    if (mask & CbLateUpdate) late.push_back(&c);
    if (mask & CbOnGui) gui.push_back(&c);
}
}  // namespace

void World::componentAdded(Component& c) {
    // A serial of 0 means not numbered yet. Numbering comes before the running check, so
    // components added while a scene is being built keep the order in which they were added.
    if (c.serial_ == 0) {
        c.serial_ = nextSerial_++;
        c.order_ = c.class_->executionOrder;
    }
    GameObject* go = c.gameObject_;
    if (!go->scene_ || !go->scene_->running_) return;  // registered when its scene starts running
    // Registration does not depend on activity, so componentsOf also finds components on inactive
    // objects.
    registerComponent(c);
    if (go->activeInHierarchy_) {
        std::vector<Component*> batch{&c};
        activateBatch(batch);
    }
}

void World::registerComponent(Component& c) {
    typeIndex_[c.class_].push_back(&c);
    addToPhases(c, c.class_->callbacks, updates_.incoming, fixedUpdates_.incoming, lateUpdates_.incoming,
                guis_.incoming);
}

// Compares the state the component should have with the one it has and calls back only on a
// difference, so repeated calls are harmless. A component that has not been awoken gets neither
// callback.
void World::updateLiveness(Component& c) {
    bool shouldLive = c.awoken_ && c.enabled_ && !c.destroying_ && c.gameObject_->activeInHierarchy_ &&
                      c.gameObject_->scene_ && c.gameObject_->scene_->running_;
    if (shouldLive == c.live_) return;
    // Stored before the callback: if onEnable leads back here, for example by disabling its own
    // component, the nested call sees live_ as true and runs onDisable.
    c.live_ = shouldLive;
    if (shouldLive) {
        guarded(c, "onEnable", [&] { c.onEnable(); });
        // Re-enabling a component that has started does not queue it again; a class without a
        // start callback counts as started at once.
        if (!c.started_) {
            if (c.class_->has(CbStart))
                startQueue_.push_back(&c);
            else
                c.started_ = true;
        }
    } else {
        guarded(c, "onDisable", [&] { c.onDisable(); });
    }
}

// Lower order goes first, then the older serial: order 10 serial 3, order 0 serial 7 and order 0
// serial 5 wake as serials 5, 7, 3.
void World::activateBatch(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
    });
    for (Component* c : batch) {
        // Checked again for each component, since an earlier callback in this batch may have
        // destroyed or deactivated its object. One skipped for inactivity stays unawoken and can
        // wake in a later batch.
        if (c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->gameObject_->scene_ || !c->gameObject_->scene_->running_) continue;
        if (!c->awoken_) {
            // Set before the call, so a nested activation from inside awake cannot run it a second
            // time. Disabled components are awoken too; only onEnable waits for enabled_.
            c->awoken_ = true;
            guarded(*c, "awake", [&] { c->awake(); });
        }
        updateLiveness(*c);
    }
}

void World::deactivate(std::vector<Component*>& batch) {
    // Routines die with their object's activity, even those of disabled components.
    for (Component* c : batch) {
        if (c->destroying_) continue;
        // Relies on the caller having cleared activeInHierarchy_ already; otherwise the component
        // would still count as live and onDisable would not run.
        updateLiveness(*c);
        stopRoutines(*c);
    }
}

void World::enabledChanged(Component& c) {
    if (!c.gameObject_->scene_ || !c.gameObject_->scene_->running_ || c.destroying_) return;
    // A first enabling goes through the batch so that awake precedes onEnable. Disabling takes the
    // other branch, which leaves the component's routines running.
    if (c.enabled_ && !c.awoken_) {
        std::vector<Component*> batch{&c};
        activateBatch(batch);
    } else {
        updateLiveness(c);
    }
}

void World::hierarchyChanged(GameObject& go) {
    // Recompute active-in-hierarchy below go; gather the components whose objects flipped.
    std::vector<Component*> woke, slept;
    // A parent is popped before its children, so its flag is final when they read it. Pushing
    // children in reverse makes the visit follow their list order.
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        bool now = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
        if (now != g->activeInHierarchy_) {
            g->activeInHierarchy_ = now;
            for (auto& c : g->components_) (now ? woke : slept).push_back(c.get());
        }
        for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
    }
    // The flags are kept right even before the scene runs; only the callbacks are held back. They
    // start after the whole walk, so they see the final state of the subtree.
    if (!go.scene_ || !go.scene_->running_) return;
    if (!slept.empty()) deactivate(slept);
    if (!woke.empty()) activateBatch(woke);
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // The active scene comes before the kept one; an inactive match in the first does not stop
        // the search in the second.
        for (Scene* s : {active_.get(), kept_.get()})
            if (GameObject* g = s->findPath(nameOrPath); g && g->activeInHierarchy_) return g;
        return nullptr;
    }
    GameObject* found = nullptr;
    for (Scene* s : {active_.get(), kept_.get()}) {
        std::vector<GameObject*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty() && !found) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Skipping the object skips its whole subtree, as nothing below an inactive object is
            // active in the hierarchy.
            if (g->destroying_ || !g->activeInHierarchy_) continue;
            if (g->name() == nameOrPath) found = g;
            for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
        }
        if (found) break;
    }
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return nullptr;
    // The index also holds inactive objects, so activity is tested at each lookup.
    for (GameObject* g : it->second)
        if (g->activeInHierarchy_ && !g->destroying_) return g;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void World::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return;
    for (GameObject* g : it->second)
        if (g->activeInHierarchy_ && !g->destroying_) out.push_back(g);
}

int World::countWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return 0;
    int n = 0;
    for (GameObject* g : it->second) n += g->activeInHierarchy_ && !g->destroying_;
    return n;
}

std::vector<Component*> World::componentsOf(const ClassInfo& info) const {
    std::vector<Component*> out;
    componentsOf(info, out);
    return out;
}

void World::componentsOf(const ClassInfo& info, std::vector<Component*>& out) const {
    out.clear();
    // The index is keyed by exact class, so asking for a base class has to test each key and
    // gather the lists of its subclasses.
    for (auto& [cls, list] : typeIndex_)
        if (cls->isA(info))
            for (Component* c : list)
                if (!c->destroying_) out.push_back(c);
    // The lists were gathered class by class; sorting by serial restores one order across classes.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    for (Scene* s : {active_.get(), kept_.get()}) {
        std::vector<GameObject*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->destroying_) continue;
            // Inactive objects are visited too, unlike in find. Children are read after the call,
            // so those fn adds to this object are visited as well.
            fn(*g);
            for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
        }
    }
}

}  // namespace engine
