#pragma once
// Glyphs rasterised on demand (stb_truetype) into one single-channel atlas texture, per face and pixel size,
// so every size a rich-text tag asks for is drawn sharp at its own size. When the atlas is full it is emptied
// and refilled with what the following frames ask for.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/desktop/FontLibrary.h"
#include "platform/backends/desktop/GlHeaders.h"

struct stbtt_fontinfo;

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        // The bitmap's box relative to the pen on the baseline, pixels, y down (as the font tools give it).
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float advance = 0;
        // Atlas texture coordinates of the bitmap.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool valid = false;
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    };

    static constexpr int kSize = 1024;
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Loads the faces the library found; false when there is no usable font (nothing is drawn then).
    bool load(const FontLibrary& fonts, std::string& error);
    bool loaded() const { return !faces_.empty(); }
    bool hasOwnFace(FontFace f) const;

    // pixelSize is clamped to [kMinPixels, kMaxPixels].
    const Glyph& glyph(FontFace face, int pixelSize, std::uint32_t codepoint);
    Metrics metrics(FontFace face, int pixelSize);
    float kerning(FontFace face, int pixelSize, std::uint32_t a, std::uint32_t b);

    // Uploads what was rasterised since the last call and returns the texture (needs a GL context).
    GLuint texture();
    // How often the atlas had to be emptied (tests).
    int resets() const { return resets_; }

private:
    struct Face;
    Face* faceFor(FontFace f);
    bool place(int w, int h, int& x, int& y);
    void reset();

    std::vector<std::unique_ptr<Face>> faces_;
    int faceIndex_[4] = {-1, -1, -1, -1};
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    int dirtyLo_ = kSize, dirtyHi_ = 0;  // rows to upload
    GLuint tex_ = 0;
    int resets_ = 0;
    Glyph none_;
};

}  // namespace engine
