#pragma once
// The privacy notice of the start-up screen: shown until the player has accepted it once (stored under
// "PrivacyPolicy"), with a further button revealed after six seconds.

#include "platform/engine/core/GameObject.h"

class loadingscript : public engine::Component {
public:
    engine::Ref<engine::GameObject> Menu;        // assigned in the scene, not used here
    engine::Ref<engine::GameObject> Privacy;     // the notice panel
    engine::Ref<engine::GameObject> Exitbutton;  // hidden as placed, shown after 6 seconds

    void start() override;
    void update() override;

    void WaitforLoad();
    void Exitbutton1();

    void visitFields(engine::FieldVisitor& v) override;
};
