/*
 * Registers the component and gives access to its material list by way of the front entry, while
 * visitFields hands over the whole list.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(MeshRenderer, [](auto& c) {
    c.method("material", &MeshRenderer::material);
    c.method("setMaterial", &MeshRenderer::setMaterial);
});

Material* MeshRenderer::material() const { return materials.empty() ? nullptr : materials.front().get(); }

void MeshRenderer::setMaterial(Material* m) {
    // Only the front entry is replaced, so materials of later sub-meshes keep their positions.
    if (materials.empty())
        materials.emplace_back(m);
    else
        materials.front() = Ref<Material>(m);
}

void MeshRenderer::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("materials", materials);
}

}  // namespace engine
