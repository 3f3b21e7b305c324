#pragma once
// The robot camera's field of view: the player's chosen one (Settings → Controls, "Aim.FieldOfView"), and while
// the zoom control is held with the sniper drawn, the scope's view at `zoomFactor` of it (about a quarter, so
// a zombie at its usual distance stands tall enough to aim at). The view eases in and out over a few frames.

#include <string>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/kits/touch/TouchControlRig.h"

class ScopeZoom : public engine::Component {
public:
    static constexpr const char* kFieldOfViewKey = "Aim.FieldOfView";  // int degrees, absent: the scene's
    static constexpr int kMinFieldOfView = 40;
    static constexpr int kMaxFieldOfView = 100;

    engine::Ref<engine::Camera> camera;
    engine::Ref<kits::TouchControlRig> rig;
    engine::Ref<engine::GameObject> scopeGun;  // zoom works while this gun is drawn
    std::string zoomButton = "zoom";
    float zoomFactor = 0.25f;
    float easeSeconds = 0.12f;  // real seconds for most of the change
    float scopedSpread = 0.25f;  // the scope gun's shot cone while zoomed, as a share of its open one
    engine::Ref<engine::GameObject> hint;  // the zoom key's hint, shown while the scope gun is drawn

    // The field of view out of the scope (the setting, or the scene's value when none is stored).
    float baseFieldOfView() const;
    bool zoomed() const { return zoomed_; }
    // The current view's field of view over the base one (1 unzoomed, zoomFactor fully zoomed).
    float ratio() const;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    float sceneFieldOfView_ = 60;
    bool zoomed_ = false;
};
