#pragma once
// Starts the push service with its scene: checks the service's dependencies, then listens for the registration
// token and for push messages. Each message is reported as an analytics event; when the user opened the app
// by tapping its notification, each value of its data is opened as a link (web and store links only).
//
// The service calls the two handlers on its own thread; they only log, send events and hand links over. The
// links are opened on the main thread, in the next frame.

#include <future>
#include <optional>

#include "platform/engine/core/Component.h"
#include "platform/services/push/PushService.h"

class PushInitial : public engine::Component {
public:
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnTokenReceived(const std::string& sender, const std::string& token);
    void OnMessageReceived(const std::string& sender, const services::PushMessage& message);

    // Web and store links: the schemes a message's link may have to be opened.
    static bool isOpenableLink(const std::string& value);

private:
    void ready(const services::PushDependencyResult& result);

    std::optional<std::shared_future<services::PushDependencyResult>> check_;
    int tokenSubscription_ = 0;
    int messageSubscription_ = 0;
};
