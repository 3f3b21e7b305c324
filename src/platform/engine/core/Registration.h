#pragma once
// Registering component classes and static classes with the engine.
//
//     TF_COMPONENT(GameManager1, [](auto& c) {
//         c.method("success", &GameManager1::success);
//     });
//
// The lambda is optional; every component class that scene files or the driver name must be registered.
// Names are bare (namespaces left out) and must be unique in the program: see ClassRegistry.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/ClassRegistry.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

template <typename T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <typename B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &classInfoOf<B>();
        return *this;
    }
    ClassBuilder& executionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }
    template <typename F>
    ClassBuilder& method(std::string name, F fn) {
        info_.methods.add(bindMethod(std::move(name), fn));
        return *this;
    }

private:
    ClassInfo& info_;
};

template <typename T, typename F>
bool registerComponentIn(ClassRegistry& registry, const char* name, F describe) {
    ClassInfo& info = detail::mutableClassInfo<T>();
    std::string full = name;
    auto pos = full.rfind("::");
    info.name = pos == std::string::npos ? full : full.substr(pos + 2);
    ClassBuilder<T> b(info);
    describe(b);
    registry.addClass(info);
    return true;
}

template <typename T, typename F>
bool registerComponent(const char* name, F describe) {
    return registerComponentIn<T>(ClassRegistry::program(), name, describe);
}

template <typename T>
bool registerComponent(const char* name) {
    return registerComponent<T>(name, [](ClassBuilder<T>&) {});
}

class StaticClassBuilder {
public:
    explicit StaticClassBuilder(StaticClassInfo& info) : info_(info) {}
    template <typename F>
    StaticClassBuilder& fields(F visit) {
        info_.visitFields = visit;
        return *this;
    }
    template <typename F>
    StaticClassBuilder& method(std::string name, F fn) {
        info_.methods.add(bindStatic(std::move(name), fn));
        return *this;
    }
    // A computed static (like a single-instance property): read through a getter taking no argument.
    template <typename F>
    StaticClassBuilder& property(std::string name, F getter) {
        info_.methods.add(bindStatic(std::move(name), getter));
        return *this;
    }

private:
    StaticClassInfo& info_;
};

template <typename F>
bool registerStaticsIn(ClassRegistry& registry, const char* name, const char* source, F describe) {
    StaticClassBuilder b(registry.addStatics(name, source));
    describe(b);
    return true;
}

template <typename F>
bool registerStatics(const char* name, const char* source, F describe) {
    return registerStaticsIn(ClassRegistry::program(), name, source, describe);
}

}  // namespace engine

#define TF_CONCAT_INNER(a, b) a##b
#define TF_CONCAT(a, b) TF_CONCAT_INNER(a, b)

// Registers a component class under its C++ name (namespaces left out).
#define TF_COMPONENT(Type, ...) \
    static const bool TF_CONCAT(tfRegistered_, __LINE__) = ::engine::registerComponent<Type>(#Type __VA_OPT__(, ) __VA_ARGS__)

// Registers the static fields and methods of a plain class under a name.
#define TF_STATICS(Name, ...) \
    static const bool TF_CONCAT(tfStatics_, __LINE__) = ::engine::registerStatics(Name, __FILE__, __VA_ARGS__)
