#pragma once
// Settings → Ad consent: shows the player's choice and lets it be changed (personalised ads on or off) or
// withdrawn, which brings the consent pages back at the next start. The settings row's value text shows the
// choice too.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine::ui {
class Text;
}

class AdConsentPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> choiceText;  // the panel's line saying what is chosen
    engine::Ref<engine::GameObject> tickMark;  // shown while personalised ads are agreed to
    engine::Ref<engine::ui::Text> rowValue;    // the settings row's value

    static constexpr const char* kPersonalised = "Personalised ads";
    static constexpr const char* kNotPersonalised = "Ads not personalised";
    static constexpr const char* kWithdrawn = "Withdrawn: asked again at the next start";

    void start() override;
    void onEnable() override;

    // The tick: personalised ads on or off (this answers the consent question again).
    void On_tickbutton();
    // Withdraws consent.
    void On_withdraw();
    void refresh();

    void visitFields(engine::FieldVisitor& v) override;
};
