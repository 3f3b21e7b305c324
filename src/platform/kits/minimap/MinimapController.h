#pragma once
// The minimap: which object it follows as the player.

#include "platform/engine/core/GameObject.h"

namespace kits {

class MinimapController : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;

    void setPlayer(engine::GameObject* go) { player = go; }

    void visitFields(engine::FieldVisitor& v) override;
};

}  // namespace kits
