/*
 * Builds a small overlay from scratch in the active scene: a canvas, a coloured box and a text
 * filling it. The component sits on the canvas object and destroys it once real time passes the
 * stored moment, taking box and text along as its children.
 */
#include "publisher/LinkNotice.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/world/World.h"

namespace publisher {

namespace {
// Both anchors share one point, so sizeDelta is the full size of the rectangle and the position is
// the offset of its centre from that point.
engine::RectTransform* place(engine::GameObject* go, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
    auto* rt = go->addComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->setAnchoredPosition(position);
    return rt;
}
}  // namespace

void LinkNotice::show(const std::string& text) {
    engine::World* w = engine::World::current();
    if (!w || !w->activeScene()) return;
    // Removed before the new notice is built, so the search cannot find the new one.
    if (auto* old = w->findObjectOfType<LinkNotice>()) engine::destroy(old->gameObject());
    engine::GameObject* root = w->createObject(kObjectName);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->sortingOrder = 1100;  // over the house ads
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;
    engine::GameObject* box = w->createObject("Box");
    box->setParent(root, false);
    // Anchored to the middle of the top edge. With the centre 60 units down and a height of 56,
    // the box spans 32 to 88 units below the edge.
    place(box, {0.5f, 1.0f}, {620, 56}, {0, -60});
    auto* image = box->addComponent<engine::ui::Image>();
    image->color = {0.10f, 0.12f, 0.16f, 0.94f};
    image->raycastTarget = false;  // a notice never takes a tap meant for the game
    engine::GameObject* label = w->createObject("Text");
    label->setParent(box, false);
    auto* rt = label->addComponent<engine::RectTransform>();
    // Anchored to the box's opposite corners with no size difference, so the text area follows the
    // box.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* t = label->addComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = 24;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    // The closing time is set right after the component is added; left at its default of 0, the
    // first update would close the notice.
    root->addComponent<LinkNotice>()->closeAt = engine::Time::realtimeSinceStartup() + kSeconds;
}

void LinkNotice::update() {
    // The object may already have been destroyed by a newer notice, hence the second test.
    if (engine::Time::realtimeSinceStartup() >= closeAt && !gameObject()->isDestroyed()) engine::destroy(gameObject());
}

void LinkNotice::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("closeAt", closeAt);
}

TF_COMPONENT(LinkNotice, [](auto&) {});

}  // namespace publisher
