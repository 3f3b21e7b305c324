#pragma once
// Draws the object's MeshFilter mesh with its materials (one per sub-mesh; the first is "the" material).

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Recycled.h"
#include "platform/engine/render/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    // Recycled storage: a shot's tracer copies its model every few frames.
    std::vector<Ref<Material>, recycled::Allocator<Ref<Material>>> materials;

    // The first material (nullptr when there is none).
    Material* material() const;
    // Sets the first material, adding a slot when there is none.
    void setMaterial(Material* m);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
