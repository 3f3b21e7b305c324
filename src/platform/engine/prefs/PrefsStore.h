#pragma once
// Storage behind the stored settings. A store keeps typed values by key; the Prefs facade applies the
// absent/mismatch rules on top.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual std::optional<PrefValue> get(const std::string& key) const = 0;
    // Returns only once the value is durable (for a persistent store).
    virtual void set(const std::string& key, const PrefValue& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void clear() = 0;

    // Changes that have not reached the disk (a write failed, or the store could not be opened). A store that
    // keeps values in memory by design has none.
    virtual std::size_t unsavedCount() const { return 0; }
    // Tries once more to save every unsaved change, quietly; returns how many are still unsaved.
    virtual std::size_t flush() { return unsavedCount(); }
};

}  // namespace engine
