/*
 * Turns styled text runs into positioned glyph quads. breakLines decodes the runs into items,
 * gives each its advance from the atlas and groups them into measured lines; measure sums those
 * lines up, and layout places them in a rectangle. Widths are in atlas pixels, so the rectangle
 * must be in the same pixels, with y growing upwards.
 */
#include "platform/backends/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// One decoded character with all that is needed to place it, so a line can mix sizes and styles.
struct TextLayout::Item {
    std::uint32_t cp;
    FontFace face;
    int px;
    Color color;
    bool fakeItalic;
    bool fakeBold;
    float advance;  // including the kerning toward the next item of the same style
};

// The ascent, descent and height are the extremes over the line's items; descent is negative,
// below the baseline.
struct TextLayout::Line {
    std::vector<Item> items;
    float width = 0;
    float ascent = 0, descent = 0, height = 0;
};

// Each bad or cut-off sequence gives U+FFFD and moves on one byte only, so a valid character right
// after it is kept: E2 82 41 gives two U+FFFD and then 'A'.
std::vector<std::uint32_t> TextLayout::decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1: C3 & 1F = 3, then (3
        // << 6) | 29 hex = E9 hex, "é".
        std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) {
                ok = false;
                break;
            }
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Wraps at spaces when maxWidth is above 0, else only at newlines. There is at least one line in
// the result, even for empty text.
std::vector<TextLayout::Line> TextLayout::breakLines(const std::vector<ui::TextRun>& runs, float ppu,
                                                     float lineSpacing, float maxWidth) {
    std::vector<Item> items;
    for (const auto& run : runs) {
        FontFace face = run.bold ? (run.italic ? FontFace::BoldItalic : FontFace::Bold)
                                 : (run.italic ? FontFace::Italic : FontFace::Regular);
        // Rounded to whole pixels and kept at 1 or more: size 14 at 1.5 pixels per unit gives 21.
        int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
        bool fakeItalic = run.italic && !atlas_.hasOwnFace(face);
        // Bold is faked only when neither the wanted face nor plain bold has a font of its own;
        // each such character then advances one pixel more.
        bool fakeBold = run.bold && !atlas_.hasOwnFace(run.italic ? FontFace::BoldItalic : FontFace::Bold) &&
                        !atlas_.hasOwnFace(FontFace::Bold);
        for (std::uint32_t cp : decodeUtf8(run.text)) items.push_back({cp, face, px, run.color, fakeItalic, fakeBold, 0});
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& it = items[i];
        if (it.cp == '\n') continue;
        it.advance = atlas_.glyph(it.face, it.px, it.cp).advance + (it.fakeBold ? 1.0f : 0.0f);
        // Kerning applies only between neighbours of the same face and pixel size. It is added
        // before wrapping, so the wrap sees the final advances.
        if (i + 1 < items.size() && items[i + 1].face == it.face && items[i + 1].px == it.px)
            it.advance += atlas_.kerning(it.face, it.px, it.cp, items[i + 1].cp);
    }

    std::vector<Line> lines(1);
    auto finish = [&](Line& l) {
        l.width = 0;
        for (const Item& it : l.items) l.width += it.advance;
        // A line ending in spaces is measured without them (alignment).
        for (auto r = l.items.rbegin(); r != l.items.rend() && r->cp == ' '; ++r) l.width -= r->advance;
    };
    std::size_t i = 0;
    while (i < items.size()) {
        if (items[i].cp == '\n') {
            lines.back().items.push_back(items[i]);  // keeps the size of an empty line
            lines.back().items.back().advance = 0;
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word and the spaces after it.
        std::size_t end = i;
        float wordWidth = 0;
        while (end < items.size() && items[end].cp != ' ' && items[end].cp != '\n') wordWidth += items[end++].advance;
        while (end < items.size() && items[end].cp == ' ') ++end;
        Line& line = lines.back();
        float lineWidth = 0;
        for (const Item& it : line.items) lineWidth += it.advance;
        bool hasText = std::any_of(line.items.begin(), line.items.end(), [](const Item& it) { return it.cp != '\n'; });
        // Trailing spaces aren't in wordWidth, so they never push a word down. With maxWidth 100
        // and 60 already used, a word of 40 stays and one of 41 wraps. A word wider than the whole
        // line is not split: on a line without text, hasText is false and it stays there.
        if (maxWidth > 0 && hasText && lineWidth + wordWidth > maxWidth + 0.5f) lines.emplace_back();
        for (std::size_t k = i; k < end; ++k) lines.back().items.push_back(items[k]);
        i = end;
    }
    for (Line& l : lines) {
        finish(l);
        if (l.items.empty()) {
            // An empty line is as tall as the text's first size.
            if (!items.empty()) l.items.push_back({'\n', items[0].face, items[0].px, {}, false, false, 0});
        }
        for (const Item& it : l.items) {
            GlyphAtlas::Metrics m = atlas_.metrics(it.face, it.px);
            l.ascent = std::max(l.ascent, m.ascent);
            l.descent = std::min(l.descent, m.descent);
            // Line spacing scales the height only, so glyph sizes are unaffected; the tallest item
            // decides.
            l.height = std::max(l.height, (m.ascent - m.descent + m.lineGap) * lineSpacing);
        }
    }
    return lines;
}

// Passing 0 as the width turns wrapping off: the result is the widest line by the sum of the line
// heights, or zero while no font is loaded.
Vec2 TextLayout::measure(const std::vector<ui::TextRun>& runs, float ppu, float lineSpacing) {
    if (!atlas_.loaded()) return {};
    auto lines = breakLines(runs, ppu, lineSpacing, 0);
    Vec2 size;
    for (const Line& l : lines) {
        size.x = std::max(size.x, l.width);
        size.y += l.height;
    }
    return size;
}

// Appends to out without clearing it. Lines that don't fit the rectangle's height are still laid
// out.
void TextLayout::layout(const std::vector<ui::TextRun>& runs, Rect r, float ppu, ui::TextAnchor alignment,
                        float lineSpacing, std::vector<GlyphQuad>& out) {
    if (!atlas_.loaded()) return;
    std::vector<Line> lines = breakLines(runs, ppu, lineSpacing, r.width);
    float total = 0;
    for (const Line& l : lines) total += l.height;
    const int a = static_cast<int>(alignment);
    // The alignment's number is row * 3 + column: 4 gives column 1 and row 1, the centre.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The top edge of the whole block. In a rectangle from 0 to 100, 40 pixels of text centred
    // start at 70 and end at 30.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    for (const Line& l : lines) {
        // The first line's ascent sits at the top; later lines follow by their own height.
        float extra = (l.height - (l.ascent - l.descent)) * 0.5f;
        // Space beyond ascent and descent is split above and below. With top 70, height 24, ascent
        // 15 and descent -5, extra is 2 and the baseline 53. Rounding puts glyphs on whole pixels.
        float baseline = std::round(top - extra - l.ascent);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - l.width) * 0.5f : r.xMax() - l.width;
        x = std::round(x);
        for (const Item& it : l.items) {
            if (it.cp != '\n' && it.cp != ' ') {
                const GlyphAtlas::Glyph& g = atlas_.glyph(it.face, it.px, it.cp);
                // A glyph that isn't valid gets no quad, but its advance below still moves the
                // pen.
                if (g.valid) {
                    GlyphQuad q;
                    q.x0 = x + static_cast<float>(g.x0);
                    q.x1 = x + static_cast<float>(g.x1);
                    // Glyph boxes measure y downwards from the baseline, so the ends swap: y0 =
                    // -10 and y1 = 2 on baseline 53 give a quad from 51 to 63.
                    q.y1 = baseline - static_cast<float>(g.y0);
                    q.y0 = baseline - static_cast<float>(g.y1);
                    q.u0 = g.u0;
                    q.v0 = g.v0;
                    q.u1 = g.u1;
                    q.v1 = g.v1;
                    q.color = it.color;
                    q.baseline = baseline;
                    q.slant = it.fakeItalic ? 0.2f : 0;
                    q.emboldened = it.fakeBold;
                    out.push_back(q);
                }
            }
            x += it.advance;
        }
        top -= l.height;
    }
}

}  // namespace engine
