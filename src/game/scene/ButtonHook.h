#pragma once
// What the result and pause screens' button hooks share: when it first runs, a hook takes the button of its own
// object and adds its click handler as one more listener. The screens' own bindings do the work; the handlers
// are where per-button extras (analytics, sounds) go.

#include "platform/engine/ui/Button.h"

template <typename Self>
class ButtonHook : public engine::Component {
public:
    void start() override {
        RateUSButton = getComponent<engine::ui::Button>();
        // The listener outlives nothing: it holds the hook weakly and does nothing once the hook is gone.
        engine::Ref<Self> self(static_cast<Self*>(this));
        RateUSButton->onClick.addListener([self] {
            if (self) self->clicked();
        });
    }

    engine::ui::Button* button() const { return RateUSButton.get(); }

private:
    engine::Ref<engine::ui::Button> RateUSButton;
};
