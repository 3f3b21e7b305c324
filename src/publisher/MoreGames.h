#pragma once
// Wires the button of its object to the facade's more-apps link, on the facade instance there is when it first runs.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Button.h"

class MoreGames : public engine::Component {
public:
    void start() override;

private:
    engine::Ref<engine::ui::Button> MoreAppsButton;
};
