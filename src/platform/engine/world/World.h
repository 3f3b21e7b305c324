#pragma once
// The running game world: scenes, the frame loop, clocks, delayed calls, routines and deferred destruction.
// Every object and component knows the world that made it, and the engine works through that. Several worlds
// may live side by side (a driver session beside a replay); the static facades game code calls (Time,
// SceneManager, Input, Physics, ...) speak to the current one (see current()). The frame's subsystems are
// registered into a world as frame hooks (systems/StandardSystems.h); the world includes none of them.

#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/ObjectHost.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/random/Random.h"
#include "platform/engine/scenes/AsyncOperation.h"
#include "platform/engine/scenes/BuildList.h"
#include "platform/engine/tasks/Routine.h"
#include "platform/engine/world/FrameHook.h"

namespace engine {

class World final : public ObjectHost {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    World& world() override { return *this; }

    // The world the static facades (Time, SceneManager, Input, Physics, ...) speak to: the one running its
    // frame, else the one last made current (by being made, or by makeCurrent) that is still alive; null when
    // no world is alive. Engine code uses the world of the object it works on instead.
    static World* current();
    void makeCurrent();

    // ---- frame loop ----
    // Runs one frame with the given real step in seconds.
    void tick(double realStep);
    void addHook(FrameHook* hook);
    void removeHook(FrameHook* hook);

    // ---- clocks ----
    struct Clock {
        double gameTime = 0;
        double unscaledTime = 0;  // sum of the capped unscaled steps
        double realTime = 0;      // sum of the real steps, uncapped (real-time waits)
        double deltaTime = 0;
        double unscaledDeltaTime = 0;
        double timeScale = 1;
        double physicsAccumulator = 0;
        long long frame = 0;
        bool inFixedStep = false;
    };
    const Clock& clock() const { return clock_; }
    // The physics step in game seconds, and the most steps one frame runs.
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxFixedSteps = 8;
    void setTimeScale(double s) { clock_.timeScale = s < 0 ? 0 : s; }

    // The world's own random numbers (the Random facade rolls them), from Random::kDefaultSeed until seeded.
    std::mt19937_64& randomGenerator() { return random_; }

    // ---- scenes ----
    BuildList& buildList() { return buildList_; }
    Scene* activeScene() const { return active_.get(); }
    // Objects kept across loads live here; it always runs.
    Scene& keptScene() { return *kept_; }
    // Templates live in a scene that never runs.
    Scene& templateScene() { return *templates_; }
    // An empty running scene with that name (tests, the driver's "load empty").
    Scene& resetToEmptyScene(std::string name = "Empty");
    void requestLoad(int buildIndex);
    // `reportedError`: the caller found the scene missing and logged it; the operation ends with that error.
    std::shared_ptr<AsyncOperation> requestLoadAsync(int buildIndex, std::string reportedError = {});
    // Loads asked for and not yet carried out, held-back ones included.
    std::size_t pendingLoads() const { return loads_.size(); }
    // Builds and activates a scene now (start-up, tests); false with the error logged when it cannot be built.
    // Asked from inside a frame, it becomes a load at the start of the next frame.
    bool loadNow(int buildIndex);
    const std::string& lastLoadError() const { return lastLoadError_; }
    void dontDestroyOnLoad(GameObject* go);

    // ---- objects ----
    // A root object of the scene (the active one by default).
    GameObject* createObject(std::string name, Scene* scene = nullptr) override;
    // A copy of a template at a world position and rotation.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    // A copy with the template's local pose (under the parent, if one is given).
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void destroy(Object* target, float delay = 0);
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The same into `out` (cleared first), so a caller that keeps its vector allocates nothing once it has grown.
    void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    int countWithTag(std::string_view tag) const;
    // Live components of a class (and its subclasses), in creation order.
    std::vector<Component*> componentsOf(const ClassInfo& info) const;
    // The same into `out` (cleared first), so a caller that keeps its vector allocates nothing once it has grown.
    void componentsOf(const ClassInfo& info, std::vector<Component*>& out) const;
    template <typename T>
    std::vector<T*> findObjectsOfType() const;
    // The same into `out` (cleared first).
    template <typename T>
    void findObjectsOfType(std::vector<T*>& out) const;
    template <typename T>
    T* findObjectOfType() const;
    // Every object of the running scenes, depth first.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;

    // ---- delayed calls ----
    void schedule(Component& c, const MethodInfo& m, double delay, double repeat, Value arg) override;
    void cancelCalls(const Component& c, std::string_view method) override;  // empty method: all
    bool hasCalls(const Component& c, std::string_view method) const override;
    std::size_t pendingCalls() const { return timers_.size(); }

    // ---- routines ----
    RoutineHandle startRoutine(Component& owner, Routine routine, std::string name = {}) override;
    void stopRoutine(RoutineSlot& slot) override;
    void stopRoutines(Component& owner) override;
    std::size_t runningRoutines() const { return routines_.size(); }

    // Runs fn guarded: a missing reference or other error is logged with the component and callback name.
    template <typename F>
    void guarded(Component& c, const char* callback, F&& fn) {
        c.guarded(callback, std::forward<F>(fn));
    }
    // Delivers an event to every enabled component of an object (trigger, collision and pointer events).
    template <typename F>
    void sendToObject(GameObject& go, const char* callback, F&& fn);

private:
    // GameObject and Component report their changes through the bookkeeping below.
    friend class GameObject;
    friend class Component;

    // Clock comparisons allow for the rounding of many summed frame steps.
    static constexpr double kTimeEpsilon = 1e-7;

    // ---- the frame (World.cpp) ----
    struct PhaseList {
        std::vector<Component*> items;
        std::vector<Component*> incoming;
        void merge();
        void drop();  // removes released components
    };
    void advanceClocks(double realStep);
    void runStarts();
    void runPhysics();
    void runPhase(PhaseList& list, void (Component::*fn)(), const char* name);
    // By index, without a copy per phase: a hook added during a call joins at once; one removed during a call
    // leaves an empty slot (so the hooks after it keep their places) until the outermost walk ends.
    template <typename F>
    void eachHook(F&& fn) {
        ++walkingHooks_;
        for (std::size_t i = 0; i < hooks_.size(); ++i)
            if (FrameHook* h = hooks_[i]) fn(*h);
        if (--walkingHooks_ == 0 && hooksRemoved_) dropRemovedHooks();
    }
    void dropRemovedHooks();

    // ---- objects: bookkeeping as they change, waking and sleeping (WorldObjects.cpp) ----
    void objectCreated(GameObject& go);
    void componentAdded(Component& c) override;
    void tagChanged(GameObject& go, const std::string& oldTag) override;
    void hierarchyChanged(GameObject& go) override;  // active flag or parent changed
    void enabledChanged(Component& c) override;
    Scene* sceneForNewRoots(Scene* asked) const;
    void indexObject(GameObject& go, bool add);
    void unindexDestroying(const std::string& tag);
    void registerComponent(Component& c);
    void updateLiveness(Component& c);
    void activateBatch(std::vector<Component*>& batch);
    void deactivate(std::vector<Component*>& batch);

    // ---- copying (WorldCopying.cpp) ----
    struct Pose {
        Vec3 position;
        Quat rotation;
    };
    static std::unique_ptr<GameObject> cloneTree(const GameObject& src,
                                                 std::unordered_map<const Object*, Object*>& table,
                                                 std::vector<Component*>& made);
    GameObject* copyOf(const GameObject& original, GameObject* parent, const Pose* worldPose);

    // ---- destruction (WorldDestruction.cpp) ----
    struct PendingDestroy {
        ObjectRef target;
        double due;
    };
    void runDestructions();
    void destroyObjects(std::vector<GameObject*>& roots, std::vector<Component*>& components);
    void releaseComponentRecords(const std::vector<Component*>& gone);

    // ---- delayed calls (WorldTimers.cpp) ----
    struct Timer {
        double due;
        std::uint64_t seq;
        ObjectRef target;
        const MethodInfo* method;
        std::unique_ptr<Value> arg;  // none for most calls; kept out of the entry so the heap moves little
        double repeat;
        bool cancelled;
    };
    struct TimerLater {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    // The call running now, so that cancelling it from inside stops its repeats.
    struct Firing {
        const Component* target = nullptr;
        const MethodInfo* method = nullptr;
        bool cancelled = false;
    };
    void runTimers();

    // ---- routines (WorldRoutines.cpp) ----
    void runRoutines();
    void resume(RoutineSlot& slot);
    void failRoutine(RoutineSlot& slot, std::exception_ptr error);
    void finishRoutine(RoutineSlot& slot);

    // ---- scenes (WorldScenes.cpp) ----
    struct LoadRequest {
        int index = -1;
        std::shared_ptr<AsyncOperation> async;
        std::unique_ptr<Scene> staged;
        bool built = false;
        std::string reportedError;
    };
    void activatePendingScene();
    void advanceLoads();
    std::unique_ptr<Scene> buildScene(int index, std::string& error);
    void activateScene(std::unique_ptr<Scene> scene);

    Clock clock_;
    std::mt19937_64 random_{Random::kDefaultSeed};
    std::vector<FrameHook*> hooks_;
    int walkingHooks_ = 0;
    bool hooksRemoved_ = false;
    BuildList buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> templates_;
    Scene* incoming_ = nullptr;  // the scene replacing the active one, while the old one gets its last callbacks
    std::vector<std::unique_ptr<Scene>> retired_;
    std::vector<LoadRequest> loads_;
    std::string lastLoadError_;

    PhaseList updates_, fixedUpdates_, lateUpdates_, guis_;
    std::vector<Component*> startQueue_;
    std::uint64_t nextSerial_ = 1;

    std::vector<Timer> timers_;
    std::uint64_t nextTimerSeq_ = 1;
    Firing firing_;

    std::vector<std::shared_ptr<RoutineSlot>> routines_;
    bool routinesDirty_ = false;

    std::vector<PendingDestroy> destroyQueue_;
    std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;
    std::unordered_map<const ClassInfo*, std::vector<Component*>> typeIndex_;

    bool ticking_ = false;
    bool activating_ = false;
};

template <typename T>
std::vector<T*> World::findObjectsOfType() const {
    std::vector<T*> out;
    findObjectsOfType(out);
    return out;
}

template <typename T>
void World::findObjectsOfType(std::vector<T*>& out) const {
    thread_local std::vector<Component*> all;  // kept: only `out` may grow
    componentsOf(classInfoOf<T>(), all);
    out.clear();
    for (auto* c : all)
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
}

template <typename T>
T* World::findObjectOfType() const {
    auto all = findObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

template <typename F>
void World::sendToObject(GameObject& go, const char* callback, F&& fn) {
    go.sendToComponents(callback, std::forward<F>(fn));
}

// Free functions in the style game code reads best.
GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
void destroy(Object* target, float delay = 0);

}  // namespace engine
