#include "publisher/PushInitial.h"

#include <cctype>
#include <chrono>
#include <exception>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "publisher/CustomAnalytics.h"
#include "publisher/StoreLinks.h"

void PushInitial::start() { check_ = services::PushService::checkAndFixDependenciesAsync(); }

void PushInitial::update() {
    if (check_ && check_->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const services::PushDependencyResult result = check_->get();
        check_.reset();
        ready(result);
    }
    for (const std::string& link : services::PushService::takeLinks()) publisher::StoreLinks::open(link);
}

void PushInitial::ready(const services::PushDependencyResult& result) {
    if (result.status != services::PushDependencyStatus::Available) {
        PlomaraAdSdk::LayerLog::error("Push service cannot be used");
        PlomaraAdSdk::LayerLog::error(std::string("Push service dependency status: ") + services::describe(result.status) +
                           (result.detail.empty() ? "" : " (" + result.detail + ")"));
        return;
    }
    tokenSubscription_ = services::PushService::addTokenReceived(
        [this](const std::string& sender, const std::string& token) { OnTokenReceived(sender, token); });
    messageSubscription_ = services::PushService::addMessageReceived(
        [this](const std::string& sender, const services::PushMessage& message) { OnMessageReceived(sender, message); });
    PlomaraAdSdk::LayerLog::error("Push service is ready");
}

// The subscribed lambdas hold this, so they must be removed before the component goes. An id of 0
// means not subscribed.
void PushInitial::onDestroy() {
    if (messageSubscription_) services::PushService::removeMessageReceived(messageSubscription_);
    if (tokenSubscription_) services::PushService::removeTokenReceived(tokenSubscription_);
    messageSubscription_ = tokenSubscription_ = 0;
}

void PushInitial::OnTokenReceived(const std::string&, const std::string&) {
    // The token itself identifies this device to the sender; it is not written anywhere.
    PlomaraAdSdk::LayerLog::normal("Received Registration Token: ");
}

bool PushInitial::isOpenableLink(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme;
    // std::tolower is undefined for negative char values, hence the cast to unsigned char.
    for (const char c : value.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "http" || scheme == "https") return value.compare(colon, 3, "://") == 0;
    return scheme == "market";
}

void PushInitial::OnMessageReceived(const std::string& sender, const services::PushMessage& message) {
    try {
        // The message's texts come from outside: each stays on its one log line.
        PlomaraAdSdk::LayerLog::error("Received a new message from: " + engine::Log::oneLine(sender));
        std::string values = "[";
        for (std::size_t i = 0; i < message.data.size(); ++i)
            values += (i ? ", " : "") + engine::Log::oneLine(message.data[i].second);
        PlomaraAdSdk::LayerLog::error("Received a new message Data Value: " + values + "]");
        try {
            CustomAnalytics::logNotificationOpened(message.notificationOpened ? "Notification_Opened"
                                                                              : "Notification_Received");
        } catch (const std::exception& e) {
            PlomaraAdSdk::LayerLog::error(std::string("Push service cannot be used while handling a message: ") + e.what());
        }
        // One message opens at most one link, and the service takes only a few a minute: a message must not be
        // able to open any number of browser tabs.
        bool linkTaken = false;
        for (const auto& [key, value] : message.data) {
            PlomaraAdSdk::LayerLog::error("Received a new message Data Value: " + engine::Log::oneLine(value));
            if (!message.notificationOpened) continue;
            CustomAnalytics::logNotificationOpened("Click");
            if (!isOpenableLink(value))
                PlomaraAdSdk::LayerLog::normal("Push data value not opened: only web and store links are");
            else if (linkTaken)
                PlomaraAdSdk::LayerLog::normal("Push link skipped (one link a message): " + engine::Log::oneLine(value));
            else if (!services::PushService::queueLink(value))
                PlomaraAdSdk::LayerLog::normal("Push link skipped (a few links a minute at most): " + engine::Log::oneLine(value));
            else
                linkTaken = true;
        }
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("OnMessageReceived Failed");
    }
}

TF_COMPONENT(PushInitial);
