/*
 * Builds and keeps the fragment shader variants that models are drawn with. A kind of draw is
 * packed into a small key, and get() turns the key's bits back into defines placed before the
 * shared fragment source. precompile() walks the world and calls get() for the likely keys ahead
 * of time; other keys are built when first asked for.
 */
#include "platform/backends/desktop/ModelPrograms.h"

#include <string>

#include "ShaderSources.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/world/World.h"

namespace engine {

ModelPrograms::Shading ModelPrograms::shadingOf(const Material* m) {
    if (!m) return Faceted;
    // Tested first, so a name that starts with Unlit and also contains Smooth counts as unlit.
    if (m->shader.rfind("Unlit", 0) == 0) return Unlit;
    return m->shader.find("Smooth") != std::string::npos ? Smooth : Faceted;
}

// Bit 0 textured, bits 1-2 the shading, bit 3 lamps, bit 4 fog.
int ModelPrograms::keyOf(bool textured, int shading, bool lamps, bool fog) {
    // Textured, smooth and lit by lamps without fog gives 1 + 2 + 8 = 11. The largest key is 29,
    // within the 32 slots.
    return (textured ? 1 : 0) | (shading << 1) | (lamps ? 8 : 0) | (fog ? 16 : 0);
}

ModelPrograms::Variant* ModelPrograms::get(int key) {
    std::unique_ptr<Variant>& v = variants_.at(static_cast<std::size_t>(key));
    if (!v) {
        v = std::make_unique<Variant>();
        ++built_;
        std::string defines = "#version 330 core\n";
        if (key & 1) defines += "#define TEXTURED 1\n";
        const int shading = (key >> 1) & 3;
        defines += shading == Faceted ? "#define FACETED 1\n" : shading == Smooth ? "#define SMOOTH 1\n" : "#define UNLIT 1\n";
        if (key & 8) defines += "#define POINTS 1\n";
        if (key & 16) defines += "#define FOG 1\n";
        std::string error;
        if (!v->program.build(shaders::kModelVertex, (defines + shaders::kModelFragment).c_str(), error)) {
            Log::error("Scene shader variant " + std::to_string(key) + " does not build: " + error);
            // The failed variant stays in its slot, so later calls return nullptr without
            // compiling or logging again.
            v->failed = true;
        } else {
            GlProgram& p = v->program;
            // A uniform this variant does not use gets -1, which GL's uniform calls silently
            // ignore.
            v->mode = p.uniform("uMode");
            v->uv = p.uniform("uUvRect");
            v->pointCount = p.uniform("uPointCount");
            v->pointPos = p.uniform("uPointPos");
            v->pointColor = p.uniform("uPointColor");
        }
    }
    return v->failed ? nullptr : v.get();
}

void ModelPrograms::precompile(World& world) {
    // The variants a model may need by its material: lamps and fog depend on where it stands, so both ways.
    bool seen[3][2] = {};
    for (MeshRenderer* mr : world.findObjectsOfType<MeshRenderer>()) {
        Material* m = mr->material();
        // No material counts as faceted and untextured, in line with shadingOf.
        seen[shadingOf(m)][m && m->mainTexture ? 1 : 0] = true;
    }
    if (!world.findObjectsOfType<SpriteRenderer>().empty()) seen[Unlit][1] = true;
    const bool lamps = !world.findObjectsOfType<Light>().empty();
    for (int shading = 0; shading < 3; ++shading)
        for (int textured = 0; textured < 2; ++textured) {
            if (!seen[shading][textured]) continue;
            // A lit kind in a world with lights takes 2 x 2 = 4 programs; an unlit kind, or a
            // world without lights, takes 2.
            for (int lamp = 0; lamp < (lamps && shading != Unlit ? 2 : 1); ++lamp)
                for (int fog = 0; fog < 2; ++fog) get(keyOf(textured != 0, shading, lamp != 0, fog != 0));
        }
}

}  // namespace engine
