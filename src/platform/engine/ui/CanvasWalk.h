#pragma once
// The one walk over the UI that drawing and the pointer's hit test both take, so what is drawn on top is what
// the pointer hits by construction: root canvases by sortingOrder (then creation order), inside a canvas parents
// before children and earlier siblings before later ones. Each element (an object active in the hierarchy with
// a RectTransform) is visited with its frame and the clip of the scroll views it lies in. A walker keeps its
// buffers, so one that is kept allocates nothing once they have grown.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

class World;

namespace ui {

class ScrollRect;

class CanvasWalk {
public:
    struct Element {
        GameObject& object;
        const RectTransform::Frame& frame;
        const std::optional<Rect>& clip;  // the viewports of the scroll views around it, on the screen; none: unclipped
        // The element's rectangle on the screen.
        Rect screen() const { return screenRectOf(frame); }
    };

    // Calls visit(const Element&) for every element of the world's active root canvases, in drawing order.
    template <class Visit>
    void walk(const World& world, Visit&& visit);

    static Rect screenRectOf(const RectTransform::Frame& f);

private:
    struct Item {
        GameObject* object;
        RectTransform::Frame parent;  // the frame the object is laid out in
        std::optional<Rect> clip;
    };
    // The root canvases in drawing order, and the objects whose rectangle clips their children.
    void gather(const World& world);
    bool clipsChildren(const GameObject& g) const;

    std::vector<ScrollRect*> scrollViews_;
    std::vector<Canvas*> roots_;
    std::vector<const GameObject*> clippers_;  // sorted
    std::vector<Item> stack_;
};

template <class Visit>
void CanvasWalk::walk(const World& world, Visit&& visit) {
    gather(world);
    for (Canvas* c : roots_) {
        stack_.clear();
        stack_.push_back({c->gameObject(), RectTransform::screenFrame(), std::nullopt});
        while (!stack_.empty()) {
            Item it = stack_.back();
            stack_.pop_back();
            GameObject* g = it.object;
            if (!g->activeInHierarchy() || g->isDestroyed()) continue;
            RectTransform::Frame own = it.parent;
            std::optional<Rect> clip = it.clip;
            if (auto* rt = g->getComponent<RectTransform>()) {
                own = rt->frameWithin(it.parent);
                visit(Element{*g, own, clip});
                if (clipsChildren(*g)) {
                    const Rect screen = screenRectOf(own);
                    if (!clip) {
                        clip = screen;
                    } else {
                        const float x0 = std::max(clip->x, screen.x), y0 = std::max(clip->y, screen.y);
                        const float x1 = std::min(clip->xMax(), screen.xMax()), y1 = std::min(clip->yMax(), screen.yMax());
                        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
                    }
                }
            } else if (g == c->gameObject()) {
                own = RectTransform::canvasFrame(*c);
            }
            const auto& kids = g->children();
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack_.push_back({*k, own, clip});
        }
    }
}

}  // namespace ui
}  // namespace engine
