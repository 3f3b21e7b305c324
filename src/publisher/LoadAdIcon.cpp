#include "publisher/LoadAdIcon.h"

#include <stdexcept>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/scenes/SceneManager.h"
#include "publisher/IconFetch.h"
#include "publisher/sdk/LayerLog.h"
#include "publisher/sdk/BrevantAds.h"

using PlomaraAdSdk::BrevantAds;
using publisher::IconFetch;

void LoadAdIcon::awake() { engine::dontDestroyOnLoad(gameObject()); }

void LoadAdIcon::loadAddsicon() {
    try {
        // The candidate list is built on every platform (see BrevantAds::getIDs).
        if (BrevantAds::arlist.empty() || iterateicon >= static_cast<int>(BrevantAds::arlist.size())) return;
        url = BrevantAds::arlist.at(static_cast<std::size_t>(iterateicon));
        tempaddpackage = BrevantAds::GetProductName(url).value_or("");
        startRoutine("Temp_atbackend_GetAddPackage");
    } catch (...) {
        PlomaraAdSdk::LayerLog::error("LoadAdIcon Not Loaded");
    }
}

void LoadAdIcon::next() {
    ++iterateicon;
    loadAddsicon();
}

engine::Routine LoadAdIcon::Temp_atbackend_GetAddPackage() {
    const auto fetch = IconFetch::start(tempaddpackage, url, IconFetch::Want::Presence);
    co_await engine::waitFor(fetch);
    switch (fetch->outcome()) {
        case IconFetch::Outcome::Failed:
            // The rest waits for the next call: without a connection every entry would fail alike.
            PlomaraAdSdk::LayerLog::normal("Internet not connected-- couldnot find icon");
            co_return;
        case IconFetch::Outcome::Cached:
            PlomaraAdSdk::LayerLog::error("LoadAdIcon   iterateicon    " + std::to_string(iterateicon) +
                                          "tempaddpackage   " + tempaddpackage);
            [[fallthrough]];
        case IconFetch::Outcome::Unnamed:
            // A frame between entries, so a long run of skipped ones never nests.
            co_await engine::nextFrame();
            break;
        default:
            // A refused address says nothing about the network: the rest is fetched.
            break;
    }
    next();
}

void LoadAdIcon::visitFields(engine::FieldVisitor& v) {
    Component::visitFields(v);
    v.field("iterateicon", iterateicon);
    v.field("tempaddpackage", tempaddpackage);
    v.field("url", url);
}

TF_COMPONENT(LoadAdIcon, [](auto& c) {
    c.method("loadAddsicon", &LoadAdIcon::loadAddsicon);
    c.method("Temp_atbackend_GetAddPackage", &LoadAdIcon::Temp_atbackend_GetAddPackage);
});
