#pragma once
// A colour switch for a character model: a tap puts its texture on the material, lights the model with its
// colour and its glow texture, or leaves the light off with the unlit texture.

#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Texture.h"

class ColorChange : public engine::Component {
public:
    engine::Ref<engine::Texture> ColorTexture;
    engine::Ref<engine::Material> ColorMaterial;
    bool SetLightOn = true;
    engine::Ref<engine::Light> CharLight;
    engine::Ref<engine::Texture> TextureIlum;
    engine::Ref<engine::Texture> TextureNoilum;
    engine::Color LightColor = engine::Color::white();

    void onPointerClick(const engine::PointerEvent& e) override;
    void visitFields(engine::FieldVisitor& v) override;
};
