#include "platform/engine/input/InputBindings.h"

#include <algorithm>
#include <charconv>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyNames.h"
#include "platform/engine/prefs/Prefs.h"

namespace engine {

namespace {
using Out = ControlOutput;

std::vector<ControlAction> defaultTable() {
    namespace Pad = PadButton;
    return {
        {"move forward", "Move forward", {'w', KeyCode::UpArrow}, {}, {Pad::DpadUp}, {Out::move({0, 1})}},
        {"move back", "Move back", {'s', KeyCode::DownArrow}, {}, {Pad::DpadDown}, {Out::move({0, -1})}},
        {"move left", "Move left", {'a', KeyCode::LeftArrow}, {}, {Pad::DpadLeft}, {Out::move({-1, 0})}},
        {"move right", "Move right", {'d', KeyCode::RightArrow}, {}, {Pad::DpadRight}, {Out::move({1, 0})}},
        {"fire", "Fire", {}, {0}, {Pad::RightTrigger}, {Out::virtualButton("fire"), Out::mouseButton(0)}},
        {"jet fire", "Jet fire", {KeyCode::Space}, {}, {Pad::A}, {Out::virtualButton("space")}},
        {"change weapon", "Change weapon", {'q'}, {}, {Pad::Y}, {Out::virtualButton("weapon")}},
        {"switch form", "Switch form", {'f'}, {}, {Pad::LeftShoulder}, {Out::virtualButton("switch")}},
        {"reload", "Reload", {'r'}, {}, {Pad::X}, {Out::virtualButton("reload")}},
        {"zoom", "Scope zoom", {}, {1}, {Pad::LeftTrigger}, {Out::virtualButton("zoom")}},
        {"steady", "Steady aim", {KeyCode::LeftShift}, {}, {Pad::RightShoulder}, {Out::virtualButton("steady")}},
        {"pause", "Pause", {KeyCode::Escape, 'p'}, {}, {Pad::Start, Pad::B}, {Out::key(KeyCode::Escape), Out::virtualButton("pause")}},
    };
}

bool producible(int code) { return code != KeyCode::None && KeyNames::known(code); }

std::string mouseButtonName(int b) {
    switch (b) {
        case 0: return "Left Click";
        case 1: return "Right Click";
        case 2: return "Middle Click";
        default: return "Mouse " + std::to_string(b + 1);
    }
}

template <typename Pick>
std::vector<const ControlAction*> having(const std::vector<ControlAction>& all, int value, Pick pick) {
    std::vector<const ControlAction*> out;
    for (const auto& a : all) {
        const auto& list = pick(a);
        if (std::find(list.begin(), list.end(), value) != list.end()) out.push_back(&a);
    }
    return out;
}
}  // namespace

InputBindings::InputBindings() : actions_(defaultTable()) { changed(); }

// One count for every table, so a table put in another's place never shows an old revision.
void InputBindings::changed() {
    static unsigned count = 0;
    revision_ = ++count;
}

const ControlAction* InputBindings::find(std::string_view control) const {
    for (const auto& a : actions_)
        if (a.name == control) return &a;
    return nullptr;
}

ControlAction* InputBindings::findMutable(std::string_view control) {
    for (auto& a : actions_)
        if (a.name == control) return &a;
    return nullptr;
}

std::vector<const ControlAction*> InputBindings::forKey(int code) const {
    return having(actions_, code, [](const ControlAction& a) -> const std::vector<int>& { return a.keys; });
}
std::vector<const ControlAction*> InputBindings::forMouseButton(int b) const {
    return having(actions_, b, [](const ControlAction& a) -> const std::vector<int>& { return a.mouseButtons; });
}
std::vector<const ControlAction*> InputBindings::forPadButton(int b) const {
    return having(actions_, b, [](const ControlAction& a) -> const std::vector<int>& { return a.padButtons; });
}

void InputBindings::store(const ControlAction& a) const {
    std::string v;
    for (int k : a.keys) v += (v.empty() ? "" : ",") + std::to_string(k);
    Prefs::setString(kPrefsPrefix + a.name, v);
}

bool InputBindings::rebind(std::string_view control, const std::vector<int>& keys) {
    ControlAction* target = findMutable(control);
    if (!target) return false;
    if (!std::all_of(keys.begin(), keys.end(), producible)) return false;
    for (auto& a : actions_) {
        if (&a == target) continue;
        auto before = a.keys.size();
        std::erase_if(a.keys, [&](int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); });
        if (a.keys.size() != before) store(a);
    }
    target->keys.clear();
    for (int k : keys)
        if (std::find(target->keys.begin(), target->keys.end(), k) == target->keys.end()) target->keys.push_back(k);
    store(*target);
    changed();
    return true;
}

void InputBindings::load() {
    actions_ = defaultTable();
    listening_ = false;
    for (auto& a : actions_) {
        const std::string key = kPrefsPrefix + a.name;
        if (!Prefs::hasKey(key)) continue;
        std::string v = Prefs::getString(key);
        std::vector<int> keys;
        bool ok = true;
        std::size_t at = 0;
        while (ok && at < v.size()) {
            std::size_t comma = v.find(',', at);
            std::string_view part(v.data() + at, (comma == std::string::npos ? v.size() : comma) - at);
            int code = 0;
            auto r = std::from_chars(part.data(), part.data() + part.size(), code);
            ok = r.ec == std::errc() && r.ptr == part.data() + part.size() && producible(code);
            if (ok) keys.push_back(code);
            at = comma == std::string::npos ? v.size() : comma + 1;
        }
        if (!ok) continue;
        // A stored key takes the key from the control that has it by default.
        for (auto& other : actions_)
            if (&other != &a)
                std::erase_if(other.keys, [&](int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); });
        a.keys = keys;
    }
    changed();
}

void InputBindings::resetToDefaults() {
    actions_ = defaultTable();
    changed();
    for (const auto& a : actions_) Prefs::deleteKey(kPrefsPrefix + a.name);
}

std::string InputBindings::keyNames(std::string_view control, std::size_t most) const {
    const ControlAction* a = find(control);
    if (!a) return {};
    std::vector<std::string> names;
    for (int k : a->keys) names.push_back(KeyNames::name(k));
    for (int b : a->mouseButtons) names.push_back(mouseButtonName(b));
    if (most > 0 && names.size() > most) names.resize(most);
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace engine
