#include "platform/kits/touch/TouchLook.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/LookTuning.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"

namespace kits {

// The first drag event carries the travel from where the finger went down, so nothing of the gesture is lost
// to the drag threshold.
void TouchLook::onBeginDrag(const engine::ui::DragEvent&) {}

void TouchLook::onDrag(const engine::ui::DragEvent& e) {
    if (isActiveAndEnabled()) add(e.delta);
}

// A pad hidden under a dragging finger stops looking at once.
void TouchLook::onDisable() { frame_ = -1; }

void TouchLook::add(engine::Vec2 screenDelta) {
    const long long frame = engine::Time::frameCount();
    if (frame != frame_) {
        frame_ = frame;
        travel_ = {};
    }
    // Screen pixels to canvas units: the pad's own size in both.
    float unitsPerPixel = 1;
    if (auto* rt = rectTransform()) {
        const engine::Rect screen = rt->screenRect();
        const engine::Rect local = rt->rect();
        if (screen.height > 0 && local.height > 0) unitsPerPixel = local.height / screen.height;
    }
    travel_ = travel_ + screenDelta * unitsPerPixel;
}

engine::Vec2 TouchLook::aim() const {
    if (frame_ != engine::Time::frameCount() || !isActiveAndEnabled()) return {};
    // The axis is a rate, as the mouse's: this frame's counts per sixtieth of a second.
    const float dt = engine::Time::unscaledDeltaTime();
    const float perSixtieth = dt > 0 ? 1.0f / (60.0f * dt) : 1.0f;
    engine::Vec2 aim = travel_ * (countsPerUnit * engine::LookTuning::mouseScale() * perSixtieth);
    if (engine::LookTuning::invertY()) aim.y = -aim.y;
    return aim;
}

void TouchLook::visitFields(engine::FieldVisitor& v) {
    Graphic::visitFields(v);
    v.field("countsPerUnit", countsPerUnit);
}

}  // namespace kits

TF_COMPONENT(kits::TouchLook);
