#pragma once
// What objects, components and scenes ask of the world that made them: bookkeeping as they change, delayed
// calls, routines, new objects. The world (world/World.h) is the one implementation; the object model knows it
// only through this, so it sits below the frame loop and includes nothing of it.

#include <string>
#include <string_view>

#include "platform/engine/core/Value.h"
#include "platform/engine/tasks/Routine.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class World;
struct MethodInfo;
struct RoutineSlot;

class ObjectHost {
public:
    // The world itself, for the engine's code above the object model.
    virtual World& world() = 0;

    virtual GameObject* createObject(std::string name, Scene* scene) = 0;
    virtual void schedule(Component& c, const MethodInfo& m, double delay, double repeat, Value arg) = 0;
    virtual void cancelCalls(const Component& c, std::string_view method) = 0;  // empty method: all
    virtual bool hasCalls(const Component& c, std::string_view method) const = 0;
    virtual RoutineHandle startRoutine(Component& owner, Routine routine, std::string name) = 0;
    virtual void stopRoutine(RoutineSlot& slot) = 0;
    virtual void stopRoutines(Component& owner) = 0;

protected:
    ~ObjectHost() = default;

private:
    // Objects and components report their changes.
    friend class GameObject;
    friend class Component;
    virtual void componentAdded(Component& c) = 0;
    virtual void tagChanged(GameObject& go, const std::string& oldTag) = 0;
    virtual void hierarchyChanged(GameObject& go) = 0;
    virtual void enabledChanged(Component& c) = 0;
};

}  // namespace engine
