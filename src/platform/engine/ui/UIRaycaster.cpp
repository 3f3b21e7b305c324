#include "platform/engine/ui/UIRaycaster.h"

#include <algorithm>

#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/DragHandler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/world/World.h"

namespace engine::ui {

bool UIRaycaster::isRaycastTarget(const GameObject& go) {
    if (!go.activeInHierarchy() || go.isDestroyed()) return false;
    bool rect = false, graphic = false;
    for (auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            graphic = graphic || g->raycastTarget;
        else if (dynamic_cast<RectTransform*>(c.get()))
            rect = true;
    }
    return rect && graphic;
}

std::vector<GameObject*> UIRaycaster::elementsAt(Vec2 p) {
    std::vector<Canvas*> roots;
    World* world = World::current();  // the screen shows the current world (none: nothing is hit)
    if (!world) return {};
    for (Canvas* c : world->findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    std::vector<GameObject*> drawn;  // hits in drawing order
    struct Item {
        GameObject* object;
        RectTransform::Frame parent;  // the frame the object is laid out in
    };
    for (Canvas* c : roots) {
        // One walk down the tree, each element's frame made from its parent's.
        std::vector<Item> stack{{c->gameObject(), RectTransform::screenFrame()}};
        while (!stack.empty()) {
            Item it = stack.back();
            stack.pop_back();
            GameObject* g = it.object;
            if (!g->activeInHierarchy() || g->isDestroyed()) continue;
            RectTransform::Frame own = it.parent;
            if (auto* rt = g->getComponent<RectTransform>()) {
                own = rt->frameWithin(it.parent);
                if (isRaycastTarget(*g) && RectTransform::frameContains(own, p)) drawn.push_back(g);
            } else if (g == c->gameObject()) {
                own = RectTransform::canvasFrame(*c);
            }
            const auto& kids = g->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({*k, own});
        }
    }
    std::reverse(drawn.begin(), drawn.end());
    return drawn;
}

GameObject* UIRaycaster::topmostAt(Vec2 p) {
    auto all = elementsAt(p);
    return all.empty() ? nullptr : all.front();
}

GameObject* UIRaycaster::pointerHandlerFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && (c->classInfo().callbacks & CbPointerAny)) return g;
    return nullptr;
}

GameObject* UIRaycaster::dragHandlerFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && dynamic_cast<DragHandler*>(c.get())) return g;
    return nullptr;
}

}  // namespace engine::ui
