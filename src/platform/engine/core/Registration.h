#pragma once
// Registering component classes and static classes with the engine.
//
//     TF_COMPONENT(GameManager1, [](auto& c) {
//         c.method("success", &GameManager1::success);
//     });
//
// The lambda is optional; every component class that scene files or the driver name must be registered.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"

namespace engine {

// Event callbacks a class overrides, beside the lifecycle bits of ClassInfo.h.
inline constexpr std::uint32_t CbPointerDown = 1u << 9;
inline constexpr std::uint32_t CbPointerUp = 1u << 10;
inline constexpr std::uint32_t CbPointerClick = 1u << 11;
inline constexpr std::uint32_t CbPointerAny = CbPointerDown | CbPointerUp | CbPointerClick;

namespace detail {

template <typename T>
std::uint32_t callbackMask() {
    std::uint32_t m = 0;
    // A class overrides a callback when the member it finds is declared below Component.
    if (!std::is_same_v<decltype(&T::awake), void (Component::*)()>) m |= CbAwake;
    if (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()>) m |= CbOnEnable;
    if (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= CbStart;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= CbUpdate;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= CbFixedUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= CbLateUpdate;
    if (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) m |= CbOnGui;
    if (!std::is_same_v<decltype(&T::onDisable), void (Component::*)()>) m |= CbOnDisable;
    if (!std::is_same_v<decltype(&T::onDestroy), void (Component::*)()>) m |= CbOnDestroy;
    // Pointer handlers: the input system routes a press to the nearest object that has one.
    using PointerFn = void (Component::*)(const PointerEvent&);
    if (!std::is_same_v<decltype(&T::onPointerDown), PointerFn>) m |= CbPointerDown;
    if (!std::is_same_v<decltype(&T::onPointerUp), PointerFn>) m |= CbPointerUp;
    if (!std::is_same_v<decltype(&T::onPointerClick), PointerFn>) m |= CbPointerClick;
    return m;
}

template <typename T>
ClassInfo& mutableClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = demangledName(typeid(T));
        i.callbacks = callbackMask<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            i.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
        return i;
    }();
    return info;
}

}  // namespace detail

template <typename T>
const ClassInfo& classInfoOf() {
    return detail::mutableClassInfo<T>();
}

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
bool registerComponent(const char* name, F describe) {
    ClassInfo& info = detail::mutableClassInfo<T>();
    std::string full = name;
    auto pos = full.rfind("::");
    info.name = pos == std::string::npos ? full : full.substr(pos + 2);
    ClassBuilder<T> b(info);
    describe(b);
    ClassInfo::registerName(info);
    return true;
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
bool registerStatics(const char* name, F describe) {
    StaticClassBuilder b(StaticClassInfo::get(name));
    describe(b);
    return true;
}

}  // namespace engine

#define TF_CONCAT_INNER(a, b) a##b
#define TF_CONCAT(a, b) TF_CONCAT_INNER(a, b)

// Registers a component class under its C++ name (namespaces left out).
#define TF_COMPONENT(Type, ...) \
    static const bool TF_CONCAT(tfRegistered_, __LINE__) = ::engine::registerComponent<Type>(#Type __VA_OPT__(, ) __VA_ARGS__)

// Registers the static fields and methods of a plain class under a name.
#define TF_STATICS(Name, ...) \
    static const bool TF_CONCAT(tfStatics_, __LINE__) = ::engine::registerStatics(Name, __VA_ARGS__)
