/*
 * Hands out vertex arrays for meshes, uploading a mesh when it is first asked for and again when
 * its position pointer or counts no longer match. get() serves a mesh as it is; coarse() swaps
 * round primitives for low-segment copies kept by primitive and segment count, and falls back to
 * get() for the rest. Both fill an Entry through upload(), which also counts the upload. prune()
 * drops entries whose mesh is gone. Uploading, pruning and destroying issue GL calls, so the
 * context must be current.
 */
#include "platform/backends/desktop/GlMeshCache.h"

#include <algorithm>
#include <vector>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [k, e] : entries_) {
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ebo);
        glDeleteVertexArrays(1, &e.vao);
    }
    // prune() walks only entries_, so the coarse copies are freed here and nowhere else.
    for (auto& [k, c] : coarse_) {
        glDeleteBuffers(1, &c.entry.vbo);
        glDeleteBuffers(1, &c.entry.ebo);
        glDeleteVertexArrays(1, &c.entry.vao);
    }
}

namespace {

// Faceted shading takes a whole triangle's light from its last corner, and on a coarse mesh a shared corner's
// normal is far off the facet's. So each triangle gets a last corner of its own (shared only with the other
// half of its flat quad), turned to the facet's middle; a corner is copied where none is free. The other
// corners keep their normals for the smooth lamp light.
void facetLight(Mesh& m) {
    // Copies appended below are numbered from here up. Each belongs to one triangle and gets its
    // normal at once, so owner and sum cover just the original vertices.
    const std::size_t originalVertices = m.positions.size();
    std::vector<int> owner(originalVertices, -1);  // the triangle whose last corner it is
    std::vector<Vec3> sum(originalVertices, Vec3{});
    // t is the offset of a triangle's first index, as stored in owner, not a triangle number. The
    // rotation below keeps the cyclic order, so a triangle already handled still gives the same
    // face normal.
    auto faceOf = [&](std::size_t t) {
        const std::uint32_t* v = &m.indices[t];
        return cross(m.positions[v[1]] - m.positions[v[0]], m.positions[v[2]] - m.positions[v[0]]).normalized();
    };
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t* v = &m.indices[t];
        const Vec3 middle = m.normals[v[0]] + m.normals[v[1]] + m.normals[v[2]];
        const Vec3 face = faceOf(t);
        // The corner that is to go last. With pick 0 the rotation below turns (a, b, c) into (b,
        // c, a), with 1 into (c, a, b), and with 2 it changes nothing.
        int pick = -1;
        for (int k = 0; k < 3 && pick < 0; ++k)
            if (v[k] < originalVertices && owner[v[k]] < 0) pick = k;
        // Reached with no pick only when every corner has an owner, so the lookup is in range. A
        // dot above 0.9999 means the two faces are within about 0.8 degrees of each other.
        for (int k = 0; k < 3 && pick < 0; ++k)
            if (v[k] < originalVertices && dot(faceOf(static_cast<std::size_t>(owner[v[k]])), face) > 0.9999f) pick = k;
        std::uint32_t corner;
        if (pick < 0) {
            corner = static_cast<std::uint32_t>(m.positions.size());
            m.positions.push_back(m.positions[v[0]]);
            m.normals.push_back(middle.normalized());
            m.uvs.push_back(m.uvs[v[0]]);
            pick = 0;
            v[0] = corner;
        } else {
            corner = v[pick];
            if (owner[corner] < 0) owner[corner] = static_cast<int>(t);
            sum[corner] = sum[corner] + middle;
        }
        // Rotating the corners keeps the winding.
        std::rotate(v, v + (pick + 1) % 3, v + 3);
    }
    // Written only after the loop, because middle is summed from the original normals of corners
    // that neighbouring triangles share.
    for (std::size_t i = 0; i < originalVertices; ++i)
        if (owner[i] >= 0) m.normals[i] = sum[i].normalized();
}

}  // namespace

GlMeshCache::Buffers GlMeshCache::coarse(const Mesh& mesh, int segments) {
    const PrimitiveType kind = mesh.primitive();
    if (kind != PrimitiveType::Sphere && kind != PrimitiveType::Capsule && kind != PrimitiveType::Cylinder)
        return get(mesh);
    auto it = coarse_.find({kind, segments});
    if (it == coarse_.end()) {
        Coarse c;
        // The full version is generated only for its counts, which are compared with the caller's
        // mesh below; just the low one is uploaded.
        Mesh full, low;
        full.generate(kind);
        low.generate(kind, segments);
        facetLight(low);
        c.fullVertices = full.positions.size();
        c.fullIndices = full.indices.size();
        upload(c.entry, low);
        it = coarse_.emplace(std::make_pair(kind, segments), std::move(c)).first;
    }
    // A mesh whose vertex lists were replaced is no longer the primitive it was made as.
    if (mesh.positions.size() != it->second.fullVertices || mesh.indices.size() != it->second.fullIndices)
        return get(mesh);
    return buffersOf(it->second.entry);
}

void GlMeshCache::upload(Entry& e, const Mesh& mesh) {
    ++uploads_;
    // A repeated upload keeps the GL names, so a vao handed out earlier stays valid, but its old
    // indexCount may not.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
    }
    const std::size_t n = mesh.positions.size();
    std::vector<float> data;
    data.reserve(n * 8);
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 p = mesh.positions[i];
        Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{0, 0};
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    // Indices past the vertex list would read outside the buffer: such triangles are left out.
    std::vector<GLuint> idx;
    idx.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
            idx.insert(idx.end(), {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]});
    // The vertex array records the element buffer binding and, at each attribute call, the array
    // buffer bound then. So it is bound first, and unbound at the end to keep later element buffer
    // binds out of it.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex: position at byte 0, normal at 12, texture coordinates
    // at 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(idx.size());
    Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    e.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere reaches the corners: a box from -1 to 1 on each axis
    // gives about 1.73.
    e.radius = (hi - lo).length() * 0.5f;
    e.positions = mesh.positions.data();
    e.vertexCount = n;
    // The mesh's own count, not the filtered one. With 6 indices and one bad triangle, indexCount
    // is 3 but this is 6; storing 3 would make get() upload again on every call.
    e.indices = mesh.indices.size();
}

GlMeshCache::Buffers GlMeshCache::get(const Mesh& mesh) {
    const WeakBlock* key = mesh.weakBlock();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.ref = ObjectRef(const_cast<Mesh*>(&mesh));
        // Stored before the upload, so the GL names are written into the entry that the map keeps.
        it = entries_.emplace(key, std::move(e)).first;
        upload(it->second, mesh);
    } else if (it->second.positions != mesh.positions.data() || it->second.vertexCount != mesh.positions.size() ||
               it->second.indices != mesh.indices.size()) {
        upload(it->second, mesh);
    }
    return buffersOf(it->second);
}

void GlMeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.ref) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
