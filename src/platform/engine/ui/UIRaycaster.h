#pragma once
// Which UI element the pointer is over. Candidates are objects active in the hierarchy under a root canvas,
// with a RectTransform and an enabled image or text whose raycastTarget is set. Drawing order decides which
// is on top, and the hit test takes the very walk drawing takes (CanvasWalk): root canvases by sortingOrder
// (then creation order), inside a canvas parents before children and earlier siblings before later ones; the
// last drawn is the topmost.

#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/math/Vector.h"

namespace engine::ui {

class UIRaycaster {
public:
    // Elements under the point, topmost first.
    static std::vector<GameObject*> elementsAt(Vec2 screenPoint);
    static GameObject* topmostAt(Vec2 screenPoint);
    static bool isRaycastTarget(const GameObject& go);

    // From `hit` upwards, the first object with a component that handles pointer presses, releases or taps;
    // null when none does.
    static GameObject* pointerHandlerFor(GameObject* hit);
    // From `hit` upwards, the first object with a drag handler; null when none has one.
    static GameObject* dragHandlerFor(GameObject* hit);
};

}  // namespace engine::ui
