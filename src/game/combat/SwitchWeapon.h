#pragma once
// A two-weapon toggle button: each tap shows the other weapon and puts its picture on the button.

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"

class SwitchWeapon : public engine::Component {
public:
    engine::Ref<engine::GameObject> weapon1;
    engine::Ref<engine::GameObject> weapon2;
    engine::Ref<engine::ui::Image> weaponButton;
    engine::Ref<engine::Sprite> button1;
    engine::Ref<engine::Sprite> button2;

    void onPointerClick(const engine::PointerEvent& e) override;
    void OnStart();

    void visitFields(engine::FieldVisitor& v) override;
};
