#pragma once
// Lays a UI text out in its rectangle: rich-text runs (sizes, bold, italic, colours) in screen pixels, words
// wrapped at the rectangle's width, explicit line breaks kept, lines aligned as the text's alignment says.
// Text that does not fit in height runs past the rectangle, as on the phone.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backends/desktop/GlyphAtlas.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"

namespace engine {

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, lower-left origin
    float u0, v0, u1, v1;  // atlas coordinates (v0 at the glyph's top)
    Color color;
    // Imitated italics: a point at height y moves right by (y - baseline) * slant.
    float baseline = 0;
    float slant = 0;
    bool emboldened = false;  // imitated bold: drawn twice, one pixel apart
};

class TextLayout {
public:
    explicit TextLayout(GlyphAtlas& atlas) : atlas_(atlas) {}

    // `pixelsPerUnit` turns the text's font sizes (canvas units) into pixels. The glyphs are added to `out`.
    void layout(const std::vector<ui::TextRun>& runs, Rect screenRect, float pixelsPerUnit, ui::TextAnchor alignment,
                float lineSpacing, std::vector<GlyphQuad>& out);
    // The text's size in pixels at that scale when laid out without a width limit (tests, buttons' hints).
    Vec2 measure(const std::vector<ui::TextRun>& runs, float pixelsPerUnit, float lineSpacing);

    static std::vector<std::uint32_t> decodeUtf8(std::string_view s);

private:
    struct Item;
    struct Line;
    std::vector<Line> breakLines(const std::vector<ui::TextRun>& runs, float pixelsPerUnit, float lineSpacing,
                                 float maxWidth);
    GlyphAtlas& atlas_;
};

}  // namespace engine
