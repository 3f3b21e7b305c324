#pragma once
// Components: behaviour attached to a game object. The engine calls the lifecycle callbacks below in the
// order of the frame; every call is guarded, so an error in one component never stops the others.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Events.h"
#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class ObjectHost;
class World;
class Collider;
struct RoutineSlot;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    // Copies (template instantiation) keep field values but none of the engine's bookkeeping.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // The world that made its object (null for an object made on its own).
    World* world() const;
    Transform& transform() const;
    const ClassInfo& classInfo() const { return *class_; }
    std::string typeName() const override { return class_ ? class_->name : "Component"; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, awake, and its object active in the hierarchy of a running scene.
    bool isActiveAndEnabled() const { return live_; }
    bool isDestroyed() const { return destroying_; }
    // Creation order within the world: a lower number was created first (0 before the world knows it).
    std::uint64_t serial() const { return serial_; }

    // Lifecycle callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics and pointer events.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onPointerDown(const PointerEvent& e) {}
    virtual void onPointerUp(const PointerEvent& e) {}
    virtual void onPointerClick(const PointerEvent& e) {}

    // The fields a scene can set; see Fields.h.
    virtual void visitFields(FieldVisitor& v) { v.field("enabled", enabled_); }
    // Whether the world's state (a replay's hash) includes this component; sound does not, so that what is
    // heard never tells two runs apart.
    virtual bool partOfWorldState() const { return true; }

    // Delayed calls by method name, in game seconds (see the class's method table).
    void invoke(std::string_view method, float delaySeconds);
    void invoke(std::string_view method, float delaySeconds, Value argument);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking(std::string_view method) const;
    bool isInvoking() const;

    // Routines run on this component; they stop when it is destroyed or its object becomes inactive.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view method);
    void stopRoutine(const RoutineHandle& handle);
    void stopRoutine(std::string_view method);
    void stopAllRoutines();

    template <typename T>
    T* getComponent() const;

    // Runs fn guarded: a missing reference or other error is logged with the component and callback name, and
    // the caller goes on.
    template <typename F>
    void guarded(const char* callback, F&& fn);
    void logCallbackError(const char* callback, const char* kind, const char* what) const;

    // Engine bookkeeping (World and GameObject only).
    struct Internal;

private:
    friend class World;
    friend class GameObject;
    friend struct Internal;
    static ObjectHost* hostOf(const Component& c);

    GameObject* gameObject_ = nullptr;
    const ClassInfo* class_ = nullptr;
    std::uint64_t serial_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool released_ = false;
    std::vector<std::shared_ptr<RoutineSlot>> routines_;
};

template <typename F>
void Component::guarded(const char* callback, F&& fn) {
    try {
        fn();
    } catch (const MissingReferenceError& e) {
        logCallbackError(callback, "MissingReferenceError", e.what());
    } catch (const std::exception& e) {
        logCallbackError(callback, "Error", e.what());
    } catch (...) {
        logCallbackError(callback, "Error", "unknown error");
    }
}

}  // namespace engine
