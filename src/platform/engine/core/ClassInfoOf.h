#pragma once
// The ClassInfo of a component class, made on first use from the class itself: which callbacks it overrides,
// how to make and copy one. Registration (Registration.h) adds its name and method table to the same record.

#include <memory>
#include <type_traits>

#include "platform/engine/core/ClassInfo.h"
#include "platform/engine/core/Component.h"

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
        i.qualifiedName = qualifiedTypeName(typeid(T));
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

}  // namespace engine
