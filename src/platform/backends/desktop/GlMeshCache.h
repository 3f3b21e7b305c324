#pragma once
// GPU copies of the engine's meshes (positions, normals, texture coordinates, indices), made on first use and
// again when a mesh's vertex data is replaced. Keyed by weak handle like the texture cache.

#include <cstddef>
#include <map>
#include <utility>
#include <unordered_map>

#include "platform/backends/desktop/GlHeaders.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class GlMeshCache {
public:
    struct Buffers {
        GLuint vao = 0;
        GLsizei indexCount = 0;
        // A sphere around the vertices, in the mesh's own units (culling).
        Vec3 centre;
        float radius = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Empty buffers (indexCount 0) for a mesh without triangles.
    Buffers get(const Mesh& mesh);
    // A coarser copy with `segments` facets around (Mesh::generate), each facet lit by its middle, when the mesh
    // is a round built-in primitive as generated; any other mesh as it is.
    Buffers coarse(const Mesh& mesh, int segments);
    void prune();
    // Uploads made so far: a frame that made one may look different with the same draws.
    unsigned long long uploads() const { return uploads_; }

private:
    struct Entry {
        ObjectRef ref;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        Vec3 centre;
        float radius = 0;
        // What the upload was made from: a regenerated mesh changes at least one of these.
        const void* positions = nullptr;
        std::size_t vertexCount = 0;
        std::size_t indices = 0;
    };
    void upload(Entry& e, const Mesh& mesh);
    static Buffers buffersOf(const Entry& e) { return {e.vao, e.indexCount, e.centre, e.radius}; }
    std::unordered_map<const WeakBlock*, Entry> entries_;
    struct Coarse {
        Entry entry;
        std::size_t fullVertices = 0, fullIndices = 0;  // the full-detail primitive's counts
    };
    std::map<std::pair<PrimitiveType, int>, Coarse> coarse_;
    unsigned long long uploads_ = 0;
};

}  // namespace engine
