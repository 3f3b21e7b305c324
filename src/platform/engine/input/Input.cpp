/*
 * Answers the game's input queries from one shared InputState and queues the events meant to
 * change it. Pushes go past the optional listener into the queue, which no key, button or pointer
 * query reads, so a pushed event alters no answer until it has been applied. Presses and releases
 * are kept as frame numbers, and the "this frame" queries compare them with the current world's
 * clock. Those answers therefore turn false by themselves once the clock moves on.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>

#include "platform/engine/input/InputState.h"
#include "platform/engine/input/VirtualAxes.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace detail {

InputState& inputState() {
    static InputState s;
    return s;
}

// Without a current world the frame is 0, so stamps are then compared with 0.
long long inputFrame() {
    World* w = World::current();
    return w ? w->clock().frame : 0;
}

PointerState* InputState::pointer(int id) {
    for (auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

PointerState& InputState::pointerOrNew(int id) {
    if (PointerState* p = pointer(id)) return *p;
    PointerState p;
    p.id = id;
    pointers.push_back(p);
    return pointers.back();
}

}  // namespace detail

namespace {
using detail::ButtonState;
using detail::inputFrame;
using detail::inputState;

bool held(const std::map<int, ButtonState>& m, int code) {
    auto it = m.find(code);
    return it != m.end() && it->second.held;
}
bool wentDown(const std::map<int, ButtonState>& m, int code) {
    auto it = m.find(code);
    return it != m.end() && it->second.downFrame == inputFrame();
}
bool wentUp(const std::map<int, ButtonState>& m, int code) {
    auto it = m.find(code);
    return it != m.end() && it->second.upFrame == inputFrame();
}
}  // namespace

bool Input::getKey(int code) { return held(inputState().keys, code); }
bool Input::getKeyDown(int code) { return wentDown(inputState().keys, code); }
bool Input::getKeyUp(int code) { return wentUp(inputState().keys, code); }
// Mouse buttons count as keys here; pad buttons and pointers do not.
bool Input::anyKey() {
    for (auto& [k, s] : inputState().keys)
        if (s.held) return true;
    for (auto& [k, s] : inputState().mouseButtons)
        if (s.held) return true;
    return false;
}
bool Input::getMouseButton(int button) { return held(inputState().mouseButtons, button); }
bool Input::getMouseButtonDown(int button) { return wentDown(inputState().mouseButtons, button); }
bool Input::getPadButtonDown(int button) { return wentDown(inputState().padButtons, button); }
bool Input::getMouseButtonUp(int button) { return wentUp(inputState().mouseButtons, button); }

// Counts held pointers only, so one released this frame is still listed by touches() but no longer
// counted here.
int Input::touchCount() {
    int n = 0;
    for (auto& p : inputState().pointers) n += p.button.held;
    return n;
}

std::vector<Touch> Input::touches() {
    long long f = inputFrame();
    std::vector<const detail::PointerState*> list;
    for (auto& p : inputState().pointers)
        if (p.button.held || p.button.upFrame == f) list.push_back(&p);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->order < b->order; });
    std::vector<Touch> out;
    for (auto* p : list) {
        Touch t;
        t.fingerId = p->id;
        t.position = p->position;
        // The order of the tests decides when several hold: a pointer that goes down and moves in
        // frame 7 is Began, not Moved. If it moves again in frame 8 and is released in frame 9 it
        // reads Moved, then Ended; in frame 10 the filter above drops it.
        if (p->button.downFrame == f)
            t.phase = TouchPhase::Began;
        else if (!p->button.held)
            t.phase = TouchPhase::Ended;
        else if (p->movedFrame == f)
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        out.push_back(t);
    }
    return out;
}

bool Input::getPointerDown(int id) {
    auto* p = inputState().pointer(id);
    return p && p->button.downFrame == inputFrame();
}
bool Input::getPointerUp(int id) {
    auto* p = inputState().pointer(id);
    return p && p->button.upFrame == inputFrame();
}
bool Input::getPointer(int id) {
    auto* p = inputState().pointer(id);
    return p && p->button.held;
}

Vec2 Input::pointerPosition() { return inputState().lastPosition; }

namespace {
InputListener*& listener() {
    static InputListener* l = nullptr;
    return l;
}
}  // namespace

void Input::setListener(InputListener* l) { listener() = l; }

// The listener is asked before the event is queued, and a false answer drops it. The move comes
// last because the listener needs the event intact.
void Input::push(InputEvent e) {
    if (InputListener* l = listener(); l && !l->inputPushed(e)) return;
    inputState().queue.push_back(std::move(e));
}

namespace {
// The code carries a pointer id, key code or button number depending on the kind; key and button
// events leave the position at its default.
void pushKind(InputEvent::Kind k, int code, Vec2 pos = {}) {
    InputEvent e;
    e.kind = k;
    e.code = code;
    e.position = pos;
    Input::push(std::move(e));
}
}  // namespace

void Input::pushPointerDown(int id, Vec2 pos) { pushKind(InputEvent::Kind::PointerDown, id, pos); }
void Input::pushPointerUp(int id, Vec2 pos) { pushKind(InputEvent::Kind::PointerUp, id, pos); }
void Input::pushPointerMove(int id, Vec2 pos) { pushKind(InputEvent::Kind::PointerMove, id, pos); }
void Input::pushKeyDown(int code) { pushKind(InputEvent::Kind::KeyDown, code); }
void Input::pushKeyUp(int code) { pushKind(InputEvent::Kind::KeyUp, code); }
void Input::pushMouseButtonDown(int b) { pushKind(InputEvent::Kind::MouseButtonDown, b); }
void Input::pushMouseButtonUp(int b) { pushKind(InputEvent::Kind::MouseButtonUp, b); }
void Input::pushPadButtonDown(int b) { pushKind(InputEvent::Kind::PadButtonDown, b); }
std::size_t Input::queuedEvents() { return inputState().queue.size(); }

// Assigning a fresh state also drops the queued events. The virtual axes are kept elsewhere and
// need their own clear; the installed listener stays, since it is not part of InputState.
void Input::reset() {
    inputState() = detail::InputState{};
    VirtualAxes::clear();
}

}  // namespace engine
