#pragma once
// The flight kit's on-death hook: told who killed its object.

#include "platform/engine/core/GameObject.h"

namespace kits {

class FlightDeathHook : public engine::Component {
public:
    engine::Ref<engine::GameObject> killer;  // the last killer told
    int deaths = 0;

    void onDeath(engine::GameObject* by);
    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
