/*
 * Forwards each call to the wrapped store and tells two callbacks about it: one on the first read
 * of a key, one after a write has gone through.
 */
#include "app/replay/WatchedPrefsStore.h"

namespace app::replay {

WatchedPrefsStore::WatchedPrefsStore(std::unique_ptr<engine::PrefsStore> inner, ReadFn onFirstRead, WriteFn onWrite)
    : inner_(std::move(inner)), onFirstRead_(std::move(onFirstRead)), onWrite_(std::move(onWrite)) {}

std::optional<engine::PrefValue> WatchedPrefsStore::get(const std::string& key) const {
    auto v = inner_->get(key);
    // set and remove also enter their key in seen_, so a value the session wrote itself is not
    // reported as a starting one: set("a") followed by get("a") calls onWrite_ only.
    if (!cleared_ && seen_.insert(key).second && onFirstRead_) onFirstRead_(key, v);
    return v;
}

void WatchedPrefsStore::set(const std::string& key, const engine::PrefValue& value) {
    seen_.insert(key);
    inner_->set(key, value);
    if (onWrite_) onWrite_(key, value);
}

void WatchedPrefsStore::remove(const std::string& key) {
    seen_.insert(key);
    inner_->remove(key);
    if (onWrite_) onWrite_(key, std::nullopt);
}

void WatchedPrefsStore::clear() {
    cleared_ = true;
    inner_->clear();
    if (onWrite_) onWrite_("", std::nullopt);
}

}  // namespace app::replay
