/*
 * Makes the Button on its own object call PlomaraAds::RateUs when clicked; start throws when there
 * is no facade.
 */
#include "publisher/RateUS.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "publisher/PlomaraAds.h"

void RateUS::start() {
    RateUSButton = getComponent<engine::ui::Button>();
    engine::Ref<PlomaraAds> ads = &PlomaraAds::Required();
    RateUSButton->onClick.addListener([ads] { ads->RateUs(); });
}

TF_COMPONENT(RateUS);
