#pragma once
// The consent screen of the start-up scene. Until the player accepts (or after consent was withdrawn) it shows
// the consent pages; once accepted, or when consent was given before, it shows the splash and 6 seconds of
// game time later loads the scene at build position 1.

#include <string>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"

class AdsConsentFirstController : public engine::Component {
public:
    engine::Ref<engine::GameObject> consentad_untickpanel;  // first page, "ConsentS1.jpg"
    engine::Ref<engine::GameObject> consenttad_tickpanel;   // second page (ticked), "ConsentS2.jpg"
    engine::Ref<engine::GameObject> UserSplash;             // "UserSplash.jpg"
    std::string imagePath1;
    std::string imagePath2;

    static constexpr const char* kConsentKey = "ConsentAd";
    static constexpr float kSplashSeconds = 6.0f;
    static constexpr int kNextScene = 1;

    void start() override;

    void On_tickbutton();
    void On_Untickbutton();
    void On_consentokbutton();
    void On_withdraw();
    void On_consentokMainbutton();
    engine::Routine goToMainMenu();

    void visitFields(engine::FieldVisitor& v) override;
};
