#pragma once
// A mesh asset: vertex positions, normals, texture coordinates and triangle indices. The built-in primitives
// are generated here so that the renderer and the physics shapes agree on their sizes:
//   Cube      1 x 1 x 1, centred
//   Plane     10 x 10 in the x-z plane, facing +y, 10 x 10 cells
//   Quad      1 x 1 in the x-y plane, facing -z (towards a camera looking along +z)
//   Sphere    radius 0.5
//   Capsule   radius 0.5, height 2 along y
//   Cylinder  radius 0.5, height 2 along y, capped
// Triangles wind so that cross(b - a, c - a) points out of the surface (front faces).

#include <cstdint>
#include <vector>

#include "platform/engine/core/Asset.h"

namespace engine {

enum class PrimitiveType { None, Cube, Plane, Quad, Sphere, Capsule, Cylinder };

class Mesh : public Asset {
public:
    PrimitiveType primitive() const { return primitive_; }
    // Replaces the vertex data with that primitive's (None: empty).
    void generate(PrimitiveType kind);
    // The same primitive, same size, with `segments` facets around the round ones (Sphere, Capsule, Cylinder;
    // 24 by default) and about two thirds as many from pole to pole: coarser copies for small, distant models.
    void generate(PrimitiveType kind, int segments);
    // The shared built-in mesh of that kind, named "Cube", "Plane", ... (created on first use).
    static Mesh* builtin(PrimitiveType kind);
    static const char* primitiveName(PrimitiveType kind);

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Axis-aligned bounds of the positions (zero when empty).
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // "primitive": setting it from a scene file generates the vertex data.
    void visitFields(FieldVisitor& v) override;

private:
    PrimitiveType primitive_ = PrimitiveType::None;
};

}  // namespace engine

TF_ENUM_NAMES(engine::PrimitiveType, "None", "Cube", "Plane", "Quad", "Sphere", "Capsule", "Cylinder");
