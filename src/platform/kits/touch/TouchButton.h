#pragma once
// One on-screen button of the touch controls: pressing its element holds the named button down until the
// press ends, as the backend's keys do for the same name.

#include <string>

#include "platform/engine/core/Component.h"

namespace kits {

class TouchButton : public engine::Component {
public:
    std::string button = "fire";

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onDisable() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    bool held_ = false;
};

}  // namespace kits
