#include "game/aim/ScopeZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Registration.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/kits/character/Gun.h"

void ScopeZoom::start() {
    if (!camera) return;
    sceneFieldOfView_ = camera->fieldOfView;
    camera->fieldOfView = baseFieldOfView();  // the chosen view from the first frame, not eased into
}

float ScopeZoom::baseFieldOfView() const {
    static const std::string key = kFieldOfViewKey;  // read every frame: no allocation
    if (!engine::Prefs::hasKey(key)) return sceneFieldOfView_;
    return static_cast<float>(std::clamp(engine::Prefs::getInt(key), kMinFieldOfView, kMaxFieldOfView));
}

float ScopeZoom::ratio() const {
    if (!camera) return 1;
    const float base = baseFieldOfView();
    return base > 0 ? camera->fieldOfView / base : 1;
}

void ScopeZoom::update() {
    if (!camera) return;
    const bool drawn = scopeGun && scopeGun->activeInHierarchy();
    zoomed_ = rig && rig->getButton(zoomButton) && drawn;
    if (hint && hint->activeSelf() != drawn) hint->setActive(drawn);
    // The scope steadies the shot as well as narrowing the view.
    if (auto* gun = scopeGun ? scopeGun->getComponent<kits::Gun>() : nullptr) gun->spreadScale = zoomed_ ? scopedSpread : 1;
    const float base = baseFieldOfView();
    const float want = zoomed_ ? base * zoomFactor : base;
    // Eased by real time, so the scope answers in the slowed time of a following bullet too.
    const float dt = engine::Time::unscaledDeltaTime();
    const float k = easeSeconds > 0 ? 1.0f - std::exp(-3.0f * dt / easeSeconds) : 1.0f;
    float fov = camera->fieldOfView + (want - camera->fieldOfView) * k;
    if (std::abs(fov - want) < 0.05f) fov = want;
    camera->fieldOfView = fov;
}

void ScopeZoom::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("camera", camera);
    v.field("rig", rig);
    v.field("scopeGun", scopeGun);
    v.field("zoomButton", zoomButton);
    v.field("zoomFactor", zoomFactor);
    v.field("easeSeconds", easeSeconds);
    v.field("scopedSpread", scopedSpread);
    v.field("hint", hint);
}

TF_COMPONENT(ScopeZoom, [](auto& c) {
    c.method("zoomed", &ScopeZoom::zoomed);
    c.method("ratio", &ScopeZoom::ratio);
});
