// World: loading scenes (at the next frame, or asynchronously with held-back activation), keeping objects
// across loads.
#include "platform/engine/world/World.h"

#include <algorithm>

#include "platform/engine/log/Log.h"

namespace engine {

Scene& World::resetToEmptyScene(std::string name) {
    if (ticking_ || incoming_) {
        Log::error("An empty scene cannot replace the active one inside a frame");
        return *active_;
    }
    activateScene(std::make_unique<Scene>(*this, std::move(name), -1));
    return *active_;
}

std::unique_ptr<Scene> World::buildScene(int index, std::string& error) {
    const BuildListEntry* entry = buildList_.at(index);
    if (!entry) {
        error = "Scene #" + std::to_string(index) + " is not in the build list";
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(*this, entry->name, index);
    if (entry->build && !entry->build(*scene, error)) {
        if (error.empty()) error = "Scene \"" + entry->name + "\" could not be built";
        // The half-built scene never ran: drop it without callbacks.
        return nullptr;
    }
    return scene;
}

void World::requestLoad(int buildIndex) {
    // The last request of a frame wins; it is carried out at the start of the next frame.
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return !l.async; }), loads_.end());
    LoadRequest r;
    r.index = buildIndex;
    loads_.push_back(std::move(r));
}

std::shared_ptr<AsyncOperation> World::requestLoadAsync(int buildIndex, std::string reportedError) {
    LoadRequest r;
    r.index = buildIndex;
    r.reportedError = std::move(reportedError);
    r.async = std::make_shared<AsyncOperation>();
    auto op = r.async;
    loads_.push_back(std::move(r));
    return op;
}

bool World::loadNow(int buildIndex) {
    if ((ticking_ && !activating_) || incoming_) {
        // Inside a frame, or from the last callbacks of a scene being replaced, the running components must not
        // vanish under their own callbacks: load at the next frame.
        if (!buildList_.at(buildIndex)) {
            Log::error("Scene #" + std::to_string(buildIndex) + " is not in the build list");
            return false;
        }
        requestLoad(buildIndex);
        return true;
    }
    std::string error;
    auto scene = buildScene(buildIndex, error);
    if (!scene) {
        lastLoadError_ = error;
        Log::error(error);
        return false;
    }
    lastLoadError_.clear();
    activateScene(std::move(scene));
    return true;
}

void World::advanceLoads() {
    // Asynchronous loads build their scene here; it waits, not running, until activation.
    for (auto& l : loads_) {
        if (!l.async || l.built) continue;
        std::string error = l.reportedError;
        if (error.empty()) l.staged = buildScene(l.index, error);
        l.built = true;
        if (!l.staged) {
            lastLoadError_ = error;
            if (l.reportedError.empty()) Log::error(error);
            l.async->error_ = error;
            l.async->done_ = true;
        } else {
            l.async->progress_ = 0.9f;
        }
    }
    // A held-back load that nobody holds any more (its routine died with its scene, as when the player leaves a
    // loading screen) can never be let through: drop its staged scene rather than keep it to the end.
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(),
                                [](auto& l) {
                                    return l.async && (l.async->done_ || (l.built && l.async.use_count() == 1 &&
                                                                          !l.async->allowSceneActivation));
                                }),
                 loads_.end());
}

void World::activatePendingScene() {
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        LoadRequest& l = loads_[i];
        if (!l.async) {
            LoadRequest req = std::move(l);
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            activating_ = true;
            loadNow(req.index);
            activating_ = false;
            return;
        }
        if (l.built && l.staged && l.async->allowSceneActivation) {
            LoadRequest req = std::move(l);
            loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
            activateScene(std::move(req.staged));
            req.async->progress_ = 1.0f;
            req.async->done_ = true;
            return;
        }
    }
}

void World::activateScene(std::unique_ptr<Scene> scene) {
    // Everything of the replaced scene dies: callbacks, delayed calls, routines.
    incoming_ = scene.get();
    if (active_) {
        std::vector<GameObject*> roots(active_->roots().begin(), active_->roots().end());
        std::vector<Component*> none;
        destroyObjects(roots, none);
        retired_.push_back(std::move(active_));
    }
    incoming_ = nullptr;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.target.get(); }),
                  timers_.end());
    std::make_heap(timers_.begin(), timers_.end(), TimerLater{});

    active_ = std::move(scene);
    active_->running_ = true;
    std::vector<Component*> batch;
    std::vector<GameObject*> stack(active_->roots().rbegin(), active_->roots().rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->host_ = this;
        g->activeInHierarchy_ = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
        indexObject(*g, true);
        for (auto& c : g->components_) {
            if (c->serial_ == 0) {
                c->serial_ = nextSerial_++;
                c->order_ = c->class_->executionOrder;
            }
            registerComponent(*c);  // the batch below wakes them in order
            if (g->activeInHierarchy_) batch.push_back(c.get());
        }
        for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
    }
    activateBatch(batch);
    eachHook([&](FrameHook& h) { h.sceneActivated(*active_); });
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    GameObject* root = go->root();
    if (root->scene_ == kept_.get() || !root->scene_ || !root->scene_->running_) return;
    auto owned = root->scene_->releaseRoot(root);
    if (!owned) return;
    kept_->adoptRoot(std::move(owned));
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = kept_.get();
        g->keptAcrossLoads_ = true;
        for (auto* c : g->childList_) stack.push_back(c);
    }
}

}  // namespace engine
