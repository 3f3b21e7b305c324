/*
 * Turns the current stage into an address and one GET, then reports a single outcome to the
 * receiver. seturl comes first, since SendRequest uses whatever url holds; Package then sends if
 * the device is online. The waiting runs as a routine on the receiver, which ends in either
 * NetworkCallSuccess or NetworkCallFailure.
 */
#include "publisher/sdk/NetworkHandler.h"

#include "platform/engine/log/Log.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/LayerHost.h"
#include "publisher/sdk/LayerLog.h"
#include "publisher/sdk/UtilsSdk.h"
#include "publisher/sdk/WebAddress.h"

namespace PlomaraAdSdk {

NetworkHandler::NetworkHandler(PlomaraNetworkHandlerDelegate* receiver) : networkDelegate(receiver) {}

void NetworkHandler::seturl() {
    switch (LayerHost::current().stage()) {
        case XML::Global: url = BrevantAds::UR; break;
        case XML::AGlobal: url = BrevantAds::AUR; break;
        // Local has no address to pick, so url keeps its previous value.
        case XML::Local: break;
    }
}

void NetworkHandler::Package(const std::string&) {
    if (UtilsSdk::isInternetConnected()) {
        SendRequest();
    } else {
        PlomaraAdSdk::LayerLog::normal("Internet Not Available...");
    }
}

void NetworkHandler::SendRequest() {
    std::shared_ptr<engine::WebRequest> request;
    std::string refusal;
    // The address comes from a downloaded document.
    if (isWebAddress(url))
        request = engine::WebRequest::get(url);
    else
        refusal = std::string(kRefusedAddress);
    UtilsSdk::Log("URL is: " + url);
    if (!networkDelegate) return;
    // A refused address also goes through the routine, with a null request, so the receiver learns
    // of it the same way as of a transport error.
    networkDelegate->startRoutine(WaitForRequest(std::move(request), std::move(refusal)));
}

engine::Routine NetworkHandler::WaitForRequest(std::shared_ptr<engine::WebRequest> request, std::string refusal) {
    // The handler lives until the outcome is out, whoever else let go of it.
    const std::shared_ptr<NetworkHandler> self = shared_from_this();
    if (request) co_await engine::waitFor(request);
    // A null request must come with a non-empty refusal: an empty error leads to the branch that
    // reads request->text().
    const std::string error = request ? request->error() : refusal;
    auto receiver = networkDelegate;
    if (!error.empty()) {
        if (request) LayerLog::requestFailed(url, error);
        UtilsSdk::Log("WWW Error: " + error);
        if (receiver) receiver->NetworkCallFailure(error);
    } else {
        std::string body = request->text();
        // An answer without a transport error still counts as a failure when this text occurs
        // anywhere in it.
        if (body.find("site-info") != std::string::npos) {
            UtilsSdk::Log("URL is: " + url);
            if (receiver) receiver->NetworkCallFailure("No Ad File Found");
        } else {
            UtilsSdk::Log("WWW Ok!: " + body);
            if (receiver) receiver->NetworkCallSuccess(std::move(body));
        }
    }
    networkDelegate.reset();
}

}  // namespace PlomaraAdSdk
