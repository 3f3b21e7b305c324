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
    // An address no request can be made for says nothing about the network: skip it, go on with the rest.
    if (!IconCache::isRequestable(url)) {
        IconCache::logRefused(url);
        co_await engine::nextFrame();
        next();
        co_return;
    }
    auto request = engine::WebRequest::get(url);
    co_await engine::waitFor(request);
    if (!request->error().empty()) {
        PlomaraAdSdk::LayerLog::requestFailed(url, request->error());
        PlomaraAdSdk::LayerLog::normal("Internet not connected-- couldnot find icon");
        co_return;
    }
    // Only an icon that decodes goes into the cache: a cache file is never checked again.
    std::string why;
    if (IconCache::decodes(request->bytes(), &why))
        IconCache::write(*path, request->bytes());
    else
        PlomaraAdSdk::LayerLog::error("Icon not cached: the answer from " + url + " is not an icon (" + why + ")");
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
