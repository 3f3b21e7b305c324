// World: deferred destruction at the end of the frame or after a delay in game time.
#include "platform/engine/world/World.h"

#include <algorithm>

namespace engine {

void World::destroy(Object* target, float delay) {
    if (!target) return;
    destroyQueue_.push_back({ObjectRef(target), clock_.gameTime + std::max(0.0f, delay)});
}

void World::runDestructions() {
    for (int pass = 0; pass < 8 && !destroyQueue_.empty(); ++pass) {
        std::vector<GameObject*> roots;
        std::vector<Component*> components;
        std::vector<PendingDestroy> later;
        for (auto& d : destroyQueue_) {
            Object* o = d.target.get();
            if (!o) continue;
            if (d.due > clock_.gameTime + kTimeEpsilon) {
                later.push_back(std::move(d));
                continue;
            }
            // The same target asked for twice (two requests due together) is destroyed once.
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!g->destroying_ && std::find(roots.begin(), roots.end(), g) == roots.end()) roots.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroying_ && std::find(components.begin(), components.end(), c) == components.end())
                    components.push_back(c);
            }
        }
        destroyQueue_ = std::move(later);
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
    std::vector<GameObject*> tops;
    for (GameObject* r : roots) {
        bool inside = false;
        for (GameObject* p = r->parent_; p; p = p->parent_)
            if (std::find(roots.begin(), roots.end(), p) != roots.end()) inside = true;
        if (!inside && !r->destroying_ && std::find(tops.begin(), tops.end(), r) == tops.end()) tops.push_back(r);
    }
    std::vector<GameObject*> objects;
    std::vector<Component*> comps;
    gatherDoomed(tops, objects, comps);
    for (Component* c : singles)
        if (!c->destroying_ && std::find(comps.begin(), comps.end(), c) == comps.end()) comps.push_back(c);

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
        for (std::size_t i = firstObject; i < objects.size(); ++i) {
            GameObject* g = objects[i];
            if (g->destroying_) continue;
            g->destroying_ = true;
            if (g->scene_ && g->scene_->running_) indexObject(*g, false);
            g->invalidateHandles();
        }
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
    for (GameObject* r : tops) {
        if (r->parent_) {
            auto& siblings = r->parent_->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == r; });
            auto& list = r->parent_->childList_;
            list.erase(std::remove(list.begin(), list.end(), r), list.end());
            if (it != siblings.end()) siblings.erase(it);
        } else if (r->scene_) {
            r->scene_->releaseRoot(r);  // the returned owner frees it here
        }
    }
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
    for (Component* c : gone) {
        auto it = typeIndex_.find(c->class_);
        if (it == typeIndex_.end()) continue;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
}

void destroy(Object* target, float delay) { World::current().destroy(target, delay); }

}  // namespace engine
