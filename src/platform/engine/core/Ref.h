#pragma once
// Weak handles. A Ref tests false once its target is destroyed; dereferencing an empty Ref raises
// MissingReferenceError, which the engine logs at the callback boundary before going on.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/core/Object.h"

namespace engine {

// The bare class name of a type (namespaces left out), and the full one.
std::string demangledName(const std::type_info& info);
std::string qualifiedTypeName(const std::type_info& info);
// A type name without its namespaces, as messages show it: "engine::Button" -> "Button" (a template's arguments
// keep theirs).
std::string shortTypeName(std::string_view name);

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(Object* o) { attach(o ? o->weakBlock() : nullptr); }
    ObjectRef(const ObjectRef& o) { attach(o.block_); }
    ObjectRef(ObjectRef&& o) noexcept : block_(o.block_) { o.block_ = nullptr; }
    ObjectRef& operator=(const ObjectRef& o) {
        if (this != &o) {
            WeakBlock* b = o.block_;
            if (b) ++b->refs;
            release();
            block_ = b;
        }
        return *this;
    }
    ObjectRef& operator=(ObjectRef&& o) noexcept {
        if (this != &o) {
            release();
            block_ = o.block_;
            o.block_ = nullptr;
        }
        return *this;
    }
    ~ObjectRef() { release(); }

    Object* get() const { return block_ ? block_->target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle was set to something, alive or not (a destroyed target still "was assigned").
    bool assigned() const { return block_ != nullptr; }
    void reset() {
        release();
        block_ = nullptr;
    }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }

protected:
    void attach(WeakBlock* b) {
        block_ = b;
        if (b) ++b->refs;
    }
    void release() {
        if (block_ && --block_->refs == 0 && block_->target == nullptr) delete block_;
    }
    WeakBlock* block_ = nullptr;
};

[[noreturn]] void throwMissingReference(const std::type_info& type);

template <typename T>
class Ref : public ObjectRef {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ObjectRef(static_cast<Object*>(p)) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : ObjectRef(static_cast<const ObjectRef&>(o)) {}

    // Checked conversion from an untyped handle (loader, driver): empty when the target is not a T.
    static Ref from(const ObjectRef& r) {
        Ref out;
        if (auto* p = dynamic_cast<T*>(r.get())) out = Ref(p);
        return out;
    }

    T* get() const { return static_cast<T*>(ObjectRef::get()); }
    T* operator->() const {
        T* p = get();
        if (!p) throwMissingReference(typeid(T));
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
};

}  // namespace engine
