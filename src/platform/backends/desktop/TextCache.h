#pragma once
// The glyphs of each text as last laid out, kept until what the layout reads changes: the characters, sizes,
// style, colour, alignment, line spacing, the rectangle and its scale, or the glyph atlas (emptied when full).
// A settled UI lays nothing out again and allocates nothing for its texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backends/desktop/TextLayout.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/ui/Text.h"

namespace engine {

class TextCache {
public:
    // Everything a text's layout depends on.
    struct Look {
        std::string_view text;
        int fontSize = 14;
        ui::FontStyle fontStyle = ui::FontStyle::Normal;
        bool richText = false;
        Color color;
        ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
        float lineSpacing = 1;
        Rect rect;
        float pixelsPerUnit = 1;
        int atlasGeneration = 0;
    };

    // The glyphs `owner` (a text component, a label) drew last time with this look, or, with `stale` set, an
    // emptied list to lay the text out into.
    std::vector<GlyphQuad>& glyphs(const void* owner, const Look& look, bool& stale);
    // After a frame: texts not drawn for a few seconds are forgotten.
    void endFrame();
    std::size_t size() const { return entries_.size(); }
    long long layouts() const { return layouts_; }

private:
    struct Entry {
        std::string text;
        Look look;  // look.text points into `text`
        std::vector<GlyphQuad> glyphs;
        std::uint64_t lastUsed = 0;
    };
    static bool same(const Look& a, const Look& b);

    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t frame_ = 0;
    long long layouts_ = 0;
};

}  // namespace engine
