#pragma once
// One configuration fetch: picks the address for the current stage, issues the GET and hands the outcome to
// its receiver from a routine that runs on the receiver component. Made anew for each fetch and kept alive by
// that routine until the outcome is delivered.

#include <memory>
#include <string>

#include "platform/engine/core/Ref.h"
#include "platform/engine/tasks/Routine.h"
#include "publisher/sdk/PlomaraNetworkHandlerDelegate.h"

namespace engine {
class WebRequest;
}

namespace PlomaraAdSdk {

class NetworkHandler : public std::enable_shared_from_this<NetworkHandler> {
public:
    explicit NetworkHandler(PlomaraNetworkHandlerDelegate* receiver);

    std::string url;
    engine::Ref<PlomaraNetworkHandlerDelegate> networkDelegate;  // dropped once the outcome is delivered

    // The address of the current stage's document.
    void seturl();
    // Assigning the Package property: starts the request when the device is online. The value is not kept.
    void Package(const std::string& value);
    void SendRequest();
    // Waits for the answer and delivers the outcome; `refusal` stands for the error of a request not made.
    engine::Routine WaitForRequest(std::shared_ptr<engine::WebRequest> request, std::string refusal);
};

}  // namespace PlomaraAdSdk
