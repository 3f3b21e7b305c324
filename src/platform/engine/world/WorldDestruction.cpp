// World: deferred destruction at the end of the frame or after a delay in game time.
#include "platform/engine/world/World.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace engine {

void World::destroy(Object* target, float delay) {
    if (!target) return;
    destroyQueue_.push_back({ObjectRef(target), clock_.gameTime + std::max(0.0f, delay)});
}

void World::runDestructions() {
    for (int pass = 0; pass < 8 && !destroyQueue_.empty(); ++pass) {
        std::vector<GameObject*> roots;
        std::vector<Component*> components;
        // Requests not yet due stay queued in place: a frame with only those allocates nothing.
        std::erase_if(destroyQueue_, [&](PendingDestroy& d) {
            Object* o = d.target.get();
            if (!o) return true;
            if (d.due > clock_.gameTime + kTimeEpsilon) return false;
            // The same target asked for twice (two requests due together) is destroyed once.
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!g->destroying_ && std::find(roots.begin(), roots.end(), g) == roots.end()) roots.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroying_ && std::find(components.begin(), components.end(), c) == components.end())
                    components.push_back(c);
            }
            return true;
        });
        if (roots.empty() && components.empty()) break;
        destroyObjects(roots, components);
    }
}

namespace {
// Appends the objects of the subtrees below `tops` that are not dying yet, and their components that are not.
void gatherDoomed(const std::vector<GameObject*>& tops, std::vector<GameObject*>& objects,
                  std::vector<Component*>& comps) {
    std::vector<GameObject*> stack(tops.rbegin(), tops.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->isDestroyed()) objects.push_back(g);
        for (auto& c : g->components())
            if (!c->isDestroyed()) comps.push_back(c.get());
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(*it);
    }
}
}  // namespace

void World::destroyObjects(std::vector<GameObject*>& roots, std::vector<Component*>& singles) {
    // The subtrees to free; an object inside another doomed subtree is taken once.
    // Sets, not searches: a scene unload passes every root of the scene at once.
    const std::unordered_set<GameObject*> asked(roots.begin(), roots.end());
    std::unordered_set<GameObject*> taken;
    std::vector<GameObject*> tops;
    for (GameObject* r : roots) {
        bool inside = false;
        for (GameObject* p = r->parent_; p && !inside; p = p->parent_) inside = asked.count(p) > 0;
        if (!inside && !r->destroying_ && taken.insert(r).second) tops.push_back(r);
    }
    std::vector<GameObject*> objects;
    std::vector<Component*> comps;
    gatherDoomed(tops, objects, comps);
    if (!singles.empty()) {
        std::unordered_set<Component*> doomed(comps.begin(), comps.end());
        for (Component* c : singles)
            if (!c->destroying_ && doomed.insert(c).second) comps.push_back(c);
    }

    // Objects and components that the last callbacks make inside a doomed subtree are freed with it, so they
    // die too, in further rounds; after a few, without callbacks (a component that makes more each time
    // cannot hold the frame up).
    constexpr int kRoundsWithCallbacks = 8;
    std::size_t firstObject = 0, firstComp = 0;
    for (int round = 0; firstObject < objects.size() || firstComp < comps.size(); ++round) {
        const bool callbacks = round < kRoundsWithCallbacks;
        // Becoming inactive, then destruction, for all of them.
        for (std::size_t i = firstComp; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c->destroying_ || !c->live_) continue;
            c->live_ = false;
            if (callbacks) guarded(*c, "onDisable", [&] { c->onDisable(); });
        }
        for (std::size_t i = firstComp; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c->destroying_) continue;
            c->destroying_ = true;
            c->live_ = false;
            if (callbacks && c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
            stopRoutines(*c);
            c->invalidateHandles();
        }
        std::unordered_set<std::string> tags;
        for (std::size_t i = firstObject; i < objects.size(); ++i) {
            GameObject* g = objects[i];
            if (g->destroying_) continue;
            g->destroying_ = true;
            if (g->scene_ && g->scene_->running_) tags.insert(g->tag_);
            g->invalidateHandles();
        }
        // Out of the tag index in one pass a tag, not one search an object.
        for (const std::string& tag : tags) unindexDestroying(tag);
        firstObject = objects.size();
        firstComp = comps.size();
        gatherDoomed(tops, objects, comps);
    }
    releaseComponentRecords(comps);

    // Free: single components from their objects, then whole subtrees from their parents or scenes.
    for (Component* c : singles) {
        GameObject* g = c->gameObject_;
        if (g->destroying_) continue;  // goes with its object
        auto& list = g->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    // Each parent and scene drops its dying children or roots in one pass (the owners free them there).
    std::vector<GameObject*> parents;
    std::vector<Scene*> scenes;
    std::unordered_set<void*> owners;
    for (GameObject* r : tops) {
        if (r->parent_) {
            if (owners.insert(r->parent_).second) parents.push_back(r->parent_);
        } else if (r->scene_) {
            if (owners.insert(r->scene_).second) scenes.push_back(r->scene_);
        }
    }
    for (GameObject* p : parents) {
        std::erase_if(p->childList_, [](const GameObject* g) { return g->destroying_; });
        std::erase_if(p->children_, [](const std::unique_ptr<GameObject>& g) { return g->destroying_; });
    }
    for (Scene* scene : scenes) scene->freeDestroyedRoots();
}

void World::unindexDestroying(const std::string& tag) {
    auto it = tagIndex_.find(tag);
    if (it != tagIndex_.end()) std::erase_if(it->second, [](const GameObject* g) { return g->destroying_; });
}

void World::releaseComponentRecords(const std::vector<Component*>& gone) {
    if (gone.empty()) return;
    for (Component* c : gone) c->released_ = true;
    updates_.drop();
    fixedUpdates_.drop();
    lateUpdates_.drop();
    guis_.drop();
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](auto* c) { return c->released_; }),
                      startQueue_.end());
    std::unordered_set<const ClassInfo*> classes;
    for (Component* c : gone) classes.insert(c->class_);
    for (const ClassInfo* cls : classes) {
        auto it = typeIndex_.find(cls);
        if (it != typeIndex_.end()) std::erase_if(it->second, [](const Component* c) { return c->released_; });
    }
}

void destroy(Object* target, float delay) {
    // Only objects and components are destroyed, by the world that made them; one made on its own has no frame
    // to end, and other objects (assets) are not destroyed this way.
    World* world = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target))
        world = g->world();
    else if (auto* c = dynamic_cast<Component*>(target))
        world = c->world();
    if (world) world->destroy(target, delay);
}

}  // namespace engine
