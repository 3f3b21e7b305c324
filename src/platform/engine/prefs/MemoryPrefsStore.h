#pragma once
#include <map>

#include "platform/engine/prefs/PrefsStore.h"

namespace engine {

// For tests and for a session that must not touch the disk.
class MemoryPrefsStore : public PrefsStore {
public:
    std::optional<PrefValue> get(const std::string& key) const override;
    void set(const std::string& key, const PrefValue& value) override;
    void remove(const std::string& key) override;
    void clear() override;

private:
    std::map<std::string, PrefValue> values_;
};

}  // namespace engine
