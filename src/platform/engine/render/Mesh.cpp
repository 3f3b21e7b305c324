/*
 * Builds the primitive shapes as indexed triangles and hands them out by name. generate() empties
 * the arrays and runs one shape function, which adds vertices and faces through a Builder writing
 * straight into the mesh. builtin() shares one mesh per shape through Assets, while the "mesh"
 * asset kind makes a new one for each request. Changing the primitive through visitFields() also
 * rebuilds the geometry.
 */
#include "platform/engine/render/Mesh.h"

#include "platform/engine/content/AssetRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kLongitude = 24;

// Appends to the three vertex arrays together, so one index addresses position, normal and uv
// alike. The shape functions rely on this when they compute indices by arithmetic.
struct Builder {
    Mesh& m;
    int longitude = kLongitude;
    int latitude = kLongitude * 2 / 3;  // even, so a capsule's equator ring exists
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    // Adds a triangle facing along `outward`; degenerate ones (at poles) are left out.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
        Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
        Vec3 n = cross(pb - pa, pc - pa);
        // The cross product's length is twice the triangle's area, so this drops triangles whose
        // corners coincide, as in the rings at the poles.
        if (n.sqrLength() < 1e-12f) return;
        // Callers may pass corners in either turning direction; after the swap, cross(b - a, c -
        // a) points outward.
        if (dot(n, outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Corners must follow the outline, since the split runs along the diagonal from a to c.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
        triangle(a, b, c, outward);
        triangle(a, c, d, outward);
    }
};

void cube(Builder& b) {
    const Vec3 faces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : faces) {
        // The top and bottom faces need another v axis: y is parallel to their normal and the
        // cross product would be zero.
        Vec3 v = std::fabs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        Vec3 u = cross(v, n);  // cross(u, v) == n
        Vec3 c = n * 0.5f;
        // Faces share no vertices, which keeps normals flat and gives each face the full 0 to 1 uv
        // square: 6 * 4 = 24 vertices.
        auto i0 = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        auto i1 = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        auto i2 = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        auto i3 = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.quad(i0, i1, i2, i3, n);
    }
}

void plane(Builder& b) {
    const int cells = 10;
    const Vec3 up{0, 1, 0};
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
            // u and v grow towards -x and -z: vertex (0, 0) lies at (5, 0, 5) and the last one at
            // (-5, 0, -5).
            b.vertex({5.0f - 10.0f * u, 0, 5.0f - 10.0f * v}, up, {u, v});
        }
    // Rows hold cells + 1 = 11 vertices, so at(0, 1) is 11. This works because the plane starts
    // from an empty mesh.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) b.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), up);
}

void quadMesh(Builder& b) {
    const Vec3 n{0, 0, -1};
    auto i0 = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    auto i1 = b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
    auto i2 = b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
    auto i3 = b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.quad(i0, i1, i2, i3, n);
}

// Rings of latitude from the top pole down; each ring may be shifted along y (the capsule's two halves).
void rings(Builder& b, float radius, const std::vector<std::pair<int, float>>& ringList, float totalHeight) {
    std::vector<std::uint32_t> start;
    int r = 0;
    const int ringCount = static_cast<int>(ringList.size());
    for (auto [lat, shift] : ringList) {
        float theta = kPi * static_cast<float>(lat) / b.latitude;
        start.push_back(static_cast<std::uint32_t>(b.m.positions.size()));
        // The last vertex repeats the first position with u = 1 instead of 0, so the texture does
        // not run backwards across the seam.
        for (int i = 0; i <= b.longitude; ++i) {
            float phi = 2 * kPi * static_cast<float>(i) / b.longitude;
            Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vec3 p = n * radius + Vec3{0, shift, 0};
            // With a total height, v follows the actual y. On the capsule (height 2) the equator
            // rings at y = 0.5 and -0.5 get v = 0.75 and 0.25, so the straight wall takes half the
            // texture.
            float v = totalHeight > 0 ? 0.5f + p.y / totalHeight : 1.0f - static_cast<float>(r) / (ringCount - 1);
            b.vertex(p, n, {static_cast<float>(i) / b.longitude, v});
        }
        ++r;
    }
    for (int k = 0; k + 1 < ringCount; ++k)
        for (int i = 0; i < b.longitude; ++i) {
            std::uint32_t a = start[k] + i, c = start[k + 1] + i;
            // The averaged normal points away from the axis or centre, which is enough to settle
            // the winding.
            Vec3 mid = (b.m.normals[a] + b.m.normals[a + 1] + b.m.normals[c] + b.m.normals[c + 1]) * 0.25f;
            b.quad(a, a + 1, c + 1, c, mid);
        }
}

void sphere(Builder& b) {
    std::vector<std::pair<int, float>> list;
    for (int lat = 0; lat <= b.latitude; ++lat) list.emplace_back(lat, 0.0f);
    rings(b, 0.5f, list, 1.0f);
}

void capsule(Builder& b) {
    std::vector<std::pair<int, float>> list;
    // The equator ring is listed twice, shifted up and then down; the quads between the two copies
    // form the straight wall. With 16 latitude steps that makes 9 + 9 rings.
    for (int lat = 0; lat <= b.latitude / 2; ++lat) list.emplace_back(lat, 0.5f);
    for (int lat = b.latitude / 2; lat <= b.latitude; ++lat) list.emplace_back(lat, -0.5f);
    rings(b, 0.5f, list, 2.0f);
}

void cylinder(Builder& b) {
    // h is half the height: the cylinder runs from y = -1 to 1.
    const float r = 0.5f, h = 1.0f;
    std::uint32_t side = static_cast<std::uint32_t>(b.m.positions.size());
    for (int i = 0; i <= b.longitude; ++i) {
        float phi = 2 * kPi * static_cast<float>(i) / b.longitude;
        Vec3 n{std::cos(phi), 0, std::sin(phi)};
        float u = static_cast<float>(i) / b.longitude;
        b.vertex(n * r + Vec3{0, h, 0}, n, {u, 1});
        b.vertex(n * r - Vec3{0, h, 0}, n, {u, 0});
    }
    for (int i = 0; i < b.longitude; ++i) {
        // Side vertices alternate top and bottom, so column i starts at side + 2 * i and the next
        // column is two further on.
        std::uint32_t t0 = side + 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        Vec3 out = (b.m.normals[t0] + b.m.normals[t1]) * 0.5f;
        b.quad(t0, t1, b1, b0, out);
    }
    for (float sign : {1.0f, -1.0f}) {
        Vec3 n{0, sign, 0};
        // The caps get their own vertices because their normals point along y, while those of the
        // wall point sideways.
        std::uint32_t centre = b.vertex({0, sign * h, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = static_cast<std::uint32_t>(b.m.positions.size());
        for (int i = 0; i <= b.longitude; ++i) {
            float phi = 2 * kPi * static_cast<float>(i) / b.longitude;
            b.vertex({std::cos(phi) * r, sign * h, std::sin(phi) * r}, n,
                     {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
        }
        // Both caps use the same corner order; the normal passed in makes triangle() flip
        // whichever one needs it.
        for (int i = 0; i < b.longitude; ++i) b.triangle(centre, first + i, first + i + 1, n);
    }
}

}  // namespace

// The pointer refers to the string in the enum's name table, not to a copy. Values without a name
// give "None".
const char* Mesh::primitiveName(PrimitiveType kind) {
    const std::string* n = EnumNames<PrimitiveType>::info().nameOf(static_cast<int>(kind));
    return n ? n->c_str() : "None";
}

void Mesh::generate(PrimitiveType kind) { generate(kind, kLongitude); }

void Mesh::generate(PrimitiveType kind, int segments) {
    positions.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    primitive_ = kind;
    Builder b{*this};
    b.longitude = std::max(segments, 4);
    // Integer division before doubling keeps the result even: 24 segments give 53 / 6 * 2 = 16,
    // and the minimum of 4 gives 13 / 6 * 2 = 4.
    b.latitude = std::max(2, (b.longitude * 2 + 5) / 6 * 2);  // about two thirds, even
    switch (kind) {
        // Leaves the mesh empty, as the arrays were cleared above.
        case PrimitiveType::None: break;
        case PrimitiveType::Cube: cube(b); break;
        case PrimitiveType::Plane: plane(b); break;
        case PrimitiveType::Quad: quadMesh(b); break;
        case PrimitiveType::Sphere: sphere(b); break;
        case PrimitiveType::Capsule: capsule(b); break;
        case PrimitiveType::Cylinder: cylinder(b); break;
    }
}

Mesh* Mesh::builtin(PrimitiveType kind) {
    if (kind == PrimitiveType::None) return nullptr;
    const char* name = primitiveName(kind);
    // The name alone is not enough: a mesh of that name with another primitive or no vertices is
    // passed over and a new one is generated.
    if (Mesh* m = Assets::find<Mesh>(name); m && m->primitive_ == kind && !m->positions.empty()) return m;
    Mesh* m = Assets::create<Mesh>(name);
    m->generate(kind);
    return m;
}

Vec3 Mesh::boundsMin() const {
    if (positions.empty()) return {};
    // Starting from a real vertex keeps the origin out of the bounds when the mesh lies away from
    // it.
    Vec3 lo = positions.front();
    for (Vec3 p : positions) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    return lo;
}

Vec3 Mesh::boundsMax() const {
    if (positions.empty()) return {};
    Vec3 hi = positions.front();
    for (Vec3 p : positions) hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    return hi;
}

void Mesh::visitFields(FieldVisitor& v) {
    // The visitor gets a copy, so a changed value can be detected afterwards. A visitor that
    // leaves it alone costs no rebuild; a rebuild uses the default segment count.
    PrimitiveType kind = primitive_;
    v.field("primitive", kind);
    if (kind != primitive_) generate(kind);
}


// {"mesh": "Cube"}: a built-in primitive by name (Cube, Plane, Quad, Sphere, Capsule, Cylinder).
TF_ASSET_KIND("mesh", [](AssetRequest& r) -> std::unique_ptr<Object> {
    const int* kind = EnumNames<PrimitiveType>::info().valueOf(r.path);
    // "None" is refused like an unknown name, since it would yield a mesh without geometry.
    if (!kind || *kind == static_cast<int>(PrimitiveType::None)) {
        r.error = "no built-in mesh \"" + r.path + "\" (Cube, Plane, Quad, Sphere, Capsule, Cylinder)";
        return nullptr;
    }
    auto m = std::make_unique<Mesh>();
    m->setName(r.path);
    m->generate(static_cast<PrimitiveType>(*kind));
    return m;
});

}  // namespace engine
