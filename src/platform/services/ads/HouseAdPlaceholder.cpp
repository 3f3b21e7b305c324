#include "platform/services/ads/HouseAdPlaceholder.h"

#include "platform/engine/core/Registration.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/world/World.h"

namespace services {

void HouseAdPlaceholder::update() {
    // Escape closes it as its close button does: on a desktop that is how a player dismisses a full screen.
    if (engine::Time::realtimeSinceStartup() >= closeAt || engine::Input::getKeyDown(kEscape)) close();
}

void HouseAdPlaceholder::close() {
    // The timer and the button can both ask for closing; the check makes a repeated request
    // harmless.
    if (gameObject() && !gameObject()->isDestroyed()) engine::destroy(gameObject());
}

void HouseAdPlaceholder::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("closeAt", closeAt);
}

TF_COMPONENT(HouseAdPlaceholder, [](auto& c) { c.method("close", &HouseAdPlaceholder::close); });

}  // namespace services
