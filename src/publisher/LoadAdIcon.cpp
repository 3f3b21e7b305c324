#include "publisher/LoadAdIcon.h"

#include <stdexcept>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Registration.h"
#include "platform/engine/log/Log.h"
#include "publisher/sdk/LayerLog.h"
#include "platform/engine/scenes/SceneManager.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/IconCache.h"
#include "publisher/sdk/BrevantAds.h"
#include "publisher/sdk/WebAddress.h"

using PlomaraAdSdk::BrevantAds;
using publisher::IconCache;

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
    const auto path = IconCache::pathFor(tempaddpackage);
    if (!path) {
        IconCache::logSkipped(url);
        // A frame between entries, so a long run of skipped ones never nests.
        co_await engine::nextFrame();
        next();
        co_return;
    }
    if (IconCache::exists(*path)) {
        PlomaraAdSdk::LayerLog::error("LoadAdIcon   iterateicon    " + std::to_string(iterateicon) + "tempaddpackage   " +
                           tempaddpackage);
        co_await engine::nextFrame();
        next();
        co_return;
    }
    std::string error(PlomaraAdSdk::kRefusedAddress);
    std::shared_ptr<engine::WebRequest> request;
    if (PlomaraAdSdk::isWebAddress(url)) {
        request = engine::WebRequest::get(url);
        co_await engine::waitFor(request);
        error = request->error();
        if (!error.empty()) PlomaraAdSdk::LayerLog::requestFailed(url, error);
    } else {
        co_await engine::nextFrame();
    }
    if (!error.empty()) {
        PlomaraAdSdk::LayerLog::normal("Internet not connected-- couldnot find icon");
        co_return;
    }
    IconCache::write(*path, request->bytes());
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
