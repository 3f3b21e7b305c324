/*
 * Records a frame's triangles into one CPU vertex array, then uploads and draws them together. Two
 * groupings lie over the vertices: a run shares one shader kind, and a segment covers a range of
 * runs that share a texture and clip. Changing the texture or clip closes the open segment, end()
 * closes the last one and hashes the recording, and submit() replays the segments in order. init()
 * must succeed once with a GL context, and each recording then goes begin, shapes, end, submit.
 */
#include "platform/backends/desktop/UiBatch.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "platform/backends/desktop/FrameSignature.h"
#include "platform/backends/desktop/GlMath.h"

namespace engine {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;  // read on the CPU side: it picks the run's program
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
// Built once per kind: GLYPH, IMAGE or neither (a plain colour).
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
#if defined(GLYPH)
    oColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
#elif defined(IMAGE)
    oColor = vColor * texture(uImage, vUv);
#else
    oColor = vColor;
#endif
}
)";
}  // namespace

UiBatch::~UiBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiBatch::init(std::string& error) {
    // Indexed by Kind, so the order must match the enum: Plain, Image, Glyph.
    const char* defines[KindCount] = {"", "#define IMAGE 1\n", "#define GLYPH 1\n"};
    for (int k = 0; k < KindCount; ++k)
        if (!programs_[k].build(kVertex, (std::string("#version 330 core\n") + defines[k] + kFragment).c_str(), error))
            return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array stores the buffer bound at each glVertexAttribPointer call, so vbo_ has to
    // be bound before the pointers are set.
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

void UiBatch::begin(int width, int height, int viewportWidth, int viewportHeight, GlyphAtlas* atlas, GLuint white) {
    atlas_ = atlas && atlas->loaded() ? atlas : nullptr;
    // Sizes are at least 1 because submit() divides the viewport by them to scale the clips.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    viewW_ = viewportWidth > 0 ? viewportWidth : 1;
    viewH_ = viewportHeight > 0 ? viewportHeight : 1;
    vertices_.clear();
    runs_.clear();
    segments_.clear();
    segmentRuns_ = 0;
    clip_.reset();
    image_ = 0;
    white_ = white;
}

void UiBatch::setImage(GLuint texture) {
    if (texture == image_) return;
    // A segment takes image_ as it stands when flushed, so the shapes already added must be closed
    // off before the new texture is stored.
    flush();
    image_ = texture;
}

void UiBatch::setClip(std::optional<Rect> clip) {
    if (clip == clip_) return;
    flush();
    clip_ = clip;
}

void UiBatch::add(const Vertex& a, std::initializer_list<Vertex> vertices) {
    // The first vertex decides for the whole shape, so all its corners must carry the same glyph
    // flag.
    const Kind kind = a.glyph > 0.5f ? Glyph : image_ == white_ ? Plain : Image;
    // The first shape of a segment opens a run even if the kind is unchanged, so no run spans two
    // segments. The run's start is read before its vertices are appended.
    if (runs_.size() == segmentRuns_ || runs_.back().kind != kind)
        runs_.push_back({static_cast<int>(vertices_.size()), kind});
    vertices_.insert(vertices_.end(), vertices);
}

// A vertex's alpha scales whatever it samples, so a shape whose every corner is fully transparent leaves each
// pixel as it was: it is not drawn (a faded-out overlay over the whole window would otherwise be blended in
// full every frame).
void UiBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (a.a <= 0 && b.a <= 0 && c.a <= 0) return;
    add(a, {a, b, c});
}

void UiBatch::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    if (a.a <= 0 && b.a <= 0 && c.a <= 0 && d.a <= 0) return;
    // Split along the a-c diagonal, which needs the corners in order around the shape.
    add(a, {a, b, c, a, c, d});
}

void UiBatch::flush() {
    // Changing the texture or clip several times with nothing drawn between adds no empty
    // segments.
    if (runs_.size() == segmentRuns_) return;
    segments_.push_back({clip_, image_, segmentRuns_, runs_.size()});
    segmentRuns_ = runs_.size();
}

void UiBatch::end() {
    flush();
    FrameSignature sig;
    sig.value(width_);
    sig.value(height_);
    sig.value(viewW_);
    sig.value(viewH_);
    // Padding bytes could hold anything and would make equal frames hash differently.
    static_assert(sizeof(Vertex) == 9 * sizeof(float), "a vertex is floats only, without padding");
    sig.bytes(vertices_.data(), vertices_.size() * sizeof(Vertex));
    for (const Run& r : runs_) {
        sig.value(r.first);
        sig.value(r.kind);
    }
    // runEnd needs no hashing: segments are contiguous, so it equals the next one's runBegin or
    // the number of runs.
    for (const Segment& g : segments_) {
        sig.value(g.image);
        sig.value(g.runBegin);
        sig.value(g.clip.has_value());
        if (g.clip) {
            sig.value(g.clip->x);
            sig.value(g.clip->y);
            sig.value(g.clip->width);
            sig.value(g.clip->height);
        }
    }
    signature_ = sig.value();
}

void UiBatch::submit() {
    drawCalls_ = 0;
    glViewport(0, 0, viewW_, viewH_);
    if (vertices_.empty()) return;
    gl::Mat4 proj = gl::Mat4::ortho(static_cast<float>(width_), static_cast<float>(height_));
    for (GlProgram& p : programs_) {
        p.use();
        glUniformMatrix4fv(p.uniform("uProj"), 1, GL_FALSE, proj.m);
        glUniform1i(p.uniform("uImage"), 0);
        glUniform1i(p.uniform("uFont"), 1);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (atlas_) {
        // Every glyph the frame uses was rasterised while it was recorded: one upload covers them.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, atlas_->texture());
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const float sx = static_cast<float>(viewW_) / static_cast<float>(width_);
    const float sy = static_cast<float>(viewH_) / static_cast<float>(height_);
    for (const Segment& g : segments_) {
        if (g.clip) {
            glEnable(GL_SCISSOR_TEST);
            // The clip is in the batch's units; the scissor is in the viewport's pixels.
            int x0 = static_cast<int>(std::floor(g.clip->x * sx)), y0 = static_cast<int>(std::floor(g.clip->y * sy));
            // Rounded outwards so partly covered pixels are kept: at scale 1, x 10.5 and width 20
            // give 10 to 31.
            int x1 = static_cast<int>(std::ceil(g.clip->xMax() * sx)), y1 = static_cast<int>(std::ceil(g.clip->yMax() * sy));
            // glScissor rejects negative sizes, so an inverted clip becomes an empty one.
            glScissor(x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.image);
        // In order: what is drawn later covers what was drawn before.
        for (std::size_t i = g.runBegin; i < g.runEnd; ++i) {
            // A run stores only its start. Vertices are appended in run order, so it ends where
            // the next run begins, even when that run belongs to another segment.
            const int end = i + 1 < runs_.size() ? runs_[i + 1].first : static_cast<int>(vertices_.size());
            programs_[runs_[i].kind].use();
            glDrawArrays(GL_TRIANGLES, runs_[i].first, end - runs_[i].first);
            ++drawCalls_;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
