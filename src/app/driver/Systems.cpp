#include "app/driver/Systems.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/input/Cursor.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/Collider.h"

namespace driver::systems {

namespace {

// The driver's pointer: one finger, aimed at objects rather than screen points.
constexpr int kDriverPointer = 0;

void pointer(engine::GameObject& target, engine::InputEvent::Kind kind) {
    engine::InputEvent e;
    e.kind = kind;
    e.code = kDriverPointer;
    e.target = engine::ObjectRef(&target);
    e.hasPosition = false;
    engine::Input::push(std::move(e));
}

}  // namespace

void install(engine::World&) {
    engine::Input::reset();
    engine::Cursor::reset();
}

void uninstall(engine::World&) { engine::Input::reset(); }

void press(engine::GameObject& target) { pointer(target, engine::InputEvent::Kind::PointerDown); }
void release(engine::GameObject& target) { pointer(target, engine::InputEvent::Kind::PointerUp); }
void tap(engine::GameObject& target) {
    press(target);
    release(target);
}

void button(const std::string& name, bool down) {
    if (down)
        engine::VirtualButtons::setDown(name);
    else
        engine::VirtualButtons::setUp(name);
}

void key(int code, bool down) {
    if (down)
        engine::Input::pushKeyDown(code);
    else
        engine::Input::pushKeyUp(code);
}

void mouse(int button, bool down) {
    if (down)
        engine::Input::pushMouseButtonDown(button);
    else
        engine::Input::pushMouseButtonUp(button);
}

engine::Collider* colliderOf(engine::GameObject& go) { return go.getComponent<engine::Collider>(); }

// No audio system in this build yet: nothing is ever played.
std::vector<std::string> sounds() { return {}; }

std::string cursor() { return engine::Cursor::describe(); }

}  // namespace driver::systems
