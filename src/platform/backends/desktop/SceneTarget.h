#pragma once
// The offscreen target the 3D frame is drawn to below the window's resolution, and the stretch of it over the
// window. The stretch is a full-window rectangle sampling the target (nearest texel): on mesa's software
// rasteriser a scaled glBlitFramebuffer took longer than drawing the whole frame at full size.

#include <string>

#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/GlProgram.h"

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // A target of width x height with a depth buffer; false (and said once in the log) when the driver has none.
    bool ensure(int width, int height);
    // Draws into the target from now on.
    void bind() const;
    // Stretches the target over the default framebuffer's width x height pixels and leaves that bound.
    void stretchOnto(int width, int height);
    void release();

private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
    GlProgram program_;
    bool programBuilt_ = false, programFailed_ = false;
};

}  // namespace engine
