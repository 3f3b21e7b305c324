/*
 * Runs one icon through cache lookup, download and decoding as a small state machine polled by
 * isDone. Starting it either settles the outcome at once, leaves a request running or notes the
 * frame of a refusal. The last two stay Pending until a later poll settles them, so a download is
 * neither decoded nor cached unless somebody keeps asking.
 */
#include "publisher/IconFetch.h"

#include <utility>

#include "platform/engine/core/Asset.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/web/WebRequest.h"
#include "publisher/ContentFiles.h"
#include "publisher/IconCache.h"
#include "publisher/sdk/LayerLog.h"

namespace publisher {

std::shared_ptr<IconFetch> IconFetch::start(std::string product, std::string address, Want want, bool mayDownload) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<IconFetch> fetch(new IconFetch(std::move(product), std::move(address), want));
    fetch->begin(mayDownload);
    return fetch;
}

IconFetch::IconFetch(std::string product, std::string address, Want want)
    : product_(std::move(product)), address_(std::move(address)), want_(want) {}

IconFetch::~IconFetch() {
    // Still set only if nobody took the texture; a taken one belongs to the caller.
    if (texture_) engine::Assets::destroy(texture_);
}

void IconFetch::begin(bool mayDownload) {
    const auto path = IconCache::pathFor(product_);
    if (!path) {
        IconCache::logSkipped(address_);
        outcome_ = Outcome::Unnamed;
        return;
    }
    path_ = *path;
    if (IconCache::exists(path_)) {
        if (want_ == Want::Presence) {
            outcome_ = Outcome::Cached;
            return;
        }
        // A file that cannot be read or decoded leaves the texture null, and control falls through
        // to the download, whose write replaces the file.
        if (auto bytes = IconCache::read(path_))
            texture_ = ContentFiles::textureFrom(*bytes, product_, nullptr, IconCache::kMaxIconPixels);
        if (texture_) {
            outcome_ = Outcome::Cached;
            return;
        }
    }
    if (!mayDownload) {
        refusedInFrame_ = engine::Time::frameCount();
        return;
    }
    // The address comes from a downloaded document.
    if (!IconCache::isRequestable(address_)) {
        IconCache::logRefused(address_);
        refusedInFrame_ = engine::Time::frameCount();
        return;
    }
    request_ = engine::WebRequest::get(address_);
}

bool IconFetch::isDone() {
    if (outcome_ != Outcome::Pending) return true;
    // Pending without a request means begin refused it. Refused in frame 100, it still reports
    // false throughout frame 100 and ends as Refused from frame 101 on.
    if (!request_) {
        if (engine::Time::frameCount() <= refusedInFrame_) return false;
        outcome_ = Outcome::Refused;
        return true;
    }
    if (!request_->isDone()) return false;
    finish();
    return true;
}

void IconFetch::finish() {
    // The local pointer keeps the request alive to the end of this method, where its bytes are
    // still needed, and the fetch itself lets go of it.
    const auto request = std::exchange(request_, nullptr);
    error_ = request->error();
    if (!error_.empty()) {
        PlomaraAdSdk::LayerLog::requestFailed(address_, error_);
        outcome_ = Outcome::Failed;
        return;
    }
    // Only an icon that decodes goes into the cache: a cache file is never checked again.
    std::string why;
    // For a texture the decoding doubles as the check, so the body is not decoded twice; for
    // presence the decoded result is dropped.
    const bool decodes = want_ == Want::Texture
                             ? (texture_ = ContentFiles::textureFrom(request->bytes(), product_, &why,
                                                                     IconCache::kMaxIconPixels)) != nullptr
                             : IconCache::decodes(request->bytes(), &why);
    if (!decodes) {
        PlomaraAdSdk::LayerLog::error("Icon not cached: the answer from " + address_ + " is not an icon (" + why + ")");
        outcome_ = Outcome::NotAnIcon;
        return;
    }
    IconCache::write(path_, request->bytes());
    outcome_ = Outcome::Downloaded;
}

// Clears the field so that the destructor leaves the texture alone; a second call gives null.
engine::Texture* IconFetch::takeTexture() { return std::exchange(texture_, nullptr); }

}  // namespace publisher
