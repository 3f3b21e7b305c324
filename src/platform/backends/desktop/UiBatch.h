#pragma once
// Collects the UI's coloured, textured triangles in screen pixels and draws them in as few calls as the
// texture and clip changes allow. A vertex either samples the bound image or takes its alpha from the glyph
// atlas, so text and images share one upload; each run of one kind (glyphs, images, plain rectangles on the
// white texture) is drawn by a program that samples only what that kind needs.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/desktop/GlProgram.h"
#include "platform/backends/desktop/GlyphAtlas.h"
#include "platform/engine/math/Rect.h"

namespace engine {

class UiBatch {
public:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float glyph;  // 1: alpha from the glyph atlas
    };

    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool init(std::string& error);
    // Glyphs the atlas rasterises while the batch fills are uploaded before each draw that may use them. Images
    // on `white` (a 1 x 1 white texture) are drawn without sampling it.
    // Vertices are in a width x height space drawn over the viewport's pixels (the same size, except in a replay
    // whose recorded screen differs from its window).
    void begin(int width, int height, int viewportWidth, int viewportHeight, GlyphAtlas* atlas, GLuint white);
    void setImage(GLuint texture);
    // Pixels outside the rectangle are left alone until the clip changes again; nullopt: no clip.
    void setClip(std::optional<Rect> clip);
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);  // a b c d around
    void end();
    int drawCalls() const { return drawCalls_; }

private:
    enum Kind { Plain, Image, Glyph, KindCount };
    struct Run {
        int first;
        Kind kind;
    };
    void flush();
    void add(const Vertex& a, std::initializer_list<Vertex> vertices);
    GlProgram programs_[KindCount];
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    GLuint image_ = 0, white_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    std::optional<Rect> clip_;
    int width_ = 1, height_ = 1;
    int viewW_ = 1, viewH_ = 1;
    int drawCalls_ = 0;
};

}  // namespace engine
