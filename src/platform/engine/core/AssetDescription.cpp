/*
 * Reads an asset's JSON description and hands out its fields by type. parse() comes first and
 * accepts an object whose keys are all known to the caller. The getters share one contract: a
 * missing key returns true and leaves out untouched, so the caller's default stands, while a value
 * of the wrong type returns false with a message naming the file and the key.
 */
#include "platform/engine/core/AssetDescription.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

struct AssetDescription::Impl {
    nlohmann::json doc;
    std::string shownAs;
    // Returns null for a missing key, and also before a document is parsed, since find on a
    // non-object gives end(). A key whose value is null does count as present, so the typed
    // getters reject it.
    const nlohmann::json* at(std::string_view key) const {
        auto it = doc.find(std::string(key));
        return it == doc.end() ? nullptr : &*it;
    }
    std::string where(std::string_view key) const { return shownAs + ": \"" + std::string(key) + "\""; }
};

AssetDescription::AssetDescription() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because deleting Impl needs its full definition.
AssetDescription::~AssetDescription() = default;

bool AssetDescription::parse(const std::vector<std::uint8_t>& bytes, std::string shownAs,
                             const std::vector<std::string>& known, std::string& error) {
    impl_->shownAs = std::move(shownAs);
    // With exceptions turned off, bad input comes back as a discarded value, which is tested next.
    // The last argument allows comments.
    impl_->doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false, true);
    if (impl_->doc.is_discarded()) {
        error = impl_->shownAs + ": not valid JSON";
        return false;
    }
    if (!impl_->doc.is_object()) {
        error = impl_->shownAs + ": expected an object {...}";
        return false;
    }
    // Stops at the first key not in known, so a misspelt key is reported instead of leaving a
    // default in force. With "size" and "color" known, "sise" gives: "sise": unknown key (known:
    // size, color).
    for (auto it = impl_->doc.begin(); it != impl_->doc.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            std::string list;
            for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
            error = impl_->where(it.key()) + ": unknown key (known: " + list + ")";
            return false;
        }
    return true;
}

bool AssetDescription::has(std::string_view key) const { return impl_->at(key) != nullptr; }

bool AssetDescription::getString(std::string_view key, std::string& out, std::string& error) const {
    const auto* v = impl_->at(key);
    if (!v) return true;
    if (!v->is_string()) {
        error = impl_->where(key) + ": expected a string";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool AssetDescription::getNumber(std::string_view key, float& out, std::string& error) const {
    const auto* v = impl_->at(key);
    if (!v) return true;
    if (!v->is_number()) {
        error = impl_->where(key) + ": expected a number";
        return false;
    }
    out = v->get<float>();
    return true;
}

bool AssetDescription::getBool(std::string_view key, bool& out, std::string& error) const {
    const auto* v = impl_->at(key);
    if (!v) return true;
    if (!v->is_boolean()) {
        error = impl_->where(key) + ": expected true or false";
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool AssetDescription::getNumbers(std::string_view key, std::size_t count, bool allowShort, std::vector<float>& out,
                                  std::string& error) const {
    const auto* v = impl_->at(key);
    if (!v) return true;
    // allowShort accepts one number fewer: a count of 4 takes 3 or 4, and out's size tells the
    // caller which it was. Adding 1 to the size avoids wrapping below zero when count is 0. The
    // elements are looked at only once the size fits.
    bool sizeOk = v->is_array() && (v->size() == count || (allowShort && v->size() + 1 == count));
    bool numbers = sizeOk && std::all_of(v->begin(), v->end(), [](const nlohmann::json& e) { return e.is_number(); });
    if (!numbers) {
        error = impl_->where(key) + ": expected a list of " +
                (allowShort ? std::to_string(count - 1) + " or " : std::string()) + std::to_string(count) + " numbers";
        return false;
    }
    // Cleared after the checks, so a rejected list leaves the caller's values as they were.
    out.clear();
    for (auto& e : *v) out.push_back(e.get<float>());
    return true;
}

bool AssetDescription::getStringMap(std::string_view key, std::vector<std::pair<std::string, std::string>>& out,
                                    std::string& error) const {
    const auto* v = impl_->at(key);
    if (!v) return true;
    if (!v->is_object()) {
        error = impl_->where(key) + ": expected an object of names to files";
        return false;
    }
    out.clear();
    // Pairs come out sorted by key, not in file order, because the library's default object is a
    // sorted map. If a value is not a string, out keeps the pairs read before it, so it should be
    // used only after a true return.
    for (auto it = v->begin(); it != v->end(); ++it) {
        if (!it->is_string()) {
            error = impl_->where(key) + ": \"" + it.key() + "\" must name a file";
            return false;
        }
        out.emplace_back(it.key(), it->get<std::string>());
    }
    return true;
}

}  // namespace engine
