/*
 * Keeps the wanted cursor lock and visibility in two file-level variables shared by the accessors,
 * reset and the registered statics; no window is touched here.
 */
#include "platform/engine/input/Cursor.h"

#include "platform/engine/core/Registration.h"

namespace engine {

namespace {
CursorLockMode g_lock = CursorLockMode::None;
bool g_visible = true;
}  // namespace

CursorLockMode Cursor::lockState() { return g_lock; }
void Cursor::setLockState(CursorLockMode mode) { g_lock = mode; }
bool Cursor::visible() { return g_visible; }
void Cursor::setVisible(bool shown) { g_visible = shown; }
void Cursor::reset() {
    g_lock = CursorLockMode::None;
    g_visible = true;
}

// None reads as "free", so the starting state gives "free shown".
std::string Cursor::describe() {
    const char* lock = g_lock == CursorLockMode::Locked ? "locked" : g_lock == CursorLockMode::Confined ? "confined" : "free";
    return std::string(lock) + (g_visible ? " shown" : " hidden");
}

// The fields name the variables directly, so logic added to a setter would not run for access
// through here.
TF_STATICS("Cursor", [](StaticClassBuilder& c) {
    c.fields([](FieldVisitor& v) {
        v.field("lockState", g_lock);
        v.field("visible", g_visible);
    });
    c.method("describe", &Cursor::describe);
});

}  // namespace engine
