/*
 * Looks up the facade once and lets the click handler keep that reference; the Button must be on
 * this same object.
 */
#include "publisher/MoreGames.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "publisher/PlomaraAds.h"

void MoreGames::start() {
    MoreAppsButton = getComponent<engine::ui::Button>();
    engine::Ref<PlomaraAds> ads = &PlomaraAds::Required();
    MoreAppsButton->onClick.addListener([ads] { ads->MoreApps(); });
}

TF_COMPONENT(MoreGames);
