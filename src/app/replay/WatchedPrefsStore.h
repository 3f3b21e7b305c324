#pragma once
// A settings store seen from outside: wraps another store and reports the value each key had when the session
// first read it (before any write of its own), and every write. A recording keeps the first as the session's
// starting settings; a replay shows the second.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/prefs/PrefsStore.h"

namespace app::replay {

class WatchedPrefsStore : public engine::PrefsStore {
public:
    // A key first read with its value (nullopt: absent).
    using ReadFn = std::function<void(const std::string& key, const std::optional<engine::PrefValue>& value)>;
    // A key written (nullopt: deleted); an empty key with nullopt: every key deleted.
    using WriteFn = std::function<void(const std::string& key, const std::optional<engine::PrefValue>& value)>;

    WatchedPrefsStore(std::unique_ptr<engine::PrefsStore> inner, ReadFn onFirstRead, WriteFn onWrite);

    std::optional<engine::PrefValue> get(const std::string& key) const override;
    void set(const std::string& key, const engine::PrefValue& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    std::size_t unsavedCount() const override { return inner_->unsavedCount(); }
    std::size_t flush() override { return inner_->flush(); }

private:
    std::unique_ptr<engine::PrefsStore> inner_;
    ReadFn onFirstRead_;
    WriteFn onWrite_;
    mutable std::set<std::string> seen_;  // keys read or written already
    bool cleared_ = false;                // after a clear no key holds a starting value any more
};

}  // namespace app::replay
