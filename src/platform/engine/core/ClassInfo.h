#pragma once
// Per-class facts the engine needs about a component type: its name, how to make and copy one, its
// execution order, which callbacks it overrides, and its method table (delayed calls, button bindings,
// routines started by name and the automation driver all call methods by name through it).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Fields.h"
#include "platform/engine/core/Value.h"
#include "platform/engine/tasks/Routine.h"

namespace engine {

class Component;
class Routine;
class GameObject;

enum Callback : std::uint32_t {
    CbAwake = 1u << 0,
    CbOnEnable = 1u << 1,
    CbStart = 1u << 2,
    CbUpdate = 1u << 3,
    CbFixedUpdate = 1u << 4,
    CbLateUpdate = 1u << 5,
    CbOnGui = 1u << 6,
    CbOnDisable = 1u << 7,
    CbOnDestroy = 1u << 8,
};

struct MethodInfo {
    std::string name;
    std::vector<ValueKind> params;
    // Per parameter: it may be absent (an optional; the caller passes an empty value for "none").
    std::vector<bool> paramOptional;
    // For Object parameters: what the argument must be (nullptr for other kinds).
    std::vector<const RefTarget*> paramTargets;
    ValueKind result = ValueKind::None;
    // self is the component (nullptr for static methods). Routine-returning methods go through invokeRoutine.
    std::function<Value(Object* self, std::span<const Value> args)> invoke;
    std::function<Routine(Object* self, std::span<const Value> args)> invokeRoutine;

    std::string signature() const;
};

// Methods by name, shared by component classes and static classes.
class MethodTable {
public:
    void add(MethodInfo m) { methods_[m.name] = std::move(m); }
    const MethodInfo* find(std::string_view name) const;
    const std::map<std::string, MethodInfo, std::less<>>& all() const { return methods_; }

private:
    std::map<std::string, MethodInfo, std::less<>> methods_;
};

class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    int executionOrder = 0;
    std::uint32_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    MethodTable methods;

    // Looks in this class, then its bases.
    const MethodInfo* findMethod(std::string_view method) const;
    bool isA(const ClassInfo& other) const;
    bool has(Callback cb) const { return (callbacks & cb) != 0; }

    // Registered component classes by name (scene files, the driver).
    static const ClassInfo* find(std::string_view name);
    static std::vector<const ClassInfo*> all();
    static void registerName(ClassInfo& info);
};

// A plain class with static fields and methods (process-wide state) that the driver can reach.
struct StaticClassInfo {
    std::string name;
    std::function<void(FieldVisitor&)> visitFields;
    MethodTable methods;

    static StaticClassInfo& get(std::string_view name);  // creates on first use
    static const StaticClassInfo* find(std::string_view name);
    static std::vector<const StaticClassInfo*> all();  // by name
};

// ---- method binding from member-function pointers ----

namespace detail {

// An argument goes into its parameter the way a value goes into a field (engine::assign); one that does not fit
// is an error of the call, raised inside the engine's guard like any other.
template <typename T>
T argumentOf(const Value& v) {
    T out{};
    std::string error;
    if (!assign(out, v, error)) throw std::invalid_argument(error);
    return out;
}

[[noreturn]] void throwNotAnObject(const Value& v);

template <typename T>
struct ArgTraits {
    static constexpr ValueKind kind = ValueKind::None;
};
template <ValueKind K, typename T>
struct PlainArg {
    static constexpr ValueKind kind = K;
    static T from(const Value& v) { return argumentOf<T>(v); }
};
template <>
struct ArgTraits<bool> : PlainArg<ValueKind::Bool, bool> {};
template <>
struct ArgTraits<int> : PlainArg<ValueKind::Int, int> {};
template <>
struct ArgTraits<float> : PlainArg<ValueKind::Float, float> {};
template <>
struct ArgTraits<std::string> : PlainArg<ValueKind::String, std::string> {};
template <>
struct ArgTraits<Vec3> : PlainArg<ValueKind::Vec3, Vec3> {};
// A text that may be absent: an empty value stands for none.
template <>
struct ArgTraits<std::optional<std::string>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::optional<std::string> from(const Value& v) {
        if (v.kind == ValueKind::None) return std::nullopt;
        return argumentOf<std::string>(v);
    }
};
template <typename T>
struct ArgTraits<T*> {
    static_assert(std::is_base_of_v<Object, T>, "pointer arguments must be engine objects");
    static constexpr ValueKind kind = ValueKind::Object;
    static T* from(const Value& v) {
        if (v.kind != ValueKind::Object) throwNotAnObject(v);
        return dynamic_cast<T*>(v.ref.get());
    }
    static const RefTarget* target() { return &refTargetOf<T>(); }
};
template <typename T>
struct ArgTraits<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static Ref<T> from(const Value& v) {
        if (v.kind != ValueKind::Object) throwNotAnObject(v);
        return Ref<T>::from(v.ref);
    }
    static const RefTarget* target() { return &refTargetOf<T>(); }
};

template <typename A>
using Bare = std::remove_cvref_t<A>;

template <typename A>
const RefTarget* targetOf() {
    if constexpr (ArgTraits<Bare<A>>::kind == ValueKind::Object)
        return ArgTraits<Bare<A>>::target();
    else
        return nullptr;
}

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <typename R>
Value toValue(R&& r) {
    using B = Bare<R>;
    if constexpr (IsOptional<B>::value) {
        // "none" reads as an empty value.
        if (!r) return Value{};
        return toValue(*r);
    } else if constexpr (std::is_same_v<B, bool> || std::is_same_v<B, int> || std::is_same_v<B, float> ||
                  std::is_same_v<B, std::string> || std::is_same_v<B, Vec3>)
        return Value(std::forward<R>(r));
    else if constexpr (std::is_same_v<B, double>)
        return Value(static_cast<float>(r));
    else if constexpr (std::is_same_v<B, const char*>)
        return Value(std::string(r));
    else if constexpr (std::is_pointer_v<B>)
        return Value(ObjectRef(static_cast<Object*>(r)));
    else if constexpr (std::is_base_of_v<ObjectRef, B>)
        return Value(static_cast<const ObjectRef&>(r));
    else
        static_assert(sizeof(B) == 0, "unsupported result type");
}

template <typename R>
constexpr ValueKind resultKind() {
    using B = Bare<R>;
    if constexpr (IsOptional<B>::value) return resultKind<typename IsOptional<B>::Inner>();
    else if constexpr (std::is_void_v<B>) return ValueKind::None;
    else if constexpr (std::is_same_v<B, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<B, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<B, float> || std::is_same_v<B, double>) return ValueKind::Float;
    else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, const char*>) return ValueKind::String;
    else if constexpr (std::is_same_v<B, Vec3>) return ValueKind::Vec3;
    else if constexpr (std::is_same_v<B, Routine>) return ValueKind::Routine;
    else return ValueKind::Object;
}

template <typename R, typename F, typename... A, std::size_t... I>
MethodInfo makeMethod(std::string name, F call, std::index_sequence<I...>) {
    MethodInfo m;
    m.name = std::move(name);
    m.params = {ArgTraits<Bare<A>>::kind...};
    m.paramTargets = {targetOf<A>()...};
    m.paramOptional = {IsOptional<Bare<A>>::value...};
    m.result = resultKind<R>();
    if constexpr (std::is_same_v<Bare<R>, Routine>) {
        m.invokeRoutine = [call](Object* self, [[maybe_unused]] std::span<const Value> args) {
            return call(self, ArgTraits<Bare<A>>::from(args[I])...);
        };
    } else {
        m.invoke = [call](Object* self, [[maybe_unused]] std::span<const Value> args) -> Value {
            if constexpr (std::is_void_v<R>) {
                call(self, ArgTraits<Bare<A>>::from(args[I])...);
                return Value{};
            } else {
                return toValue(call(self, ArgTraits<Bare<A>>::from(args[I])...));
            }
        };
    }
    return m;
}

}  // namespace detail

template <typename T, typename R, typename... A>
MethodInfo bindMethod(std::string name, R (T::*fn)(A...)) {
    auto call = [fn](Object* self, auto&&... args) -> R {
        return (static_cast<T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    };
    return detail::makeMethod<R, decltype(call), A...>(std::move(name), call, std::index_sequence_for<A...>{});
}

template <typename T, typename R, typename... A>
MethodInfo bindMethod(std::string name, R (T::*fn)(A...) const) {
    auto call = [fn](Object* self, auto&&... args) -> R {
        return (static_cast<const T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
    };
    return detail::makeMethod<R, decltype(call), A...>(std::move(name), call, std::index_sequence_for<A...>{});
}

template <typename R, typename... A>
MethodInfo bindStatic(std::string name, R (*fn)(A...)) {
    auto call = [fn](Object*, auto&&... args) -> R { return fn(std::forward<decltype(args)>(args)...); };
    return detail::makeMethod<R, decltype(call), A...>(std::move(name), call, std::index_sequence_for<A...>{});
}

}  // namespace engine
