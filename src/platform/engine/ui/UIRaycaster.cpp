/*
 * Finds the elements under a screen point by walking the current world's UI in drawing order and
 * keeping those whose frame contains the point and which pass isRaycastTarget. A second step
 * climbs from such a hit through its parents to the object that should receive a press or a drag.
 * The two steps are separate, so the element that is hit need not handle the event itself.
 */
#include "platform/engine/ui/UIRaycaster.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/CanvasWalk.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/world/World.h"

namespace engine::ui {

bool UIRaycaster::isRaycastTarget(const GameObject& go) {
    if (!go.activeInHierarchy() || go.isDestroyed()) return false;
    bool rect = false, graphic = false;
    // The rectangle and the graphic are separate components, so both flags are gathered over the
    // whole list. Disabled components count for neither, and one enabled graphic with
    // raycastTarget set is enough.
    for (auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            graphic = graphic || g->raycastTarget;
        else if (dynamic_cast<RectTransform*>(c.get()))
            rect = true;
    }
    return rect && graphic;
}

namespace {
// The hit test walks the UI as it is drawn (CanvasWalk); one walker a thread keeps its buffers between frames.
CanvasWalk& walker() {
    thread_local CanvasWalk w;
    return w;
}
}  // namespace

std::vector<GameObject*> UIRaycaster::elementsAt(Vec2 p) {
    std::vector<GameObject*> drawn;  // hits in drawing order
    World* world = World::current();  // the screen shows the current world (none: nothing is hit)
    if (!world) return drawn;
    // The frame test comes first, so components are scanned only for elements under the point.
    walker().walk(*world, [&](const CanvasWalk::Element& e) {
        if (RectTransform::frameContains(e.frame, p) && isRaycastTarget(e.object)) drawn.push_back(&e.object);
    });
    std::reverse(drawn.begin(), drawn.end());
    return drawn;
}

GameObject* UIRaycaster::topmostAt(Vec2 p) {
    GameObject* top = nullptr;  // the last drawn of the hits
    World* world = World::current();
    if (!world) return top;
    // Each later hit overwrites the earlier one, which leaves the last drawn without building a
    // list.
    walker().walk(*world, [&](const CanvasWalk::Element& e) {
        if (RectTransform::frameContains(e.frame, p) && isRaycastTarget(e.object)) top = &e.object;
    });
    return top;
}

// The search starts at the hit itself, and a disabled handler is passed over in favour of one
// further up. A null hit gives null.
GameObject* UIRaycaster::pointerHandlerFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && (c->classInfo().callbacks & CbPointerAny)) return g;
    return nullptr;
}

// DragHandler is a side base of a component rather than a Component, hence the dynamic_cast across
// the hierarchy.
GameObject* UIRaycaster::dragHandlerFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<DragHandler*>(c.get())) return g;
    return nullptr;
}

}  // namespace engine::ui
