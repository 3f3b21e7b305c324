#pragma once
// Which mesh an object's renderer draws.

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    Ref<Mesh> mesh;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
