#include "publisher/AdConsent.h"

#include "menus/SettingsKeys.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/services/ads/AdMediation.h"
#include "publisher/PlomaraAds.h"

namespace {
// The running facade and the service follow a change at once, not only at the next start.
void passOn(bool consent) {
    AdConsent::applyToAnalytics();
    if (PlomaraAds* ads = PlomaraAds::Instance()) {
        ads->userConsent = consent;
        if (services::AdMediation::initialized()) services::AdMediation::initialize(consent);
    }
}
}  // namespace

bool AdConsent::answered() { return engine::Prefs::getInt(kAnsweredKey) == 1; }

bool AdConsent::personalised() { return answered() && engine::Prefs::getInt(SettingsKeys::AdsPersonalised) == 1; }

void AdConsent::answer(bool personalised) {
    engine::Prefs::setInt(SettingsKeys::AdsPersonalised, personalised ? 1 : 0);
    engine::Prefs::setInt(kAnsweredKey, 1);
    passOn(personalised);
}

void AdConsent::withdraw() {
    engine::Prefs::setInt(kAnsweredKey, 0);
    engine::Prefs::setInt(SettingsKeys::AdsPersonalised, 0);
    passOn(false);
}

void AdConsent::applyToAnalytics() {
    const int value = personalised() ? 1 : 0;
    // Absent reads as 0, so a player who never agreed costs no write.
    if (engine::Prefs::getInt(kAnalyticsKey) != value) engine::Prefs::setInt(kAnalyticsKey, value);
}
