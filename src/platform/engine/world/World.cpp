// The running world: the frame, in the steps every component may rely on, and the world's setup. The rest
// of World lives beside this file: objects, copying, destruction, delayed calls, routines and scenes.
#include "platform/engine/world/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The live worlds, the current one last: a world joins at the end when made, when made current and when its
// frame begins, and leaves when it dies, so worlds may come and go in any order and nothing points at a dead one.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Worlds inside their frame, innermost last: a frame run from inside another one's hands the facades back.
std::vector<World*>& runningWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// The longest step a frame advances the unscaled and game clocks by; real time is never capped.
constexpr double kMaxStep = 1.0 / 3.0;
}  // namespace

// ---------------------------------------------------------------- the frame

void World::tick(double realStep) {
    if (realStep < 0 || !std::isfinite(realStep)) realStep = 0;
    ticking_ = true;
    // The facades its components call speak to this world during its frame (and after it, until another
    // world becomes current).
    makeCurrent();
    runningWorlds().push_back(this);
    // 1. A requested scene replaces the active one: a load asked during the previous frame, or an asynchronous
    //    load whose loading is finished and whose activation is allowed.
    activatePendingScene();
    // 2. Clocks: the unscaled step is the real step capped at 1/3 s; the game step is that times the time scale.
    advanceClocks(realStep);
    // 3. First-frame calls for components that have not had theirs.
    runStarts();
    // 4. Physics steps of a fixed 0.02 s of game time, as many as the game time allows (at most 8).
    runPhysics();
    // 5. Input events queued since the last frame.
    eachHook([](FrameHook& h) { h.input(); });
    // 6. Per-frame calls.
    runPhase(updates_, &Component::update, "update");
    // 7. Timers and routines: web transfers, asynchronous loads, due delayed calls, routines whose wait is over.
    eachHook([](FrameHook& h) { h.beforeTimers(); });
    advanceLoads();
    runTimers();
    runRoutines();
    // 8. After-update calls.
    runPhase(lateUpdates_, &Component::lateUpdate, "lateUpdate");
    // 9. Immediate-mode GUI pass (the UI system's hook starts its labels afresh).
    eachHook([](FrameHook& h) { h.gui(); });
    runPhase(guis_, &Component::onGUI, "onGUI");
    // 10. Rendering.
    eachHook([](FrameHook& h) { h.render(); });
    // 11. End of frame: due destructions run; the scenes replaced during this frame are freed.
    runDestructions();
    eachHook([](FrameHook& h) { h.endOfFrame(); });
    retired_.clear();
    ticking_ = false;
    auto& running = runningWorlds();
    if (!running.empty() && running.back() == this) running.pop_back();
    if (!running.empty()) running.back()->makeCurrent();
}

void World::advanceClocks(double realStep) {
    double unscaled = std::min(realStep, kMaxStep);
    double game = unscaled * clock_.timeScale;
    clock_.realTime += realStep;
    clock_.unscaledTime += unscaled;
    clock_.gameTime += game;
    clock_.unscaledDeltaTime = unscaled;
    clock_.deltaTime = game;
    clock_.frame++;
}

void World::PhaseList::merge() {
    if (incoming.empty()) return;
    auto less = [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
    };
    std::sort(incoming.begin(), incoming.end(), less);
    std::size_t mid = items.size();
    items.insert(items.end(), incoming.begin(), incoming.end());
    incoming.clear();
    if (mid > 0 && less(items[mid], items[mid - 1]))
        std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(), less);
}

void World::PhaseList::drop() {
    auto gone = [](const Component* c) { return c->released_; };
    items.erase(std::remove_if(items.begin(), items.end(), gone), items.end());
    incoming.erase(std::remove_if(incoming.begin(), incoming.end(), gone), incoming.end());
}

void World::runPhase(PhaseList& list, void (Component::*fn)(), const char* name) {
    list.merge();
    // Components added during the phase wait in `incoming` until the next one; removals happen at end of frame.
    const std::size_t n = list.items.size();
    Component* const* items = list.items.data();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = items[i];
        if (!c->live_ || !c->started_) continue;
        try {
            (c->*fn)();
        } catch (const MissingReferenceError& e) {
            c->logCallbackError(name, "MissingReferenceError", e.what());
        } catch (const std::exception& e) {
            c->logCallbackError(name, "Error", e.what());
        } catch (...) {
            c->logCallbackError(name, "Error", "unknown error");
        }
    }
}

void World::runStarts() {
    // Starts may create components whose own starts then run in this same step, after the current batch.
    while (!startQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
        });
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->released_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
            // A component destroyed by an earlier start is released only at end of frame, so batch stays valid.
        }
    }
}

void World::runPhysics() {
    if (clock_.timeScale <= 0) return;
    const double step = kFixedStep;
    clock_.physicsAccumulator += clock_.deltaTime;
    int steps = 0;
    double savedDelta = clock_.deltaTime;
    while (clock_.physicsAccumulator + kTimeEpsilon >= step && steps < kMaxFixedSteps) {
        clock_.physicsAccumulator -= step;
        ++steps;
        clock_.inFixedStep = true;
        clock_.deltaTime = step;
        runPhase(fixedUpdates_, &Component::fixedUpdate, "fixedUpdate");
        eachHook([&](FrameHook& h) { h.physicsStep(static_cast<float>(step)); });
        clock_.inFixedStep = false;
        clock_.deltaTime = savedDelta;
    }
    // A long stall is not caught up beyond the cap: the rest of it is dropped.
    if (clock_.physicsAccumulator >= step) clock_.physicsAccumulator = std::fmod(clock_.physicsAccumulator, step);
    if (clock_.physicsAccumulator < 0) clock_.physicsAccumulator = 0;
}

// ---------------------------------------------------------------- setup

World::World() {
    kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    kept_->running_ = true;
    templates_ = std::make_unique<Scene>(*this, "Templates", -1);
    active_ = std::make_unique<Scene>(*this, "", -1);
    active_->running_ = true;
    liveWorlds().push_back(this);
}

World::~World() {
    // Everything still alive gets its last callbacks, in the order a scene unload gives them, with the facades
    // speaking to this world meanwhile.
    makeCurrent();
    std::vector<GameObject*> roots;
    for (Scene* s : {active_.get(), kept_.get()})
        if (s)
            for (auto* r : s->roots()) roots.push_back(r);
    std::vector<Component*> none;
    destroyObjects(roots, none);
    for (auto& slot : routines_)
        if (slot->handle) {
            slot->handle.destroy();
            slot->handle = {};
        }
    routines_.clear();
    timers_.clear();
    destroyQueue_.clear();
    active_.reset();
    kept_.reset();
    templates_.reset();
    retired_.clear();
    std::erase(liveWorlds(), this);
    std::erase(runningWorlds(), this);
}

World* World::current() { return liveWorlds().empty() ? nullptr : liveWorlds().back(); }

void World::makeCurrent() {
    auto& live = liveWorlds();
    if (!live.empty() && live.back() == this) return;
    std::erase(live, this);
    live.push_back(this);
}

void World::addHook(FrameHook* hook) { hooks_.push_back(hook); }
void World::removeHook(FrameHook* hook) {
    if (walkingHooks_ == 0) {
        hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
        return;
    }
    std::replace(hooks_.begin(), hooks_.end(), hook, static_cast<FrameHook*>(nullptr));
    hooksRemoved_ = true;
}

void World::dropRemovedHooks() {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), nullptr), hooks_.end());
    hooksRemoved_ = false;
}


}  // namespace engine
