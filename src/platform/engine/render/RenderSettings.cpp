#include "platform/engine/render/RenderSettings.h"

#include "platform/engine/core/Registration.h"

namespace engine {

namespace {
constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1};
Ref<Material>& skyRef() {
    static Ref<Material> r;
    return r;
}
Color g_ambient = kDefaultAmbient;
}  // namespace

Material* RenderSettings::skybox() { return skyRef().get(); }
void RenderSettings::setSkybox(Material* m) { skyRef() = Ref<Material>(m); }
Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::setAmbientLight(Color c) { g_ambient = c; }
void RenderSettings::reset() {
    skyRef().reset();
    g_ambient = kDefaultAmbient;
}
void RenderSettings::visitFields(FieldVisitor& v) {
    v.field("skybox", skyRef());
    v.field("ambientLight", g_ambient);
}

TF_STATICS("RenderSettings", [](StaticClassBuilder& c) {
    c.fields([](FieldVisitor& v) { RenderSettings::visitFields(v); });
    c.method("setSkybox", &RenderSettings::setSkybox);
});

}  // namespace engine
