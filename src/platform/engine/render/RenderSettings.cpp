/*
 * Keeps one process-wide set of sky, ambient and fog values in file-level statics, which the
 * getters, setters and visitFields all share. The registration at the end offers the same fields
 * and some of the setters by name. Nothing is drawn here; callers read back whatever was last set.
 */
#include "platform/engine/render/RenderSettings.h"

#include "platform/engine/core/Registration.h"

namespace engine {

namespace {
constexpr Color kDefaultAmbient{0.212f, 0.227f, 0.259f, 1};
// A function-local static is built on first use, so the reference exists even if another source
// file's initialiser asks for it early.
Ref<Material>& skyRef() {
    static Ref<Material> r;
    return r;
}
Color g_ambient = kDefaultAmbient;
constexpr Color kDefaultFog{0.5f, 0.5f, 0.5f, 1};
bool g_fog = false;
Color g_fogColor = kDefaultFog;
float g_fogStart = 0;
float g_fogEnd = 300;
}  // namespace

Material* RenderSettings::skybox() { return skyRef().get(); }
void RenderSettings::setSkybox(Material* m) { skyRef() = Ref<Material>(m); }
Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::setAmbientLight(Color c) { g_ambient = c; }
bool RenderSettings::fog() { return g_fog; }
void RenderSettings::setFog(bool on) { g_fog = on; }
Color RenderSettings::fogColor() { return g_fogColor; }
void RenderSettings::setFogColor(Color c) { g_fogColor = c; }
float RenderSettings::fogStartDistance() { return g_fogStart; }
float RenderSettings::fogEndDistance() { return g_fogEnd; }
void RenderSettings::setFogDistances(float start, float end) {
    g_fogStart = start;
    g_fogEnd = end;
}
// Repeats the starting values above, so a changed default must be changed in both places, fog
// distances included.
void RenderSettings::reset() {
    skyRef().reset();
    g_ambient = kDefaultAmbient;
    g_fog = false;
    g_fogColor = kDefaultFog;
    g_fogStart = 0;
    g_fogEnd = 300;
}
void RenderSettings::visitFields(FieldVisitor& v) {
    // The visitor gets the statics themselves, not copies, so anything it writes takes effect
    // without passing through the setters.
    v.field("skybox", skyRef());
    v.field("ambientLight", g_ambient);
    v.field("fog", g_fog);
    v.field("fogColor", g_fogColor);
    v.field("fogStartDistance", g_fogStart);
    v.field("fogEndDistance", g_fogEnd);
}

TF_STATICS("RenderSettings", [](StaticClassBuilder& c) {
    c.fields([](FieldVisitor& v) { RenderSettings::visitFields(v); });
    c.method("setSkybox", &RenderSettings::setSkybox);
    c.method("setFog", &RenderSettings::setFog);
    c.method("setFogDistances", &RenderSettings::setFogDistances);
});

}  // namespace engine
