/*
 * Loads one asset from a JSON file that holds its type name and, optionally, its fields. The file
 * is parsed whole into a local JsonDocument, the top level is checked, and two JsonFieldReader
 * passes then walk the same field list: plain values first, references second. A failure returns
 * null with the path and message in request.error, and the half-filled asset is destroyed along
 * with the parameter that owns it.
 */
#include "platform/engine/content/JsonAssetLoader.h"

#include <fstream>
#include <sstream>

#include "platform/engine/content/JsonDocument.h"
#include "platform/engine/content/JsonFieldReader.h"

namespace engine {

namespace {

// An asset file can name other assets, never objects or templates.
class AssetOnlyResolver final : public ReferenceResolver {
public:
    explicit AssetOnlyResolver(AssetRegistry& registry) : registry_(registry) {}
    GameObject* objectAt(std::string_view, std::string& error) override {
        error = "an asset cannot refer to scene objects";
        return nullptr;
    }
    GameObject* templateNamed(std::string_view, std::string& error) override {
        error = "an asset cannot refer to templates";
        return nullptr;
    }
    Object* asset(std::string_view kind, std::string_view path, std::string& error) override {
        return registry_.get(kind, path, error);
    }

private:
    AssetRegistry& registry_;
};

}  // namespace

std::unique_ptr<Object> readJsonAsset(AssetRequest& request, std::unique_ptr<Object> asset, std::string_view typeName,
                                      const std::function<void(FieldVisitor&)>& visitFields) {
    auto fail = [&](const std::string& message) -> std::unique_ptr<Object> {
        request.error = request.path + ": " + message;
        return nullptr;
    };
    std::ifstream in(request.file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    JsonDocument doc;
    std::string message;
    if (!doc.parse(ss.str(), message)) return fail(message);
    const JsonNode& root = doc.root();
    const std::string wanted = shortTypeName(typeName);
    if (!root.isObject()) return fail("expected {\"type\": \"" + wanted + "\", \"fields\": {...}}, found " + root.describe());
    // Checked before the type, so a misspelt top-level key is reported by name and not ignored.
    for (const auto& [key, value] : root.members())
        if (key != "type" && key != "fields") return fail("unknown key \"" + std::string(key) + "\" (keys: type, fields)");
    const JsonNode* type = root.find("type");
    if (!type || !type->isString() || type->string() != wanted)
        return fail("expected \"type\": \"" + wanted + "\", found " + (type ? type->describe() : std::string("none")));
    // Without "fields" neither pass runs and the asset is returned just as it was passed in.
    if (const JsonNode* fields = root.find("fields")) {
        AssetOnlyResolver resolver(request.registry);
        // The values reader needs no resolver, since references are resolved in the other pass
        // alone. It must run first because it resizes the lists whose elements the references pass
        // then visits, and a failure in it keeps the second pass from starting.
        JsonFieldReader values(JsonFieldReader::Pass::Values, nullptr);
        JsonFieldReader references(JsonFieldReader::Pass::References, &resolver);
        if (!values.read(wanted, visitFields, *fields, message) ||
            !references.read(wanted, visitFields, *fields, message))
            return fail(message);
    }
    return asset;
}

}  // namespace engine
