/*
 * Turns one input event into a JSON object and back. Both directions share the kNames table, and
 * small predicates sort the kinds into groups that decide which fields are written or required, so
 * a kind comes back with the fields it went out with. Reading checks its numbers through readInt
 * and readFloat, which also fill in the error text, and hands the target back as a path rather
 * than looking the object up.
 */
#include "app/replay/EventCodec.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/engine/core/GameObject.h"

namespace app::replay {

using Kind = engine::InputEvent::Kind;

namespace {
// The rows must fill the declared size: an unfilled one would hold a null name, which the string
// comparison in fromJson cannot take. A kind with no row is written without a "type", and fromJson
// refuses such an object.
constexpr std::array<std::pair<Kind, const char*>, 10> kNames{{
    {Kind::PointerDown, "pointer_down"},
    {Kind::PointerUp, "pointer_up"},
    {Kind::PointerMove, "pointer_move"},
    {Kind::KeyDown, "key_down"},
    {Kind::KeyUp, "key_up"},
    {Kind::MouseButtonDown, "mouse_down"},
    {Kind::MouseButtonUp, "mouse_up"},
    {Kind::VirtualButtonDown, "button_down"},
    {Kind::VirtualButtonUp, "button_up"},
    {Kind::PadButtonDown, "pad_down"},
}};

// A kind listed in kNames that none of the three predicates claims falls through to the end of
// fromJson, where it must carry a "name".
bool isPointer(Kind k) { return k == Kind::PointerDown || k == Kind::PointerUp || k == Kind::PointerMove; }
bool isKey(Kind k) { return k == Kind::KeyDown || k == Kind::KeyUp; }
// Events whose number is a "button": the mouse's, and a gamepad's pressed for a screen waiting for one.
bool isMouse(Kind k) { return k == Kind::MouseButtonDown || k == Kind::MouseButtonUp || k == Kind::PadButtonDown; }

// Unsigned values are tested apart because is_number_integer is true for them as well:
// 18446744073709551615 taken as a signed 64-bit number would be -1 and pass the range check. out
// is written only on success.
bool readInt(const nlohmann::json& j, const char* key, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("needs a whole number \"") + key + "\"";
        return false;
    }
    // The engine keeps these in an int: a larger number is refused rather than wrapped.
    const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                               : it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) {
        error = std::string("\"") + key + "\" is outside the 32-bit range";
        return false;
    }
    out = static_cast<int>(it->get<std::int64_t>());
    return true;
}

bool readFloat(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        error = std::string("needs a number \"") + key + "\"";
        return false;
    }
    out = it->get<float>();
    return true;
}
}  // namespace

nlohmann::ordered_json EventCodec::toJson(const engine::InputEvent& e) {
    nlohmann::ordered_json j;
    for (auto& [k, name] : kNames)
        if (k == e.kind) j["type"] = name;
    if (isKey(e.kind)) j["code"] = e.code;
    if (isMouse(e.kind)) j["button"] = e.code;
    if (isPointer(e.kind)) {
        j["pointer"] = e.code;
        j["x"] = e.position.x;
        j["y"] = e.position.y;
        // A null target, or one that is not a GameObject, leaves the key out, and the event then
        // reads back with an empty path.
        if (auto* g = dynamic_cast<engine::GameObject*>(e.target.get())) j["target"] = g->path();
    }
    if (e.kind == Kind::VirtualButtonDown || e.kind == Kind::VirtualButtonUp) j["name"] = e.name;
    return j;
}

bool EventCodec::fromJson(const nlohmann::json& j, engine::InputEvent& out, std::string& targetPath, std::string& error) {
    if (!j.is_object()) {
        error = "an event must be an object";
        return false;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        error = "an event needs a \"type\"";
        return false;
    }
    const std::string t = type->get<std::string>();
    bool known = false;
    for (auto& [k, name] : kNames)
        if (t == name) {
            // The kind is stored before the fields are checked, so a false return can leave out
            // partly filled.
            out.kind = k;
            known = true;
        }
    if (!known) {
        error = "unknown event type \"" + t + "\"";
        return false;
    }
    targetPath.clear();
    out.hasPosition = isPointer(out.kind);
    if (isKey(out.kind)) return readInt(j, "code", out.code, error);
    if (isMouse(out.kind)) return readInt(j, "button", out.code, error);
    if (isPointer(out.kind)) {
        if (!readInt(j, "pointer", out.code, error) || !readFloat(j, "x", out.position.x, error) ||
            !readFloat(j, "y", out.position.y, error))
            return false;
        if (auto it = j.find("target"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                error = "an event's \"target\" must be an object's path";
                return false;
            }
            targetPath = it->get<std::string>();
        }
        return true;
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) {
        error = "needs a button \"name\"";
        return false;
    }
    out.name = name->get<std::string>();
    return true;
}

}  // namespace app::replay
