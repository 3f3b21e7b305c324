/*
 * Finds where each active ContactShadow meets the ground and draws a soft blended disc there.
 * gather() works on the CPU: it measures the caster's footprint from its meshes, casts a ray down
 * for the ground, and turns the height between them into a radius and strength. draw() then stamps
 * one shared unit polygon, built by init(), once per disc. init() must succeed before draw(), and
 * init(), draw() and the destructor all need the GL context current.
 */
#include "platform/backends/desktop/ContactShadows.h"

#include <algorithm>
#include <cmath>

#include "ShaderSources.h"
#include "platform/backends/desktop/GlMeshCache.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/ContactShadow.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/world/World.h"

namespace engine {

namespace {
constexpr int kSides = 16;
// How far below an object the ground is looked for.
constexpr float kGroundSearch = 200.0f;

// The length of the longest basis column, so a radius scaled by it is large enough on every axis:
// scales of 1, 3 and 2 give 3.
float maxScale(const gl::Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c)
        best = std::max(best, std::sqrt(m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c)));
    return best;
}
}  // namespace

ContactShadows::~ContactShadows() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ContactShadows::init(std::string& error) {
    if (!program_.build(shaders::kContactShadowVertex, shaders::kContactShadowFragment, error)) return false;
    // The disc's outline: a polygon round the unit circle rather than the square, whose corners (a fifth of its
    // area) are all fully transparent fragments.
    std::vector<float> outline;
    // Pushes the corners out to about 1.02 so that the middle of each edge, the polygon's nearest
    // point, still touches the unit circle. With corners at 1 the edges would cut into the disc.
    const float reach = 1.0f / std::cos(3.14159265f / kSides);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 6.2831853f * i / kSides, a1 = 6.2831853f * (i + 1) / kSides;
        outline.insert(outline.end(), {0, 0, reach * std::cos(a0), reach * std::sin(a0), reach * std::cos(a1), reach * std::sin(a1)});
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(outline.size() * sizeof(float)), outline.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    return true;
}

void ContactShadows::gather(World& world, GlMeshCache& meshes, std::vector<Disc>& out) {
    out.clear();
    world.findObjectsOfType(casters_);
    for (ContactShadow* shadow : casters_) {
        if (!shadow->isActiveAndEnabled()) continue;
        GameObject* go = shadow->gameObject();
        // The footprint: the object's visible renderers, from above.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        bool any = false;
        for (MeshRenderer* mr : go->getComponentsInChildren<MeshRenderer>()) {
            if (!mr->isActiveAndEnabled()) continue;
            auto* mf = mr->gameObject()->getComponent<MeshFilter>();
            Mesh* mesh = mf ? mf->mesh.get() : nullptr;
            if (!mesh) continue;
            GlMeshCache::Buffers b = meshes.get(*mesh);
            gl::Mat4 model = gl::Mat4::localToWorld(mr->transform());
            Vec3 c = model.transformPoint(b.centre);
            float r = b.radius * maxScale(model) * 0.7f;
            lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r), std::min(lo.z, c.z - r)};
            hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r), std::max(hi.z, c.z + r)};
            any = true;
        }
        // With nothing visible, lo and hi still hold their inverted starting values and would give
        // a meaningless disc.
        if (!any) continue;
        Vec3 centre = (lo + hi) * 0.5f;
        // The disc is round, so the wider horizontal side decides: a 2 by 4 footprint with size 1
        // gives radius 2.
        float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f * shadow->size;
        // The ground below: the nearest collider that is not part of the object. Without one there is nothing
        // to cast the disc on (a disc at the object's own height would hang in the air).
        bool grounded = false;
        float groundY = 0;
        // The ray starts just above the object's top, so it can pass through its own colliders
        // first. The loop takes the first other hit, which relies on hits arriving nearest first.
        for (const RaycastHit& h :
             Physics::raycastAll({centre.x, hi.y + 0.1f, centre.z}, {0, -1, 0}, kGroundSearch, false)) {
            bool own = false;
            for (GameObject* g = h.gameObject(); g && !own; g = g->parent()) own = g == go;
            if (own) continue;
            groundY = h.point.y;
            grounded = true;
            break;
        }
        if (!grounded) continue;
        const float height = std::max(0.0f, lo.y - groundY);
        // As height is at least 0, this also drops a maxHeight of 0 or less, keeping the division
        // below positive.
        if (height >= shadow->maxHeight) continue;
        // Fainter and wider as it rises, and gone by maxHeight without a jump.
        const float fade = 1.0f / (1.0f + height * 0.25f);
        // Stays 1 until the last quarter of the range: with maxHeight 4 it is 1 up to height 3,
        // 0.5 at 3.5 and 0 at 4.
        const float last = std::clamp((shadow->maxHeight - height) / (0.25f * shadow->maxHeight), 0.0f, 1.0f);
        out.push_back({{centre.x, groundY + 0.02f, centre.z}, radius * (1.0f + height * 0.05f),
                       shadow->strength * fade * last});
    }
}

void ContactShadows::draw(const std::vector<Disc>& discs, const gl::Mat4& viewProj) {
    if (discs.empty()) return;
    program_.use();
    glUniformMatrix4fv(program_.uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that an opaque target stays opaque: 0.5 over 1 gives 1, not 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glBindVertexArray(vao_);
    for (const Disc& d : discs) {
        gl::Mat4 model = gl::Mat4::translation(d.at) * gl::Mat4::scale({d.radius, 1, d.radius});
        glUniformMatrix4fv(program_.uniform("uModel"), 1, GL_FALSE, model.m);
        glUniform1f(program_.uniform("uStrength"), d.strength);
        glDrawArrays(GL_TRIANGLES, 0, kSides * 3);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must come back on, since glClear also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
