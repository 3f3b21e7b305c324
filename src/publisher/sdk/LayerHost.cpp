#include "publisher/sdk/LayerHost.h"

namespace PlomaraAdSdk {

namespace {

class StandIn : public LayerHost {
public:
    XML stage() const override { return stage_; }
    void setStage(XML stage) override { stage_ = stage; }
    void setDeveloperName(const std::string&) override {}
    std::string decipher(const std::string&) const override { return ""; }

private:
    XML stage_ = XML::Local;
};

StandIn& standIn() {
    static StandIn host;
    return host;
}

// Main thread only, as the documents are applied; set at start-up.
LayerHost* installed = nullptr;

}  // namespace

void LayerHost::install(LayerHost* host) { installed = host; }

LayerHost& LayerHost::current() { return installed ? *installed : standIn(); }

}  // namespace PlomaraAdSdk
