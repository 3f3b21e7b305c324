/*
 * Takes a point ahead of the muzzle through the main camera to screen pixels, then into the
 * parent's canvas units. Doing so in lateUpdate() uses the places the camera and muzzle took in
 * this frame's updates.
 */
#include "game/aim/AimMarker.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

void AimMarker::lateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    auto* rect = getComponent<engine::RectTransform>();
    engine::GameObject* parent = gameObject()->parent();
    auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    if (!cam || !muzzle || !rect || !parentRect || !rect->canvas()) return;
    const engine::Transform& m = muzzle->transform();
    const engine::Vec3 s = cam->worldToScreenPoint(m.position() + m.forward() * distance);
    if (s.z <= 0) return;
    const engine::Rect area = parentRect->screenRect();
    const float scale = rect->canvas()->effectiveScaleFactor();
    // Pixels from the parent's corner over the canvas scale: 960 with the area at 160 and a scale
    // of 2 gives 400.
    rect->setAnchoredPosition({(s.x - area.x) / scale, (s.y - area.y) / scale});
}

void AimMarker::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("muzzle", muzzle);
    v.field("distance", distance);
}

TF_COMPONENT(AimMarker);
