/*
 * Keeps up to three optional widgets in step with AdConsent: each button stores its change there
 * first, then refresh redraws from the stored state, so the panel holds no copy of the choice.
 */
#include "publisher/AdConsentPanel.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/ui/Text.h"
#include "publisher/AdConsent.h"

void AdConsentPanel::start() { refresh(); }

void AdConsentPanel::onEnable() { refresh(); }

void AdConsentPanel::On_tickbutton() {
    // After a withdrawal personalised() is false, so the next tick answers yes to personalised
    // ads.
    AdConsent::answer(!AdConsent::personalised());
    refresh();
}

void AdConsentPanel::On_withdraw() {
    AdConsent::withdraw();
    refresh();
}

void AdConsentPanel::refresh() {
    // answered() is asked first because personalised() is false for both a refusal and a
    // withdrawal.
    const char* text = !AdConsent::answered() ? kWithdrawn : AdConsent::personalised() ? kPersonalised : kNotPersonalised;
    if (choiceText) choiceText->text = text;
    if (rowValue) rowValue->text = !AdConsent::answered() ? "Withdrawn" : AdConsent::personalised() ? "Personalised" : "Not personalised";
    if (tickMark) tickMark->setActive(AdConsent::personalised());
}

void AdConsentPanel::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("choiceText", choiceText);
    v.field("tickMark", tickMark);
    v.field("rowValue", rowValue);
}

TF_COMPONENT(AdConsentPanel, [](auto& c) {
    c.method("On_tickbutton", &AdConsentPanel::On_tickbutton);
    c.method("On_withdraw", &AdConsentPanel::On_withdraw);
    c.method("refresh", &AdConsentPanel::refresh);
});
