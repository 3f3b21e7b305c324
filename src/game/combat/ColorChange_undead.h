#pragma once
// One of several colour buttons for the undead model: a tap puts its texture on both materials and marks this
// button as the selected one (the others back to normal).

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Image.h"

class ColorChange_undead : public engine::Component {
public:
    engine::Ref<engine::Texture> ColorTexture;
    engine::Ref<engine::Material> ColorMaterial;
    engine::Ref<engine::Material> ColorMaterial2;
    engine::Color ColorNormal = engine::Color::white();
    engine::Color ColorSelect = engine::Color::white();
    engine::Ref<engine::ui::Image> Element1;
    engine::Ref<engine::ui::Image> Element2;
    engine::Ref<engine::ui::Image> Element3;

    void onPointerClick(const engine::PointerEvent& e) override;
    void visitFields(engine::FieldVisitor& v) override;
};
