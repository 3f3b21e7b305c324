#pragma once
// Collects the UI's coloured, textured triangles in screen pixels and draws them in as few calls as the
// texture and clip changes allow. A frame is recorded first (begin ... end, no GL drawing) and drawn by
// submit(), so the backend can tell from its signature whether it changes the picture at all. A vertex either samples the bound image or takes its alpha from the glyph
// atlas, so text and images share one upload; each run of one kind (glyphs, images, plain rectangles on the
// white texture) is drawn by a program that samples only what that kind needs.

#include <cstdint>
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
    // Closes the recording and works out its signature.
    void end();
    // Draws the recorded frame (one upload, then the runs in order).
    void submit();
    int drawCalls() const { return drawCalls_; }
    // Triangles the recorded frame holds (shapes that would change no pixel are not recorded).
    std::size_t triangles() const { return vertices_.size() / 3; }
    std::uint64_t signature() const { return signature_; }

private:
    enum Kind { Plain, Image, Glyph, KindCount };
    struct Run {
        int first;
        Kind kind;
    };
    // One stretch drawn with one image and clip.
    struct Segment {
        std::optional<Rect> clip;
        GLuint image;
        std::size_t runBegin, runEnd;
    };
    void flush();
    void add(const Vertex& a, std::initializer_list<Vertex> vertices);
    GlProgram programs_[KindCount];
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<Segment> segments_;
    std::size_t segmentRuns_ = 0;  // runs_ index where the open segment starts
    std::uint64_t signature_ = 0;
    GLuint image_ = 0, white_ = 0;
    GlyphAtlas* atlas_ = nullptr;
    std::optional<Rect> clip_;
    int width_ = 1, height_ = 1;
    int viewW_ = 1, viewH_ = 1;
    int drawCalls_ = 0;
};

}  // namespace engine
