/*
 * Registers the component and exposes its mesh reference as the field "mesh".
 */
#include "platform/engine/render/MeshFilter.h"

#include "platform/engine/core/Registration.h"

namespace engine {

TF_COMPONENT(MeshFilter);

void MeshFilter::visitFields(FieldVisitor& v) {
    Component::visitFields(v);
    v.field("mesh", mesh);
}

}  // namespace engine
