#pragma once
// The model programs: one per kind of draw (textured or not, faceted, smooth or unlit, lit by lamps or not,
// fogged or not), each compiled with only the terms its kind needs. Built on first need, or all those a scene's
// materials can ask for while it loads (precompile).

#include <array>
#include <memory>

#include "platform/backends/desktop/GlProgram.h"

namespace engine {

class Material;
class World;

class ModelPrograms {
public:
    // How a material's models take light: by its shader's name, "Unlit..." none, "...Smooth..." smoothly.
    enum Shading { Faceted = 0, Smooth = 1, Unlit = 2 };
    static Shading shadingOf(const Material* m);

    struct Variant {
        GlProgram program;
        bool failed = false;
        long long pass = -1;  // the camera pass its camera uniforms were set for
        GLint mode = -1, uv = -1, pointCount = -1, pointPos = -1, pointColor = -1;
        unsigned lightMask = 0;  // the point lights last given to it
    };

    static int keyOf(bool textured, int shading, bool lamps, bool fog);
    // The program of a kind of draw, built on first use; nullptr when it does not build (said once in the log).
    Variant* get(int key);
    // Builds the programs the world's renderers may need, so their first frame compiles nothing.
    void precompile(World& world);
    int built() const { return built_; }

private:
    std::array<std::unique_ptr<Variant>, 32> variants_;
    int built_ = 0;
};

}  // namespace engine
