#include "platform/backends/desktop/GlMeshCache.h"

#include <vector>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [k, e] : entries_) {
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ebo);
        glDeleteVertexArrays(1, &e.vao);
    }
    for (auto& [k, c] : coarse_) {
        glDeleteBuffers(1, &c.entry.vbo);
        glDeleteBuffers(1, &c.entry.ebo);
        glDeleteVertexArrays(1, &c.entry.vao);
    }
}

GlMeshCache::Buffers GlMeshCache::coarse(const Mesh& mesh, int segments) {
    const PrimitiveType kind = mesh.primitive();
    if (kind != PrimitiveType::Sphere && kind != PrimitiveType::Capsule && kind != PrimitiveType::Cylinder)
        return get(mesh);
    auto it = coarse_.find({kind, segments});
    if (it == coarse_.end()) {
        Coarse c;
        Mesh full, low;
        full.generate(kind);
        low.generate(kind, segments);
        // Each triangle gets its own corners, lit by the direction of its middle: a faceted model takes one
        // corner's light for a whole facet, and on a coarse mesh a shared corner's normal is far off the facet's.
        Mesh facets;
        for (std::size_t t = 0; t + 2 < low.indices.size(); t += 3) {
            const std::uint32_t* tri = &low.indices[t];
            Vec3 n = (low.normals[tri[0]] + low.normals[tri[1]] + low.normals[tri[2]]).normalized();
            for (int k = 0; k < 3; ++k) {
                facets.indices.push_back(static_cast<std::uint32_t>(facets.positions.size()));
                facets.positions.push_back(low.positions[tri[k]]);
                facets.normals.push_back(n);
                facets.uvs.push_back(low.uvs[tri[k]]);
            }
        }
        low = std::move(facets);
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
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_STATIC_DRAW);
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
    e.radius = (hi - lo).length() * 0.5f;
    e.positions = mesh.positions.data();
    e.vertexCount = n;
    e.indices = mesh.indices.size();
}

GlMeshCache::Buffers GlMeshCache::get(const Mesh& mesh) {
    const WeakBlock* key = const_cast<Mesh&>(mesh).weakBlock();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.ref = ObjectRef(const_cast<Mesh*>(&mesh));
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
