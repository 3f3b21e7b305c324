/*
 * Rasterises glyphs into a pixel buffer in memory and mirrors that buffer in a GL texture. load()
 * comes first; glyph() then looks up or draws a glyph, placing it on horizontal shelves and
 * widening the range of dirty rows, and texture() sends those rows to GL. Call texture() after the
 * glyph() calls whose results are to be drawn. When the shelves are full, reset() empties
 * everything, and glyph references and texture coordinates handed out before it no longer hold.
 */
#include "platform/backends/desktop/GlyphAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// stbtt_fontinfo points into the font file's bytes, so the two live together and the bytes must
// not change while the face is in use.
struct GlyphAtlas::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {
// Face from bit 56, size from bit 32, code point below: face 1, size 16 and 'A' give
// 0x0100001000000041.
std::uint64_t keyOf(int face, int size, std::uint32_t cp) {
    return (static_cast<std::uint64_t>(face) << 56) | (static_cast<std::uint64_t>(size) << 32) | cp;
}
int clampSize(int px) { return std::clamp(px, GlyphAtlas::kMinPixels, GlyphAtlas::kMaxPixels); }
}  // namespace

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {}

GlyphAtlas::~GlyphAtlas() {
    if (tex_) glDeleteTextures(1, &tex_);
}

bool GlyphAtlas::load(const FontLibrary& fonts, std::string& error) {
    faces_.clear();
    if (!fonts.found()) {
        error = fonts.missingMessage();
        return false;
    }
    // Runs parallel to faces_: entry i is the file faces_[i] was read from, so styles that share a
    // file share one face.
    std::vector<std::filesystem::path> loadedFiles;
    for (int f = 0; f < 4; ++f) {
        const auto& file = fonts.file(static_cast<FontFace>(f));
        auto same = std::find(loadedFiles.begin(), loadedFiles.end(), file);
        if (same != loadedFiles.end()) {
            faceIndex_[f] = static_cast<int>(same - loadedFiles.begin());
            continue;
        }
        auto face = std::make_unique<Face>();
        std::ifstream in(file, std::ios::binary);
        face->bytes.assign(std::istreambuf_iterator<char>(in), {});
        int offset = face->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
            if (f == 0) {
                error = "The font " + file.string() + " cannot be read. Texts are not drawn.";
                faces_.clear();
                return false;
            }
            faceIndex_[f] = faceIndex_[0];
            continue;
        }
        faceIndex_[f] = static_cast<int>(faces_.size());
        faces_.push_back(std::move(face));
        loadedFiles.push_back(file);
    }
    // A style without a file of its own borrows a face: the fourth takes the bold one when that
    // has its own file, the others the first.
    for (int f = 1; f < 4; ++f)
        if (!fonts.hasOwn(static_cast<FontFace>(f))) faceIndex_[f] = f == 3 && fonts.hasOwn(FontFace::Bold) ? faceIndex_[1] : faceIndex_[0];
    return true;
}

bool GlyphAtlas::hasOwnFace(FontFace f) const {
    int i = static_cast<int>(f);
    if (i == 0) return loaded();
    return faceIndex_[i] >= 0 && faceIndex_[i] != faceIndex_[0] &&
           (f != FontFace::BoldItalic || faceIndex_[3] != faceIndex_[1]);
}

GlyphAtlas::Face* GlyphAtlas::faceFor(FontFace f) {
    int i = faceIndex_[static_cast<int>(f)];
    return i >= 0 && i < static_cast<int>(faces_.size()) ? faces_[i].get() : nullptr;
}

GlyphAtlas::Metrics GlyphAtlas::metrics(FontFace f, int pixelSize) {
    Face* face = faceFor(f);
    if (!face) return {};
    // An em of 1000 units at 20 pixels gives a scale of 0.02, so an ascent of 800 units becomes 16
    // pixels.
    float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(clampSize(pixelSize)));
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
    return {a * scale, d * scale, g * scale};
}

float GlyphAtlas::kerning(FontFace f, int pixelSize, std::uint32_t a, std::uint32_t b) {
    Face* face = faceFor(f);
    if (!face) return 0;
    float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(clampSize(pixelSize)));
    return stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(a), static_cast<int>(b)) * scale;
}

void GlyphAtlas::reset() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    // The whole texture is marked for upload, so the old glyphs are wiped there as well.
    dirtyLo_ = 0;
    dirtyHi_ = kSize;
    ++resets_;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 > kSize || h + 2 > kSize) return false;
    // One empty pixel is kept between bitmaps so linear filtering does not pick up a neighbour. At
    // shelfX_ 1000 a glyph 30 pixels wide would need 1031 and starts a new shelf; after a shelf at
    // row 1 with height 20, that one begins at row 22.
    if (shelfX_ + w + 1 > kSize) {
        shelfY_ += shelfH_ + 1;
        shelfX_ = 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(FontFace f, int pixelSize, std::uint32_t cp) {
    Face* face = faceFor(f);
    if (!face) return none_;
    const int px = clampSize(pixelSize);
    const int fi = faceIndex_[static_cast<int>(f)];
    const std::uint64_t key = keyOf(fi, px, cp);
    // The map does not move its elements when it grows, so the returned reference stays good until
    // reset().
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(px));
    int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
    if (index == 0 && cp != '?') index = stbtt_FindGlyphIndex(&face->info, '?');  // missing: shown as '?'
    Glyph g;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
    g.advance = adv * scale;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &g.x0, &g.y0, &g.x1, &g.y1);
    int w = g.x1 - g.x0, h = g.y1 - g.y0;
    // A glyph without a bitmap, such as a space, stays invalid but still has its advance.
    if (w > 0 && h > 0) {
        int x = 0, y = 0;
        if (!place(w, h, x, y)) {
            reset();
            // Too big even for an empty atlas: remembered as invalid, with its box and advance.
            if (!place(w, h, x, y)) return glyphs_.emplace(key, g).first->second;
        }
        stbtt_MakeGlyphBitmap(&face->info, pixels_.data() + static_cast<std::size_t>(y) * kSize + x, w, h, kSize, scale,
                              scale, index);
        g.u0 = static_cast<float>(x) / kSize;
        g.v0 = static_cast<float>(y) / kSize;
        g.u1 = static_cast<float>(x + w) / kSize;
        g.v1 = static_cast<float>(y + h) / kSize;
        g.valid = true;
        dirtyLo_ = std::min(dirtyLo_, y);
        dirtyHi_ = std::max(dirtyHi_, y + h);
    }
    return glyphs_.emplace(key, g).first->second;
}

GLuint GlyphAtlas::texture() {
    if (!tex_) {
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The first call sends the whole buffer, so rows marked dirty earlier are covered.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirtyLo_ = kSize;
        dirtyHi_ = 0;
    } else if (dirtyHi_ > dirtyLo_) {
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Full-width rows lie one after another in pixels_, so no row length needs setting.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyLo_, kSize, dirtyHi_ - dirtyLo_, GL_RED, GL_UNSIGNED_BYTE,
                        pixels_.data() + static_cast<std::size_t>(dirtyLo_) * kSize);
        dirtyLo_ = kSize;
        dirtyHi_ = 0;
    }
    return tex_;
}

}  // namespace engine
