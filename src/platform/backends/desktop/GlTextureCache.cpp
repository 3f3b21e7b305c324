/*
 * Keeps one GL texture for each engine texture, plus a white one for when there is nothing to
 * show. get() compares the stored revision with the texture's and uploads again on a difference;
 * prune() frees those whose texture is gone. Uploading leaves the texture bound on the active
 * unit.
 */
#include "platform/backends/desktop/GlTextureCache.h"

#include <cstring>
#include <vector>

namespace engine {

namespace {
void upload(GLuint id, const Image& img) {
    glBindTexture(GL_TEXTURE_2D, id);
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    std::vector<std::uint8_t> flipped(img.pixels.size());
    // Reverses the row order: with height 3, GL's row 0 comes from image row 2. The image must
    // hold width * height * 4 bytes.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                    img.pixels.data() + static_cast<std::size_t>(img.height - 1 - y) * row, row);
    // Rows are packed without padding. A larger alignment left set elsewhere, such as 8, would
    // misread a 3-pixel row of 12 bytes as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Has to follow each new level 0, or the smaller levels would keep showing the old pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
    // One mipmap level per pixel (no blend between two): half the texel reads on a software rasteriser.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}
}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::white() {
    // Made on first use and not counted in uploads_.
    if (!white_) {
        glGenTextures(1, &white_);
        Image img;
        img.width = img.height = 1;
        img.pixels = {255, 255, 255, 255};
        upload(white_, img);
    }
    return white_;
}

GLuint GlTextureCache::get(Texture* t) {
    if (!t || t->image().empty()) return white();
    const WeakBlock* key = t->weakBlock();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.ref = ObjectRef(t);
        glGenTextures(1, &e.id);
        upload(e.id, t->image());
        ++uploads_;
        e.revision = t->revision();
        return entries_.emplace(key, std::move(e)).first->second.id;
    }
    // The same GL name is refilled, so an id handed out earlier stays valid and shows the new
    // pixels.
    if (it->second.revision != t->revision()) {
        upload(it->second.id, t->image());
        ++uploads_;
        it->second.revision = t->revision();
    }
    return it->second.id;
}

void GlTextureCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.ref) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
