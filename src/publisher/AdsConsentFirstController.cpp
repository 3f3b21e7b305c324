/*
 * Takes the player from the start-up scene to the next one, by way of the consent pages when no
 * answer is stored. start picks the branch and loads the pictures in routines of their own. The
 * tick has no variable: the second page being active is the tick, which On_consentokbutton reads,
 * stores through AdConsent and follows with goToMainMenu. With an answer stored, start runs
 * goToMainMenu itself.
 */
#include "publisher/AdsConsentFirstController.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/scenes/SceneManager.h"
#include "publisher/AdConsent.h"
#include "publisher/ContentFiles.h"
#include "publisher/PlomaraAds.h"

using publisher::ContentFiles;

namespace {
// Read from the preferences on each call, so the picture callback in start notices an answer given
// while its picture was loading.
bool consentGiven() { return engine::Prefs::getInt(AdsConsentFirstController::kConsentKey) != 0; }
void setActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->setActive(active);
}
}  // namespace

void AdsConsentFirstController::start() {
    if (!consentGiven()) {
        imagePath2 = ContentFiles::webAddress("UserSplash.jpg");
        // Loaded now though hidden, so that the splash has its picture when On_consentokbutton
        // shows it.
        startRoutine(ContentFiles::showImage(imagePath2, UserSplash));
        setActive(UserSplash, false);
        imagePath1 = ContentFiles::webAddress("ConsentS1.jpg");
        // A copy for the callback to capture, so that it need not reach through this component
        // when the picture arrives.
        engine::Ref<engine::GameObject> firstPage = consentad_untickpanel;
        startRoutine(ContentFiles::showImage(imagePath1, firstPage, [firstPage](engine::Sprite*) {
            if (!consentGiven()) setActive(firstPage, true);
        }));
        // The field can be used again at once: showImage took its own copy of the splash address.
        imagePath2 = ContentFiles::webAddress("ConsentS2.jpg");
        startRoutine(ContentFiles::showImage(imagePath2, consenttad_tickpanel));
    } else {
        setActive(consentad_untickpanel, false);
        imagePath2 = ContentFiles::webAddress("UserSplash.jpg");
        startRoutine(ContentFiles::showImage(imagePath2, UserSplash));
        startRoutine(goToMainMenu());
    }
}

void AdsConsentFirstController::On_tickbutton() { setActive(consenttad_tickpanel, true); }

void AdsConsentFirstController::On_Untickbutton() { setActive(consenttad_tickpanel, false); }

void AdsConsentFirstController::On_consentokbutton() {
    setActive(UserSplash, true);
    setActive(consentad_untickpanel, false);
    // What the player ticked is what is stored; "ConsentAd" 1 only says the screen was answered.
    const bool ticked = consenttad_tickpanel && consenttad_tickpanel->activeSelf();
    // Hidden only after the tick was read; the other way round each answer would be stored as not
    // personalised.
    setActive(consenttad_tickpanel, false);
    AdConsent::answer(ticked);
    startRoutine(goToMainMenu());
}

void AdsConsentFirstController::On_withdraw() { AdConsent::withdraw(); }

void AdsConsentFirstController::On_consentokMainbutton() { engine::Prefs::setInt(kConsentKey, 1); }

engine::Routine AdsConsentFirstController::goToMainMenu() {
    setActive(UserSplash, true);
    setActive(consentad_untickpanel, false);
    setActive(consenttad_tickpanel, false);
    // An exception from the ad layer must not end the routine here, or the next scene would not be
    // loaded.
    try {
        PlomaraAds::Required().ShowSmartBanner(0);
    } catch (...) {
        PlomaraAdSdk::LayerLog::normal("Pre Splash Screen Fail ShowBigBannerTopLeft");
    }
    co_await engine::waitSeconds(kSplashSeconds);
    engine::SceneManager::loadScene(kNextScene);
}

void AdsConsentFirstController::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("consentad_untickpanel", consentad_untickpanel);
    v.field("consenttad_tickpanel", consenttad_tickpanel);
    v.field("UserSplash", UserSplash);
    v.field("imagePath1", imagePath1);
    v.field("imagePath2", imagePath2);
}

TF_COMPONENT(AdsConsentFirstController, [](auto& c) {
    c.method("On_tickbutton", &AdsConsentFirstController::On_tickbutton);
    c.method("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton);
    c.method("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton);
    c.method("On_withdraw", &AdsConsentFirstController::On_withdraw);
    c.method("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton);
    c.method("goToMainMenu", &AdsConsentFirstController::goToMainMenu);
});
