#pragma once
// The fixture of the icon tests: a publisher server with two icons, the icon cache in the data folder, and
// ways to place a widget (with a child when it rotates) and the prefetcher in the running world.

#include <fstream>
#include <string>

#include "PublisherRuntime.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "publisher/LoadAdIcon.h"
#include "publisher/MiniADdIcon_script.h"

namespace publishertest {

class IconTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Application::setPlatform(engine::RuntimePlatform::Android);
        server.icon("/i/com.p.a.png", 60);
        server.icon("/i/com.p.b.png", 120);
    }
    std::string icon(const std::string& id) { return server.url("/i/" + id + ".png"); }
    fs::path cacheFile(const std::string& id) { return data.path() / (id + ".png"); }
    // A small icon already in the cache.
    void cache(const std::string& id) {
        std::ofstream out(cacheFile(id), std::ios::binary);
        out << pngBytes(4, 4, 90);
    }
    // A UI widget 100 units wide, with a child (the next icon) when it rotates.
    MiniADdIcon_script* widget(bool rotating) {
        engine::GameObject* go = world.createObject("MiniIcon");
        go->addComponent<engine::RectTransform>()->sizeDelta = {100, 100};
        go->addComponent<engine::ui::Image>();
        if (rotating) {
            engine::GameObject* next = world.createObject("Next");
            next->setParent(go, false);
            next->addComponent<engine::RectTransform>()->sizeDelta = {100, 100};
            next->addComponent<engine::ui::Image>();
        }
        auto* w = go->addComponent<MiniADdIcon_script>();
        w->switchadicon = rotating;
        return w;
    }
    LoadAdIcon* prefetcher() {
        auto* p = world.createObject("LoadAdIcon")->addComponent<LoadAdIcon>();
        tick();
        return p;
    }
    int requestsFor(const std::string& path) {
        int n = 0;
        for (const auto& r : server.requests()) n += r == path;
        return n;
    }

    PublisherServer server;
};

}  // namespace publishertest
