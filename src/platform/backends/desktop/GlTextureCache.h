#pragma once
// GPU copies of the engine's textures, made on first use and made again when a texture's pixels change.
// Entries are keyed by the texture's weak handle, so a texture freed and another made at the same address
// never share an upload; entries of freed textures are dropped by prune().

#include <unordered_map>

#include "platform/backends/desktop/GlHeaders.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Texture.h"

namespace engine {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for t (a 1 x 1 white texture for null or an empty image). Rows are uploaded bottom row
    // first, so texture coordinates and sprite rectangles keep their lower-left origin.
    GLuint get(Texture* t);
    GLuint white();
    void prune();
    std::size_t size() const { return entries_.size(); }
    // Uploads made so far: a frame that made one may look different with the same draws.
    unsigned long long uploads() const { return uploads_; }

private:
    struct Entry {
        ObjectRef ref;
        GLuint id = 0;
        unsigned revision = 0;
    };
    std::unordered_map<const WeakBlock*, Entry> entries_;
    GLuint white_ = 0;
    unsigned long long uploads_ = 0;
};

}  // namespace engine
