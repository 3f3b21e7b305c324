// The publisher layer's side of the configuration documents' hand-over: the stage is the start-up
// component's, the developer name and the pass phrase are the layer's settings. Installed when the program
// starts, before any scene runs.

#include "publisher/AGameUtils.h"
#include "publisher/Brevantlocal.h"
#include "publisher/sdk/LayerHost.h"

namespace {

class PublisherHost : public PlomaraAdSdk::LayerHost {
public:
    PlomaraAdSdk::XML stage() const override { return Brevantlocal::xmltype; }
    void setStage(PlomaraAdSdk::XML stage) override { Brevantlocal::xmltype = stage; }
    void setDeveloperName(const std::string& name) override { AGameUtils::MORE_APPS_DN = name; }
    std::string decipher(const std::string& cipherText) const override { return AGameUtils::decipher(cipherText); }
};

PublisherHost host;
const bool installed = (PlomaraAdSdk::LayerHost::install(&host), true);

}  // namespace
