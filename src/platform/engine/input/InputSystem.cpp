/*
 * Turns the queued input events into button and pointer state, and into pointer and drag callbacks
 * on game objects. input() runs once per frame: it drops old pointers, takes the queue and passes
 * each event to apply(), except for button events it holds back for the next frame. A press
 * settles which object owns it and which one would handle a drag; moves and the release then work
 * from those stored references. The state lives in inputState(), outside the InputSystem object,
 * and callbacks may change it, so the code copies or looks up again what it needs after calling
 * them.
 */
#include "platform/engine/input/InputSystem.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputState.h"
#include "platform/engine/input/VirtualButtons.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UIRaycaster.h"
#include "platform/engine/world/World.h"

namespace engine {

using detail::inputFrame;
using detail::inputState;
using detail::PointerState;
using ui::UIRaycaster;

namespace {

// The ui flag decides how the press target is found: from a UI element the search goes to a
// pointer handler, while a collider's object takes the press itself.
struct Hit {
    GameObject* object = nullptr;
    bool ui = false;
};

// What lies under a screen point: the topmost UI element, else the nearest collider the main camera sees.
Hit hitAt(Vec2 p) {
    // UI is asked first, so an element on the screen shields the colliders behind it. With no
    // element there and no main camera, nothing is hit.
    if (GameObject* g = UIRaycaster::topmostAt(p)) return {g, true};
    if (Camera* cam = Camera::main()) {
        Ray r = cam->screenPointToRay(p);
        if (auto h = Physics::raycast(r.origin, r.direction, cam->farClipPlane))
            if (GameObject* g = h->gameObject()) return {g, false};
    }
    return {};
}

// An event that names a target does not fall back to the screen point: if its object is gone,
// inactive or destroyed, the hit is empty.
Hit hitOf(const InputEvent& e) {
    if (!e.target.assigned()) return hitAt(e.position);
    auto* g = dynamic_cast<GameObject*>(e.target.get());
    if (!g || !g->activeInHierarchy() || g->isDestroyed()) return {};
    return {g, g->getComponent<RectTransform>() != nullptr};
}

// Press and release both go through here, so a press on one part of a button and a release on
// another resolve to the same object and count as a tap.
GameObject* pressTargetOf(const Hit& h) {
    if (!h.object) return nullptr;
    return h.ui ? UIRaycaster::pointerHandlerFor(h.object) : h.object;
}

// The unchecked cast relies on the references passed in, pressTarget and dragTarget, being filled
// from GameObject pointers in pointerDown(). The result can be null, and callers test it.
GameObject* objectOf(const ObjectRef& r) { return static_cast<GameObject*>(r.get()); }

PointerEvent pointerEvent(const PointerState& p) {
    PointerEvent e;
    e.position = p.position;
    e.pointerId = p.id;
    return e;
}

// The caller picks delta: the whole way from the press when a drag begins, the last step on later
// moves, zero at the end.
ui::DragEvent dragEvent(const PointerState& p, Vec2 delta) {
    ui::DragEvent e;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pointerId = p.id;
    return e;
}

template <typename F>
void sendToDragHandlers(GameObject& go, const char* callback, F&& fn) {
    go.sendToComponents(callback, [&](Component& c) {
        if (auto* h = dynamic_cast<ui::DragHandler*>(&c)) fn(*h);
    });
}

void sendPointerUp(GameObject& go, const PointerEvent& e) {
    go.sendToComponents("onPointerUp", [&](Component& c) { c.onPointerUp(e); });
}

void applyButton(std::map<int, detail::ButtonState>& m, int code, bool down) {
    // A code met for the first time gets an entry that is not held, so a stray release returns at
    // the next line and sets no frame. Returning early on a repeat also keeps downFrame at the
    // real press.
    auto& b = m[code];
    if (b.held == down) return;  // key repeat, or a release without a press
    b.held = down;
    (down ? b.downFrame : b.upFrame) = inputFrame();
}

// The button an event presses or lets go (keys, mouse buttons and virtual buttons; pointers tap within a frame).
struct ButtonKey {
    const std::map<int, detail::ButtonState>* codes = nullptr;  // keys or mouse buttons; null for a virtual one
    int code = 0;
    std::string name;
    // Needed for std::set. The map's address is part of the key, so key 1 and mouse button 1 stay
    // apart.
    bool operator<(const ButtonKey& o) const { return std::tie(codes, code, name) < std::tie(o.codes, o.code, o.name); }
};

std::optional<ButtonKey> buttonOf(const InputEvent& e) {
    auto& s = inputState();
    switch (e.kind) {
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: return ButtonKey{&s.keys, e.code, {}};
        case InputEvent::Kind::MouseButtonDown:
        case InputEvent::Kind::MouseButtonUp: return ButtonKey{&s.mouseButtons, e.code, {}};
        case InputEvent::Kind::VirtualButtonDown:
        case InputEvent::Kind::VirtualButtonUp: return ButtonKey{nullptr, 0, e.name};
        // Pointer events and PadButtonDown have no button here, so input() does not hold them
        // back.
        default: return std::nullopt;
    }
}

bool isRelease(const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyUp || e.kind == InputEvent::Kind::MouseButtonUp ||
           e.kind == InputEvent::Kind::VirtualButtonUp;
}

bool pressedThisFrame(const ButtonKey& button, long long frame) {
    const detail::ButtonState* b = nullptr;
    if (button.codes) {
        auto it = button.codes->find(button.code);
        if (it != button.codes->end()) b = &it->second;
    } else {
        auto& buttons = inputState().virtualButtons;
        auto it = buttons.find(button.name);
        if (it != buttons.end()) b = &it->second;
    }
    // A key held since an earlier frame keeps its old downFrame even when repeats arrive, so its
    // release is applied at once.
    return b && b->held && b->downFrame == frame;
}

void queueTargeted(InputEvent::Kind kind, GameObject& target, int pointerId) {
    InputEvent e;
    e.kind = kind;
    e.code = pointerId;
    e.target = ObjectRef(&target);
    // The position is taken now, at queueing, while the target's state is looked at when the event
    // is applied.
    e.position = InputSystem::screenPointOf(target);
    Input::push(std::move(e));
}

}  // namespace

InputSystem::InputSystem() { Input::reset(); }
// The flag would otherwise stay set if the system went away in the middle of a step.
InputSystem::~InputSystem() { inputState().applying = false; }

Vec2 InputSystem::screenPointOf(GameObject& target) {
    if (auto* rt = target.getComponent<RectTransform>()) return rt->screenRect().center();
    if (Camera* cam = Camera::main()) {
        Vec3 s = cam->worldToScreenPoint(target.transform().position());
        return {s.x, s.y};
    }
    // Without a RectTransform or a main camera there is no point to work out, so the pointer's own
    // position stands in.
    return Input::pointerPosition();
}

void InputSystem::pressOn(GameObject& target, int pointerId) { queueTargeted(InputEvent::Kind::PointerDown, target, pointerId); }
void InputSystem::releaseOn(GameObject& target, int pointerId) { queueTargeted(InputEvent::Kind::PointerUp, target, pointerId); }
// The order matters: a release that came first would find no press and be dropped.
void InputSystem::tap(GameObject& target, int pointerId) {
    pressOn(target, pointerId);
    releaseOn(target, pointerId);
}

void InputSystem::input() {
    auto& s = inputState();
    const long long frame = inputFrame();
    // Pointers released in an earlier frame are forgotten; this frame's releases stay visible until the next.
    s.pointers.erase(std::remove_if(s.pointers.begin(), s.pointers.end(),
                                    [&](const PointerState& p) { return !p.button.held && p.button.upFrame < frame; }),
                     s.pointers.end());
    // Events queued while these are applied (by the handlers) wait for the next frame.
    std::vector<InputEvent> events;
    events.swap(s.queue);
    s.applying = true;
    // A button pressed and let go between two frames (a quick click or tap) still reads as held for one frame:
    // its release, and whatever follows it for that button, waits for the next frame. Code that asks "held?"
    // each frame (a gun's trigger) would otherwise never see the press.
    std::vector<InputEvent> later;
    std::set<ButtonKey> waiting;
    for (auto& e : events) {
        const auto button = buttonOf(e);
        // Once one event of a button waits, its later ones must wait too, or they would overtake
        // it. For down, up, down of one key in frame 5, the first down is applied and the rest
        // wait; in frame 6 the up goes through, since downFrame is 5, and then the second down.
        // Events of other buttons are not delayed.
        if (button && (waiting.count(*button) || (isRelease(e) && pressedThisFrame(*button, frame)))) {
            waiting.insert(*button);
            later.push_back(std::move(e));
            continue;
        }
        apply(e);
    }
    s.applying = false;
    // Put in front, since handlers may have queued newer events meanwhile; a waiting release must
    // not land behind a newer press of its button.
    if (!later.empty()) s.queue.insert(s.queue.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

void InputSystem::apply(const InputEvent& e) {
    auto& s = inputState();
    switch (e.kind) {
        case InputEvent::Kind::KeyDown: applyButton(s.keys, e.code, true); break;
        case InputEvent::Kind::KeyUp: applyButton(s.keys, e.code, false); break;
        case InputEvent::Kind::MouseButtonDown: applyButton(s.mouseButtons, e.code, true); break;
        case InputEvent::Kind::MouseButtonUp: applyButton(s.mouseButtons, e.code, false); break;
        case InputEvent::Kind::VirtualButtonDown: VirtualButtons::apply(e.name, true); break;
        case InputEvent::Kind::VirtualButtonUp: VirtualButtons::apply(e.name, false); break;
        // Only the press is noted: there is no pad release event, so held stays false.
        case InputEvent::Kind::PadButtonDown: inputState().padButtons[e.code].downFrame = inputFrame(); break;
        case InputEvent::Kind::PointerDown: pointerDown(e); break;
        case InputEvent::Kind::PointerMove: pointerMove(e); break;
        case InputEvent::Kind::PointerUp: pointerUp(e); break;
    }
}

void InputSystem::pointerDown(const InputEvent& e) {
    auto& s = inputState();
    PointerState& p = s.pointerOrNew(e.code);
    if (p.button.held) return;  // already down: a second press without a release is dropped
    const int id = p.id;
    // The entry may be left from a hover or from a press already released in this step; starting
    // afresh clears its old targets and drag flags.
    p = PointerState{};
    p.id = id;
    p.position = p.pressPosition = e.position;
    p.button.held = true;
    p.button.downFrame = inputFrame();
    p.order = s.nextOrder++;
    s.lastPosition = e.position;

    Hit hit = hitOf(e);
    GameObject* target = pressTargetOf(hit);
    p.pressHit = ObjectRef(hit.object);
    p.pressTarget = ObjectRef(target);
    p.pressed = target != nullptr;
    // Only a UI hit can start a drag. The handler is looked for apart from the press target, so a
    // list can be dragged by a button inside it.
    p.dragTarget = ObjectRef(hit.ui ? UIRaycaster::dragHandlerFor(hit.object) : nullptr);
    // dragTarget is already set at this point, so an element that takes no press can still be
    // dragged.
    if (!target) return;
    // Built before the callbacks, so it does not depend on p, which refers to an entry in a list
    // they may change.
    PointerEvent pe = pointerEvent(p);
    target->sendToComponents("onPointerDown", [&](Component& c) { c.onPointerDown(pe); });
}

void InputSystem::pointerMove(const InputEvent& e) {
    auto& s = inputState();
    s.lastPosition = e.position;
    PointerState* p = s.pointer(e.code);
    if (!p) {
        // A hovering mouse: remember where it is, nothing is pressed.
        PointerState& n = s.pointerOrNew(e.code);
        n.position = e.position;
        // Dated one frame back so the hover does not look like a release in this frame; the next
        // step removes the entry.
        n.button.upFrame = inputFrame() - 1;
        return;
    }
    // Has to come before the position is overwritten.
    Vec2 delta = e.position - p->position;
    p->position = e.position;
    p->movedFrame = inputFrame();
    if (!p->button.held) return;
    GameObject* drag = objectOf(p->dragTarget);
    if (!drag) return;
    if (!p->dragging) {
        Vec2 moved = e.position - p->pressPosition;
        // Compares squares to spare the root. The way is measured from the press point, so slow
        // moves add up: (6, 7) gives 85 and waits, (6, 8) gives 100 and starts the drag.
        if (moved.x * moved.x + moved.y * moved.y < kDragThreshold * kDragThreshold) return;
        p->dragging = true;
        GameObject* pressed = objectOf(p->pressTarget);
        if (p->pressed && pressed && pressed != drag) {
            // Cleared before the callback, so the later release sends neither a second onPointerUp
            // nor a click. When one object handles both press and drag, this is skipped and a tap
            // can still follow.
            p->pressed = false;
            sendPointerUp(*pressed, pointerEvent(*p));
        }
        ui::DragEvent begin = dragEvent(*p, e.position - p->pressPosition);
        sendToDragHandlers(*drag, "onBeginDrag", [&](ui::DragHandler& h) { h.onBeginDrag(begin); });
        // The first onDrag covers the moves made below the threshold too: after steps of 6 and 5
        // pixels along x it reports 11, not 5.
        delta = e.position - p->pressPosition;
    }
    // The handlers may have moved things; look the pointer up again.
    p = s.pointer(e.code);
    // onBeginDrag may have removed the pointer or the dragged object, so both are tested before
    // onDrag.
    if (!p || !(drag = objectOf(p->dragTarget))) return;
    ui::DragEvent de = dragEvent(*p, delta);
    sendToDragHandlers(*drag, "onDrag", [&](ui::DragHandler& h) { h.onDrag(de); });
}

void InputSystem::pointerUp(const InputEvent& e) {
    auto& s = inputState();
    s.lastPosition = e.position;
    PointerState* p = s.pointer(e.code);
    if (!p || !p->button.held) return;  // a release without a press
    p->position = e.position;
    // The release is recorded before the callbacks, so handlers that ask already see the pointer
    // up. The entry itself stays until a later frame's step.
    p->button.held = false;
    p->button.upFrame = inputFrame();
    // Copies: the handlers below may queue or apply more pointer changes.
    PointerState state = *p;

    if (state.dragging)
        if (GameObject* drag = objectOf(state.dragTarget)) {
            // The drag ends before the press does, with a delta of zero, since the last movement
            // was already reported by onDrag.
            ui::DragEvent de = dragEvent(state, {});
            sendToDragHandlers(*drag, "onEndDrag", [&](ui::DragHandler& h) { h.onEndDrag(de); });
        }
    GameObject* pressed = objectOf(state.pressTarget);
    // pressed is false here when a drag took the press over, because onPointerUp was sent then.
    if (!state.pressed || !pressed) return;
    PointerEvent pe = pointerEvent(state);
    sendPointerUp(*pressed, pe);
    // A tap: released over the object it was pressed on (which must still be there and shown).
    GameObject* released = pressTargetOf(hitOf(e));
    // The hit was taken after onPointerUp ran, so what that callback moved or hid counts. The
    // reference is read again before pressed is used, because the callback may have destroyed the
    // object.
    if (released == pressed && objectOf(state.pressTarget) && pressed->activeInHierarchy())
        pressed->sendToComponents("onPointerClick", [&](Component& c) { c.onPointerClick(pe); });
}

}  // namespace engine
