/*
 * Registers the process-wide ad values and resets them; BrevantAds writes the names in setConfig
 * and the count whenever it applies an "IDs" element.
 */
#include "publisher/sdk/AdIDs.h"

#include "platform/engine/core/Registration.h"

namespace PlomaraAdSdk {

void AdIDs::resetForTests() {
    NativePopupCount = 0;
    AppName.clear();
    AppBundleID.clear();
}

TF_STATICS("AdIDs", [](engine::StaticClassBuilder& s) {
    s.fields([](engine::FieldVisitor& v) {
        v.field("NativePopupCount", AdIDs::NativePopupCount);
        v.field("AppName", AdIDs::AppName);
        v.field("AppBundleID", AdIDs::AppBundleID);
    });
});

}  // namespace PlomaraAdSdk
