#include "platform/engine/ui/CanvasWalk.h"

#include <algorithm>

#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/world/World.h"

namespace engine::ui {

Rect CanvasWalk::screenRectOf(const RectTransform::Frame& f) {
    const float x0 = f.origin.x + f.scale.x * f.local.xMin(), x1 = f.origin.x + f.scale.x * f.local.xMax();
    const float y0 = f.origin.y + f.scale.y * f.local.yMin(), y1 = f.origin.y + f.scale.y * f.local.yMax();
    return Rect::fromMinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
}

void CanvasWalk::gather(const World& world) {
    world.findObjectsOfType(roots_);
    std::erase_if(roots_, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
    // By sortingOrder, equal orders in creation order; an insertion sort, as std::stable_sort takes a buffer.
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t k = i; k > 0 && roots_[k]->sortingOrder < roots_[k - 1]->sortingOrder; --k)
            std::swap(roots_[k], roots_[k - 1]);
    // A scroll view clips its content to its viewport (itself when it names none).
    clippers_.clear();
    world.findObjectsOfType(scrollViews_);
    for (ScrollRect* sr : scrollViews_) {
        if (!sr->isActiveAndEnabled()) continue;
        RectTransform* view = sr->viewport.get();
        clippers_.push_back(view ? view->gameObject() : sr->gameObject());
    }
    std::sort(clippers_.begin(), clippers_.end());
}

bool CanvasWalk::clipsChildren(const GameObject& g) const {
    return std::binary_search(clippers_.begin(), clippers_.end(), &g);
}

}  // namespace engine::ui
