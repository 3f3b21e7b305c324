#pragma once
// Stands in for the publisher's ad facade until that is built: a scene component with the facade's single
// instance and its two menu calls, which write the facade's diagnostic line and record the call where the ad
// service's calls are recorded ("MoreApps", "RateUs"), without opening any link.

#include "platform/engine/core/Component.h"

class RecordedAds : public engine::Component {
public:
    static inline engine::Ref<RecordedAds> _instance;
    // The single instance, looked up among the loaded scene objects when none is set (or it was destroyed).
    static RecordedAds* Instance();

    void awake() override;

    void RateUs();
    void MoreApps();
};
