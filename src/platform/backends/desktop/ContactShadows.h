#pragma once
// The contact shadows of the objects that carry a ContactShadow: a soft disc each on the ground under them,
// drawn after the opaque models and blended over them.

#include <string>
#include <vector>

#include "platform/backends/desktop/GlHeaders.h"
#include "platform/backends/desktop/GlMath.h"
#include "platform/backends/desktop/GlProgram.h"

namespace engine {

class ContactShadow;
class GlMeshCache;
class World;

class ContactShadows {
public:
    struct Disc {
        Vec3 at;  // its centre, on the ground
        float radius;
        float strength;
    };

    ContactShadows() = default;
    ~ContactShadows();
    ContactShadows(const ContactShadows&) = delete;
    ContactShadows& operator=(const ContactShadows&) = delete;

    bool init(std::string& error);
    // The discs of the world's active contact shadows that have ground under them.
    void gather(World& world, GlMeshCache& meshes, std::vector<Disc>& out);
    void draw(const std::vector<Disc>& discs, const gl::Mat4& viewProj);

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<ContactShadow*> casters_;  // kept between frames so that gathering allocates nothing
};

}  // namespace engine
