/*
 * Keeps one glyph list per owner pointer and reports whether it still fits the look asked for. The
 * look is recorded as soon as it differs, so a caller told stale must fill the list before the
 * next request.
 */
#include "platform/backends/desktop/TextCache.h"

namespace engine {

namespace {
constexpr std::uint64_t kForgetAfterFrames = 600;
}

bool TextCache::same(const Look& a, const Look& b) {
    return a.text == b.text && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.richText == b.richText &&
           a.color == b.color && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing && a.rect == b.rect &&
           a.pixelsPerUnit == b.pixelsPerUnit && a.atlasGeneration == b.atlasGeneration;
}

std::vector<GlyphQuad>& TextCache::glyphs(const void* owner, const Look& look, bool& stale) {
    auto [it, added] = entries_.try_emplace(owner);
    Entry& e = it->second;
    e.lastUsed = frame_;
    stale = added || !same(e.look, look);
    if (stale) {
        // A pointer that comes back for another text is told apart by its look.
        e.text.assign(look.text);
        // The copied view still points at the caller's characters; the next line turns it to the
        // entry's own copy, which outlives the call. Map entries don't move on a rehash, so the
        // view stays good.
        e.look = look;
        e.look.text = e.text;
        e.glyphs.clear();
        ++layouts_;
    }
    return e.glyphs;
}

void TextCache::endFrame() {
    ++frame_;
    // Sweeps every 64th frame only: an entry last used in frame 39 goes at 640, one from frame 40
    // at 704.
    if (frame_ % 64 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed > kForgetAfterFrames ? entries_.erase(it) : std::next(it);
}

}  // namespace engine
