#pragma once
// A running world for the publisher layer's run-time tests: the standard systems, the log captured, a content
// folder and a data folder of the test's own, every publisher and service record back at its start, and a
// local publisher server on 127.0.0.1 that serves documents and icons from routes the test sets.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/web/LocalServers.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Asset.h"
#include "platform/engine/image/Image.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/MemoryPrefsStore.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/systems/StandardSystems.h"
#include "platform/engine/world/World.h"
#include "platform/services/ads/AdCallLog.h"
#include "platform/services/ads/AdMediation.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/analytics/AnalyticsLog.h"
#include "publisher/IconRetries.h"
#include "publisher/BackToMainMenuAd.h"
#include "publisher/CustomAnalytics.h"
#include "publisher/PlayerPrefManager.h"
#include "publisher/PlomaraAds.h"
#include "publisher/PrivacyTextGetter.h"
#include "publisher/Privacy_PolicyUIText.h"
#include "publisher/sdk/PublisherTestState.h"
#include "publisher/sdk/StringCipher.h"
#include "support/TempFolder.h"

namespace publishertest {

namespace fs = std::filesystem;

using TempDir = testsupport::TempFolder;

// Everything of the run-time layer that lives for the process, back to its start.
inline void resetRuntimeState() {
    resetPublisherState();
    PlomaraAds::resetForTests();
    PlayerPrefManager::resetForTests();
    Privacy_PolicyUIText::resetForTests();
    PrivacyTextGetter::privacy_Content.clear();
    CustomAnalytics::resetForTests();
    BackToMainMenuAd::isBack = false;
    services::AdMediation::reset();
    services::AdCallLog::clear();
    services::AnalyticsLog::clear();
    services::Analytics::setEventsFile({});
    engine::Application::setSleepTimeout(engine::Application::SystemSetting);
    publisher::IconRetries::reset();
}

// A small PNG of one colour, as the icon server sends.
inline std::string pngBytes(int w, int h, std::uint8_t shade) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, shade);
    const auto bytes = image.encodePng();
    return std::string(bytes.begin(), bytes.end());
}

// The local publisher server: fixed bodies by path, and a record of the paths asked for, in order.
class PublisherServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string type = "text/plain";
        // Set: the answer waits until release() (or the server stops).
        bool held = false;
    };

    PublisherServer() {
        http_.server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Route route;
            bool found = false;
            {
                std::lock_guard lock(mutex_);
                if (req.path != "/__ready") requests_.push_back(req.path);
                auto it = routes_.find(req.path);
                if (it != routes_.end()) {
                    route = it->second;
                    found = true;
                }
            }
            if (!found) {
                res.status = 404;
                return;
            }
            while (route.held && !released_ && !http_.stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = route.status;
            res.set_content(route.body, route.type);
        });
        // Answers at once: the window of the sequence is game time, and frames run faster than real time here.
        http_.server.set_tcp_nodelay(true);
        if (!http_.start()) throw std::runtime_error("the test server did not start");
    }

    void set(const std::string& path, Route route) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    void document(const std::string& path, const std::string& plainXml, bool held = false) {
        set(path, {200, PlomaraAdSdk::StringCipher::Encrypt(plainXml, kTestPass), "text/xml", held});
    }
    void icon(const std::string& path, std::uint8_t shade = 200) { set(path, {200, pngBytes(4, 4, shade), "image/png"}); }
    void release() { released_ = true; }

    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int count(const std::string& path) const {
        int n = 0;
        for (const auto& p : requests())
            if (p == path) ++n;
        return n;
    }
    std::string url(const std::string& path) const { return http_.url(path); }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::atomic<bool> released_{false};
    webtest::HttpServer http_;  // last: stops (and joins its handlers) before the routes go
};

class RuntimeTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::Prefs::useStore(std::make_unique<engine::MemoryPrefsStore>());
        resetRuntimeState();
        world.makeCurrent();
        systems = engine::installStandardSystems(world);
        engine::Application::setContentPath(content.str());
        engine::Application::setPersistentDataPath(data.str());
        AGameUtils::Cipher_Passwords = kTestPass;
        engine::Prefs::setString("GameId", gameId);
        fs::create_directories(content.path() / "pub");
    }
    void TearDown() override {
        engine::WebRequests::abortAll();
        resetRuntimeState();
    }

    // A content file under the stored "GameId" ("pub/"), enciphered or as is.
    void contentFile(const std::string& name, const std::string& text, bool encipher = true) {
        std::ofstream out(content.path() / (gameId + name), std::ios::binary);
        out << (encipher ? PlomaraAdSdk::StringCipher::Encrypt(text, kTestPass) : text);
    }
    void contentImage(const std::string& name, std::uint8_t shade = 100) { contentFile(name, pngBytes(8, 8, shade), false); }

    void tick(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.tick(dt);
    }
    // Frames of dt until pred holds or maxWall seconds of wall time went by; web answers need the wall clock.
    bool runUntil(const std::function<bool()>& pred, double maxWall = 5, double dt = kFrame) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWall);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.tick(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Game seconds, with a little wall time between frames so answers can arrive.
    void runGameSeconds(double seconds, double dt = kFrame) {
        const auto frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.tick(dt);
            if (engine::WebRequests::pending() > 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    std::vector<std::string> lines() { return linesOf(log); }
    bool logged(const std::string& line) {
        for (const auto& l : lines())
            if (l == line) return true;
        return false;
    }
    int loggedCount(const std::string& line) {
        int n = 0;
        for (const auto& l : lines())
            if (l == line) ++n;
        return n;
    }

    const std::string gameId = "pub/";
    TempDir content{"pubcontent"};
    TempDir data{"pubdata"};
    engine::ScopedLogCapture log;
    engine::World world;
    std::unique_ptr<engine::StandardSystems> systems;
};

}  // namespace publishertest
