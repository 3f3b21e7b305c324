#pragma once
// Base of everything a handle can point at: game objects, components and assets.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

// Shared by an object and every handle to it; outlives the object while handles remain, so a handle to
// something destroyed reads as empty instead of dangling. The engine is single-threaded: plain counts.
struct WeakBlock {
    Object* target = nullptr;
    std::uint32_t refs = 0;
};

// Raised when code dereferences a handle whose target is gone; the engine catches it at the callback boundary.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object() = default;
    // Copies never share identity: a copy is a new object with no handles yet.
    Object(const Object& other) : name_(other.name_) {}
    Object& operator=(const Object& other) {
        name_ = other.name_;
        return *this;
    }
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Made on first use; const because reading an object's liveness does not change the object.
    WeakBlock* weakBlock() const;
    // Handles now read as empty, even while the memory is still held (destruction runs before release).
    void invalidateHandles();
    bool handlesInvalidated() const { return invalidated_; }

    // Short description for log lines, e.g. the type name.
    virtual std::string typeName() const { return "Object"; }

private:
    std::string name_;
    mutable WeakBlock* block_ = nullptr;
    bool invalidated_ = false;
};

}  // namespace engine
