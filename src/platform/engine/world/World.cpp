#include "platform/engine/world/World.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/log/Log.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/GUI.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Clock comparisons allow for the rounding of many summed frame steps.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

struct Component::Internal {
    static void setClass(Component& c, const ClassInfo* info) { c.class_ = info; }
};

// ---------------------------------------------------------------- setup

World::World() {
    kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    kept_->running_ = true;
    templates_ = std::make_unique<Scene>(*this, "Templates", -1);
    active_ = std::make_unique<Scene>(*this, "", -1);
    active_->running_ = true;
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Everything still alive gets its last callbacks, in the order a scene unload gives them.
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
    if (g_current == this) g_current = previous_;
}

World& World::current() {
    if (!g_current) {
        // Code that runs before the game made its world (static helpers in tests) still gets one.
        static World* fallback = new World();
        return *fallback;
    }
    return *g_current;
}

World* World::currentOrNull() { return g_current; }

void World::makeCurrent() { g_current = this; }

void World::addHook(FrameHook* hook) { hooks_.push_back(hook); }
void World::removeHook(FrameHook* hook) { hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end()); }

void World::logCallbackError(const Component& c, const char* callback, const char* kind, const char* what) {
    std::string object = c.gameObject() ? c.gameObject()->name() : "?";
    Log::error(std::string(kind) + " in " + c.typeName() + " on '" + object + "' during " + callback + ": " + what);
}

// ---------------------------------------------------------------- the frame

void World::tick(double realStep) {
    if (realStep < 0 || !std::isfinite(realStep)) realStep = 0;
    ticking_ = true;
    // 1. A requested scene replaces the active one.
    activatePendingScene();

    // 2. Clocks.
    double unscaled = std::min(realStep, static_cast<double>(1.0 / 3.0));
    double game = unscaled * clock_.timeScale;
    clock_.realTime += realStep;
    clock_.unscaledTime += unscaled;
    clock_.gameTime += game;
    clock_.unscaledDeltaTime = unscaled;
    clock_.deltaTime = game;
    clock_.frame++;

    // 3. First-frame calls.
    runStarts();
    // 4. Physics steps.
    runPhysics();
    // 5. Input.
    eachHook([&](FrameHook& h) { h.input(); });
    // 6. Per-frame calls.
    runPhase(updates_, &Component::update, "update");
    // 7. Transfers, scene loads, delayed calls, routines.
    eachHook([&](FrameHook& h) { h.beforeTimers(); });
    advanceLoads();
    runTimers();
    runRoutines();
    // 8. After-update calls.
    runPhase(lateUpdates_, &Component::lateUpdate, "lateUpdate");
    // 9. Immediate-mode GUI.
    ui::GUI::beginPass();
    eachHook([&](FrameHook& h) { h.gui(); });
    runPhase(guis_, &Component::onGUI, "onGUI");
    // 10. Rendering.
    eachHook([&](FrameHook& h) { h.render(); });
    // 11. End of frame.
    runDestructions();
    eachHook([&](FrameHook& h) { h.endOfFrame(); });
    retired_.clear();
    ticking_ = false;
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
            logCallbackError(*c, name, "MissingReferenceError", e.what());
        } catch (const std::exception& e) {
            logCallbackError(*c, name, "Error", e.what());
        } catch (...) {
            logCallbackError(*c, name, "Error", "unknown error");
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
    const double step = Time::fixedDeltaTime();
    clock_.physicsAccumulator += clock_.deltaTime;
    int steps = 0;
    double savedDelta = clock_.deltaTime;
    while (clock_.physicsAccumulator + kTimeEpsilon >= step && steps < Time::maximumPhysicsStepsPerFrame()) {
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

// ---------------------------------------------------------------- delayed calls

void World::schedule(Component& c, const MethodInfo& m, double delay, double repeat, Value arg) {
    if (!(delay >= 0)) delay = 0;
    auto held = arg.kind == ValueKind::None ? nullptr : std::make_unique<Value>(std::move(arg));
    timers_.push_back(Timer{clock_.gameTime + delay, nextTimerSeq_++, ObjectRef(&c), &m, std::move(held), repeat, false});
    std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

namespace {
struct Firing {
    const Component* target = nullptr;
    const MethodInfo* method = nullptr;
    bool cancelled = false;
};
Firing g_firing;
}  // namespace

void World::cancelCalls(const Component& c, std::string_view method) {
    for (auto& t : timers_)
        if (t.target.get() == &c && (method.empty() || t.method->name == method)) t.cancelled = true;
    if (g_firing.target == &c && (method.empty() || g_firing.method->name == method)) g_firing.cancelled = true;
}

bool World::hasCalls(const Component& c, std::string_view method) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.target.get() == &c && (method.empty() || t.method->name == method)) return true;
    return false;
}

void World::runTimers() {
    const std::uint64_t seqLimit = nextTimerSeq_;  // calls scheduled while firing wait for a later frame
    while (!timers_.empty()) {
        Timer& top = timers_.front();
        if (top.due > clock_.gameTime + kTimeEpsilon || top.seq >= seqLimit) break;
        std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
        Timer t = std::move(timers_.back());
        timers_.pop_back();
        auto* c = static_cast<Component*>(t.target.get());
        if (t.cancelled || !c || c->destroying_) continue;
        Firing saved = g_firing;
        g_firing = {c, t.method, false};
        guarded(*c, t.method->name.c_str(), [&] {
            std::span<const Value> args;
            if (t.arg) args = std::span<const Value>(t.arg.get(), 1);
            if (t.method->invokeRoutine) {
                Routine r = t.method->invokeRoutine(c, args);
                startRoutine(*c, std::move(r), t.method->name);
            } else {
                t.method->invoke(c, args);
            }
        });
        bool again = t.repeat > 0 && !g_firing.cancelled && t.target.get() && !c->destroying_;
        g_firing = saved;
        if (again) {
            t.due += t.repeat;
            if (t.due < clock_.gameTime) t.due = clock_.gameTime;
            t.seq = nextTimerSeq_++;
            timers_.push_back(std::move(t));
            std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
        }
    }
}

// ---------------------------------------------------------------- routines

bool RoutineHandle::running() const {
    auto s = slot_.lock();
    return s && !s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    std::weak_ptr<RoutineSlot> w = slot_;
    h.promise().wait = {RoutineWait::Kind::Until, 0, 0, [w] {
                            auto s = w.lock();
                            return !s || s->finished;
                        }};
}

namespace detail {
double currentGameTime() { return World::current().clock().gameTime; }
double currentRealTime() { return World::current().clock().unscaledTime; }
long long currentFrame() { return World::current().clock().frame; }
}  // namespace detail

RoutineHandle World::startRoutine(Component& owner, Routine routine, std::string name) {
    if (!routine) return {};
    if (owner.destroying_ || !owner.gameObject_ || !owner.gameObject_->activeInHierarchy_ ||
        !owner.gameObject_->scene_ || !owner.gameObject_->scene_->running_) {
        Log::error("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " of " + owner.typeName() +
                   " on '" + (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) +
                   "' was not started: its object is inactive");
        return {};
    }
    auto slot = std::make_shared<RoutineSlot>();
    slot->handle = routine.release();
    slot->owner = &owner;
    slot->name = std::move(name);
    routines_.push_back(slot);
    owner.routines_.push_back(slot);
    RoutineHandle handle{slot};
    resume(*slot);  // runs at once up to its first wait
    return handle;
}

void World::resume(RoutineSlot& slot) {
    if (slot.finished || !slot.handle) return;
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    auto& promise = slot.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const MissingReferenceError& e) {
            logCallbackError(*slot.owner, "routine", "MissingReferenceError", e.what());
        } catch (const std::exception& e) {
            logCallbackError(*slot.owner, "routine", "Error", e.what());
        } catch (...) {
            logCallbackError(*slot.owner, "routine", "Error", "unknown error");
        }
        promise.error = nullptr;
        finishRoutine(slot);
        return;
    }
    if (slot.handle.done() || slot.stopRequested) finishRoutine(slot);
}

void World::finishRoutine(RoutineSlot& slot) {
    if (slot.running) {
        slot.stopRequested = true;
        return;
    }
    if (slot.finished) return;
    slot.finished = true;
    if (slot.handle) {
        slot.handle.destroy();
        slot.handle = {};
    }
    if (slot.owner) {
        auto& list = slot.owner->routines_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &slot; }), list.end());
    }
    routinesDirty_ = true;
}

void World::stopRoutine(RoutineSlot& slot) { finishRoutine(slot); }

void World::stopRoutines(Component& owner) {
    auto copy = owner.routines_;
    for (auto& s : copy) finishRoutine(*s);
}

void World::runRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.finished || slot.running) continue;
        const RoutineWait& w = slot.handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::NextFrame: ready = clock_.frame > w.afterFrame; break;
            case RoutineWait::Kind::GameTime: ready = clock_.gameTime + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::RealTime: ready = clock_.unscaledTime + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::Until: {
                guarded(*slot.owner, "routine", [&] { ready = w.ready(); });
                break;
            }
        }
        if (!ready) continue;
        // Keep the slot alive even if the routine's own code stops it.
        auto keep = routines_[i];
        resume(slot);
    }
    if (routinesDirty_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                        routines_.end());
        routinesDirty_ = false;
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, Scene* scene) {
    if (!scene) scene = active_.get();
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->world_ = this;
    scene->adoptRoot(std::move(go));
    objectCreated(*raw);
    return raw;
}

void World::objectCreated(GameObject& go) {
    go.world_ = this;
    go.activeInHierarchy_ = go.activeSelf_ && (!go.parent_ || go.parent_->activeInHierarchy_);
    if (go.scene_ && go.scene_->running_) indexObject(go, true);
}

void World::indexObject(GameObject& go, bool add) {
    auto& list = tagIndex_[go.tag_];
    if (add)
        list.push_back(&go);
    else
        list.erase(std::remove(list.begin(), list.end(), &go), list.end());
}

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
    if (c.serial_ == 0) {
        c.serial_ = nextSerial_++;
        c.order_ = c.class_->executionOrder;
    }
    GameObject* go = c.gameObject_;
    if (!go->scene_ || !go->scene_->running_) return;  // registered when its scene starts running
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

void World::updateLiveness(Component& c) {
    bool shouldLive = c.awoken_ && c.enabled_ && !c.destroying_ && c.gameObject_->activeInHierarchy_ &&
                      c.gameObject_->scene_ && c.gameObject_->scene_->running_;
    if (shouldLive == c.live_) return;
    c.live_ = shouldLive;
    if (shouldLive) {
        guarded(c, "onEnable", [&] { c.onEnable(); });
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

void World::activateBatch(std::vector<Component*>& batch) {
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
    });
    for (Component* c : batch) {
        if (c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->gameObject_->scene_ || !c->gameObject_->scene_->running_) continue;
        if (!c->awoken_) {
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
        updateLiveness(*c);
        stopRoutines(*c);
    }
}

void World::enabledChanged(Component& c) {
    if (!c.gameObject_->scene_ || !c.gameObject_->scene_->running_ || c.destroying_) return;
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
    if (!go.scene_ || !go.scene_->running_) return;
    if (!slept.empty()) deactivate(slept);
    if (!woke.empty()) activateBatch(woke);
}

namespace {
using RemapTable = std::unordered_map<const Object*, Object*>;

class RemapVisitor : public FieldVisitorBase {
public:
    explicit RemapVisitor(const RemapTable& t) : table_(t) {}
    void visitRef(std::string_view, ObjectRef& ref, const RefTarget&) override {
        Object* o = ref.get();
        if (!o) return;
        auto it = table_.find(o);
        if (it != table_.end()) ref = ObjectRef(it->second);
    }

private:
    const RemapTable& table_;
};

}  // namespace

std::unique_ptr<GameObject> World::cloneTree(const GameObject& src, std::unordered_map<const Object*, Object*>& table,
                                             std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(src.name());
    table[&src] = copy.get();
    copy->setTag(src.tag());
    copy->setActive(src.activeSelf());
    copy->transform().setLocalPosition(src.transform().localPosition());
    copy->transform().setLocalRotation(src.transform().localRotation());
    copy->transform().setLocalScale(src.transform().localScale());
    for (auto& c : src.components()) {
        if (c->isDestroyed()) continue;
        if (!c->classInfo().clone) {
            Log::error("Cannot copy " + c->typeName() + " on '" + src.name() + "': the class cannot be copied");
            continue;
        }
        auto cc = c->classInfo().clone(*c);
        Component::Internal::setClass(*cc, &c->classInfo());
        table[c.get()] = cc.get();
        made.push_back(cc.get());
        copy->adoptComponent(std::move(cc));  // no world yet: no callbacks
    }
    for (auto* ch : src.children()) {
        if (ch->isDestroyed()) continue;
        auto cc = cloneTree(*ch, table, made);
        copy->children_.push_back(std::move(cc));
        copy->childList_.push_back(copy->children_.back().get());
        copy->children_.back()->parent_ = copy.get();
    }
    return copy;
}

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    return instantiate(original, original.transform().localPosition(), original.transform().localRotation(), parent);
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    RemapTable table;
    std::vector<Component*> made;
    auto copy = cloneTree(original, table, made);
    RemapVisitor remap(table);
    for (Component* c : made) c->visitFields(remap);

    GameObject* raw = copy.get();
    Scene* scene = parent ? parent->scene_ : active_.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
        parent->childList_.push_back(raw);
    } else {
        scene->adoptRoot(std::move(copy));
    }
    raw->transform().setPosition(position);
    raw->transform().setRotation(rotation);

    // Register the copy top-down, then give it its creation and becoming-active calls.
    std::vector<Component*> batch;
    std::vector<GameObject*> stack{raw};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->scene_ = scene;
        g->world_ = this;
        g->activeInHierarchy_ = g->activeSelf_ && (!g->parent_ || g->parent_->activeInHierarchy_);
        if (scene->running_) indexObject(*g, true);
        for (auto& c : g->components_) {
            c->serial_ = nextSerial_++;
            c->order_ = c->class_->executionOrder;
            if (scene->running_) {
                registerComponent(*c);
                if (g->activeInHierarchy_) batch.push_back(c.get());
            }
        }
        for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
    }
    activateBatch(batch);
    return raw;
}

void World::destroy(Object* target, float delay) {
    if (!target) return;
    destroyQueue_.push_back({ObjectRef(target), clock_.gameTime + std::max(0.0f, delay)});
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
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if (!g->destroying_) roots.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (!c->destroying_) components.push_back(c);
            }
        }
        destroyQueue_ = std::move(later);
        if (roots.empty() && components.empty()) break;
        destroyObjects(roots, components);
    }
}

void World::destroyObjects(std::vector<GameObject*>& roots, std::vector<Component*>& singles) {
    // Gather the subtrees; an object inside another doomed subtree is taken once.
    std::vector<GameObject*> objects;
    for (GameObject* r : roots) {
        bool inside = false;
        for (GameObject* p = r->parent_; p; p = p->parent_)
            if (std::find(roots.begin(), roots.end(), p) != roots.end()) inside = true;
        if (inside || r->destroying_) continue;
        std::vector<GameObject*> stack{r};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            objects.push_back(g);
            for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
        }
    }
    std::vector<Component*> comps;
    for (GameObject* g : objects)
        for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : singles)
        if (std::find(comps.begin(), comps.end(), c) == comps.end()) comps.push_back(c);

    // Becoming inactive, then destruction, for all of them.
    for (Component* c : comps) {
        if (c->destroying_) continue;
        if (c->live_) {
            c->live_ = false;
            guarded(*c, "onDisable", [&] { c->onDisable(); });
        }
    }
    for (Component* c : comps) {
        if (c->destroying_) continue;
        c->destroying_ = true;
        c->live_ = false;
        if (c->awoken_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        stopRoutines(*c);
        c->invalidateHandles();
    }
    for (GameObject* g : objects) {
        if (g->destroying_) continue;
        g->destroying_ = true;
        if (g->scene_ && g->scene_->running_) indexObject(*g, false);
        g->invalidateHandles();
    }
    releaseComponentRecords(comps);

    // Free: single components from their objects, then whole subtrees from their parents or scenes.
    for (Component* c : singles) {
        GameObject* g = c->gameObject_;
        if (std::find(objects.begin(), objects.end(), g) != objects.end()) continue;
        auto& list = g->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    for (GameObject* r : roots) {
        if (std::find(objects.begin(), objects.end(), r) == objects.end()) continue;
        bool inside = false;
        for (GameObject* p = r->parent_; p; p = p->parent_)
            if (p->destroying_) inside = true;
        if (inside) continue;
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

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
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
    for (GameObject* g : it->second)
        if (g->activeInHierarchy_ && !g->destroying_) return g;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return out;
    for (GameObject* g : it->second)
        if (g->activeInHierarchy_ && !g->destroying_) out.push_back(g);
    return out;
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
    for (auto& [cls, list] : typeIndex_)
        if (cls->isA(info))
            for (Component* c : list)
                if (!c->destroying_) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->serial_ < b->serial_; });
    return out;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    for (Scene* s : {active_.get(), kept_.get()}) {
        std::vector<GameObject*> stack(s->roots().rbegin(), s->roots().rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->destroying_) continue;
            fn(*g);
            for (auto it = g->childList_.rbegin(); it != g->childList_.rend(); ++it) stack.push_back(*it);
        }
    }
}

// ---------------------------------------------------------------- scenes

Scene& World::resetToEmptyScene(std::string name) {
    if (ticking_) {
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

std::shared_ptr<AsyncOperation> World::requestLoadAsync(int buildIndex) {
    LoadRequest r;
    r.index = buildIndex;
    r.async = std::make_shared<AsyncOperation>();
    auto op = r.async;
    loads_.push_back(std::move(r));
    return op;
}

bool World::loadNow(int buildIndex) {
    if (ticking_ && !activating_) {
        // Inside a frame the running components must not vanish under their own callbacks: load at the next one.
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
        std::string error;
        l.staged = buildScene(l.index, error);
        l.built = true;
        if (!l.staged) {
            lastLoadError_ = error;
            Log::error(error);
            l.async->error_ = error;
            l.async->done_ = true;
        } else {
            l.async->progress_ = 0.9f;
        }
    }
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](auto& l) { return l.async && l.async->done_; }),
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
    if (active_) {
        std::vector<GameObject*> roots(active_->roots().begin(), active_->roots().end());
        std::vector<Component*> none;
        destroyObjects(roots, none);
        retired_.push_back(std::move(active_));
    }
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
        g->world_ = this;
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

// ---------------------------------------------------------------- free functions

GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    return World::current().instantiate(original, position, rotation, parent);
}
GameObject* instantiate(const GameObject& original, GameObject* parent) {
    return World::current().instantiate(original, parent);
}
void destroy(Object* target, float delay) { World::current().destroy(target, delay); }

}  // namespace engine
