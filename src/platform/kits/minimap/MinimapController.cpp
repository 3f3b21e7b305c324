#include "platform/kits/minimap/MinimapController.h"

#include "platform/engine/core/Registration.h"

namespace kits {

void MinimapController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("player", player);
}

}  // namespace kits

TF_COMPONENT(kits::MinimapController, [](auto& c) { c.method("setPlayer", &kits::MinimapController::setPlayer); });
