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
    if (!go.activeInHierarchy() || go.isDestroyed() || !go.getComponent<RectTransform>()) return false;
    for (Graphic* g : go.getComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled()) return true;
    return false;
}

std::vector<GameObject*> UIRaycaster::elementsAt(Vec2 p) {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::current().findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    std::vector<GameObject*> drawn;  // hits in drawing order
    for (Canvas* c : roots) {
        std::vector<GameObject*> stack{c->gameObject()};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (!g->activeInHierarchy() || g->isDestroyed()) continue;
            if (isRaycastTarget(*g) && g->getComponent<RectTransform>()->containsScreenPoint(p)) drawn.push_back(g);
            const auto& kids = g->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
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
