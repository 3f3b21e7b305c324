#pragma once
// A small JSON file describing an asset (a material, a sprite cut from a texture, an animation clip), for the
// asset kinds' loaders. Comments are allowed; keys the kind does not know are an error, as everywhere in the
// content folder. Messages name the file and the key.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Vector.h"

namespace engine {

class AssetDescription {
public:
    AssetDescription();
    ~AssetDescription();

    // Parses bytes of the file shown as `shownAs`; the top level must be an object whose keys are all in `known`.
    bool parse(const std::vector<std::uint8_t>& bytes, std::string shownAs, const std::vector<std::string>& known,
               std::string& error);

    bool has(std::string_view key) const;
    // Each getter leaves `out` alone when the key is absent; false with a message when it has the wrong type.
    bool getString(std::string_view key, std::string& out, std::string& error) const;
    bool getNumber(std::string_view key, float& out, std::string& error) const;
    bool getBool(std::string_view key, bool& out, std::string& error) const;
    // A list of exactly `count` numbers (or `count` or `count - 1` with allowShort, for an optional alpha).
    bool getNumbers(std::string_view key, std::size_t count, bool allowShort, std::vector<float>& out,
                    std::string& error) const;
    // An object of string values.
    bool getStringMap(std::string_view key, std::vector<std::pair<std::string, std::string>>& out,
                      std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
