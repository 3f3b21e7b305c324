#include "platform/backends/desktop/UiBatch.h"

#include <cmath>
#include <cstddef>

#include "platform/backends/desktop/GlMath.h"

namespace engine {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uImage;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
    if (vGlyph > 0.5)
        oColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
    else
        oColor = vColor * texture(uImage, vUv);
}
)";
}  // namespace

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiBatch::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, glyph)));
    glBindVertexArray(0);
    return true;
}

void UiBatch::begin(int width, int height, GlyphAtlas* atlas) {
    atlas_ = atlas && atlas->loaded() ? atlas : nullptr;
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    drawCalls_ = 0;
    vertices_.clear();
    clip_.reset();
    image_ = 0;
    program_.use();
    gl::Mat4 proj = gl::Mat4::ortho(static_cast<float>(width_), static_cast<float>(height_));
    glUniformMatrix4fv(program_.uniform("uProj"), 1, GL_FALSE, proj.m);
    glUniform1i(program_.uniform("uImage"), 0);
    glUniform1i(program_.uniform("uFont"), 1);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
}

void UiBatch::setImage(GLuint texture) {
    if (texture == image_) return;
    flush();
    image_ = texture;
}

void UiBatch::setClip(std::optional<Rect> clip) {
    if (clip == clip_) return;
    flush();
    clip_ = clip;
}

void UiBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c) { vertices_.insert(vertices_.end(), {a, b, c}); }

void UiBatch::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiBatch::flush() {
    if (vertices_.empty()) return;
    if (clip_) {
        glEnable(GL_SCISSOR_TEST);
        int x0 = static_cast<int>(std::floor(clip_->x)), y0 = static_cast<int>(std::floor(clip_->y));
        int x1 = static_cast<int>(std::ceil(clip_->xMax())), y1 = static_cast<int>(std::ceil(clip_->yMax()));
        glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (atlas_) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, atlas_->texture());
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    vertices_.clear();
}

void UiBatch::end() {
    flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
