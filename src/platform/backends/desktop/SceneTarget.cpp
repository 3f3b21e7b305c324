/*
 * Keeps a colour texture and a depth renderbuffer behind one framebuffer, and copies the colour to
 * the window by drawing two triangles. A frame calls ensure, then bind, draws its models, and ends
 * with stretchOnto, which uses the size given to it and not the target's own. The GL objects
 * belong to this class, so its context must be current whenever they are made or deleted.
 */
#include "platform/backends/desktop/SceneTarget.h"

#include "ShaderSources.h"
#include "platform/engine/log/Log.h"

namespace engine {

SceneTarget::~SceneTarget() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SceneTarget::ensure(int width, int height) {
    // An unchanged size costs nothing per frame; another size frees the old target and builds a
    // new one.
    if (fbo_ && width == width_ && height == height_) return true;
    // The program is tried once: a failure is remembered, so later calls return false without
    // compiling or logging again.
    if (!programBuilt_ && !programFailed_) {
        std::string error;
        programBuilt_ = program_.build(shaders::kStretchVertex, shaders::kStretchFragment, error);
        programFailed_ = !programBuilt_;
        if (programFailed_) Log::error("The render scale's stretch does not build: " + error);
        glGenVertexArrays(1, &vao_);
    }
    if (programFailed_) return false;
    release();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Nearest, not bilinear: on llvmpipe the bilinear stretch of a 1080p window cost about twice as much (13
    // against 7 ms of CPU), more than the lower resolution saved; flat-shaded models lose little by it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // release() zeroes fbo_, so the next call tries again, while the static flag keeps the log to
    // one line.
    if (!complete) {
        release();
        static bool said = false;
        if (!said) Log::error("No offscreen target for the render scale here: the 3D frame is drawn at full size");
        said = true;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void SceneTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void SceneTarget::stretchOnto(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // The stretch must neither be hidden by nor alter the window's depth. Writing is turned on
    // again at the end because glClear skips the depth buffer while the mask is off; the other
    // switches stay off for the caller to set.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(program_.uniform("uScene"), 0);
    // No buffer or attribute is set up on this vertex array, but a core profile context refuses to
    // draw without one bound.
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Can be called repeatedly, since zeroed names are skipped. The program and vertex array survive
// it, as they don't depend on the size.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine
