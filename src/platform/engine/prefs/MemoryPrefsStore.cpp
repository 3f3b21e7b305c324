/*
 * Keeps settings in a map that lives only as long as the object; a missing key reads as nullopt,
 * and removing one does nothing.
 */
#include "platform/engine/prefs/MemoryPrefsStore.h"

namespace engine {

std::optional<PrefValue> MemoryPrefsStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
void MemoryPrefsStore::set(const std::string& key, const PrefValue& value) { values_[key] = value; }
void MemoryPrefsStore::remove(const std::string& key) { values_.erase(key); }
void MemoryPrefsStore::clear() { values_.clear(); }

}  // namespace engine
