/*
 * Holds the table of controls with their keys, mouse buttons and pad buttons, and keeps rebound
 * ones in Prefs as comma-separated numbers. The table starts as defaultTable(), and load() lays
 * the stored entries over a fresh copy of it. rebind() and rebindPad() check the codes first, then
 * take them from the other controls and write the rows that changed. Lookups hand out pointers
 * into actions_, good until load() replaces the table. Each of these changes calls changed(), so a
 * screen can compare revision() instead of the lists.
 */
#include "platform/engine/input/InputBindings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyNames.h"
#include "platform/engine/prefs/Prefs.h"

namespace engine {

namespace {
using Out = ControlOutput;

// The row order carries meaning: load() applies stored entries in this order, and the resets match
// rows by index. A row's name is also the tail of its Prefs key, so renaming a row cuts it off
// from what was stored. No key or pad button stands in two rows here, a rule that load() and the
// rebinds keep up.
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

// rebind() and load() share this test, so a stored key has to pass the same check as a newly given
// one.
bool producible(int code) { return code != KeyCode::None && KeyNames::known(code); }

std::string mouseButtonName(int b) {
    switch (b) {
        case 0: return "Left Click";
        case 1: return "Right Click";
        case 2: return "Middle Click";
        // Counts from 1 for the reader: button 3 reads "Mouse 4".
        default: return "Mouse " + std::to_string(b + 1);
    }
}

// "119,273" as numbers that all pass `valid`; nothing when the text does not parse.
template <typename Valid>
std::optional<std::vector<int>> parseCodes(const std::string& v, Valid valid) {
    std::vector<int> codes;
    std::size_t at = 0;
    // Empty text skips the loop and gives an empty list, not nullopt, so a control stored with no
    // keys is told apart from an entry that does not parse.
    while (at < v.size()) {
        std::size_t comma = v.find(',', at);
        std::string_view part(v.data() + at, (comma == std::string::npos ? v.size() : comma) - at);
        int code = 0;
        auto r = std::from_chars(part.data(), part.data() + part.size(), code);
        // The whole part has to be one number. from_chars stops at the first character it cannot
        // use, so "119x" fails on r.ptr, while an empty part or " 273" fails on r.ec. One bad part
        // rejects the entire text, so no half-read list gets out.
        if (r.ec != std::errc() || r.ptr != part.data() + part.size() || !valid(code)) return std::nullopt;
        codes.push_back(code);
        // For "119,273" the comma is at 3, so at goes to 4; the second part finds no comma and at
        // becomes 7, the size, which ends the loop.
        at = comma == std::string::npos ? v.size() : comma + 1;
    }
    return codes;
}

// The reverse of parseCodes: {119, 273} gives "119,273", and an empty list gives empty text.
std::string joined(const std::vector<int>& codes) {
    std::string v;
    for (int c : codes) v += (v.empty() ? "" : ",") + std::to_string(c);
    return v;
}

// The results come in table order and point into all, so they must not be kept past a replacement
// of its rows.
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

// Only the defaults are in place after this; stored entries come in with load().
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
    // The return type is spelled out because the lambda would otherwise return a copy of the list
    // for each row.
    return having(actions_, code, [](const ControlAction& a) -> const std::vector<int>& { return a.keys; });
}
std::vector<const ControlAction*> InputBindings::forMouseButton(int b) const {
    return having(actions_, b, [](const ControlAction& a) -> const std::vector<int>& { return a.mouseButtons; });
}
std::vector<const ControlAction*> InputBindings::forPadButton(int b) const {
    return having(actions_, b, [](const ControlAction& a) -> const std::vector<int>& { return a.padButtons; });
}

// Writes the keys only; mouse buttons are not stored. A control that lost its last key is written
// as empty text, which parseCodes reads back as no keys.
void InputBindings::store(const ControlAction& a) const { Prefs::setString(kPrefsPrefix + a.name, joined(a.keys)); }

void InputBindings::storePad(const ControlAction& a) const {
    Prefs::setString(kPadPrefsPrefix + a.name, joined(a.padButtons));
}

bool InputBindings::padBindable(int b) {
    // A to DpadRight is the unbroken run 0 to 14, so a range test covers it. The triggers, 100 and
    // 101, lie outside and are tested by themselves; 15 to 99 are refused.
    return (b >= PadButton::A && b <= PadButton::DpadRight && b != PadButton::Guide) || b == PadButton::LeftTrigger ||
           b == PadButton::RightTrigger;
}

const std::vector<int>& InputBindings::padButtons() {
    static const std::vector<int> all = [] {
        std::vector<int> v;
        // This run includes Guide, which padBindable() refuses, so a caller offering buttons to
        // bind has to filter the list.
        for (int b = PadButton::A; b <= PadButton::DpadRight; ++b) v.push_back(b);
        v.push_back(PadButton::LeftTrigger);
        v.push_back(PadButton::RightTrigger);
        return v;
    }();
    return all;
}

bool InputBindings::rebindPad(std::string_view control, const std::vector<int>& buttons) {
    ControlAction* target = findMutable(control);
    // Checked before anything changes, so a refused call leaves table and Prefs as they were. An
    // empty list passes and leaves the control without pad buttons.
    if (!target || !std::all_of(buttons.begin(), buttons.end(), padBindable)) return false;
    for (auto& a : actions_) {
        if (&a == target) continue;
        auto before = a.padButtons.size();
        std::erase_if(a.padButtons, [&](int b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); });
        // Only a control that lost a button is written; the others keep the entry they have, or
        // none.
        if (a.padButtons.size() != before) storePad(a);
    }
    target->padButtons.clear();
    // Keeps the given order and drops repeats: {6, 1, 6} becomes {6, 1}.
    for (int b : buttons)
        if (std::find(target->padButtons.begin(), target->padButtons.end(), b) == target->padButtons.end())
            target->padButtons.push_back(b);
    storePad(*target);
    changed();
    return true;
}

// Works as rebindPad() does, on the keys. With the default table, giving "reload" the key 'q'
// (113) leaves "change weapon" with no keys, and both rows are stored. Mouse buttons stay put, so
// "fire" given a key still fires on the left button.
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
    // Starting from the defaults lets a control without a stored entry drop a binding it had only
    // in memory.
    actions_ = defaultTable();
    listening_ = false;
    padListening_ = false;
    // A stored entry takes its keys (buttons) from the controls that have them by default.
    auto apply = [&](const char* prefix, std::vector<int> ControlAction::*list, auto valid) {
        // Entries are applied in table order, so when two of them name the same code the later row
        // keeps it. A stored swap works: "change weapon" = 114 first takes 'r' from "reload", then
        // "reload" = 113 gets 'q'. Nothing is written back to Prefs.
        for (auto& a : actions_) {
            const std::string key = prefix + a.name;
            if (!Prefs::hasKey(key)) continue;
            auto codes = parseCodes(Prefs::getString(key), valid);
            if (!codes) continue;
            for (auto& other : actions_)
                if (&other != &a)
                    std::erase_if(other.*list, [&](int c) { return std::find(codes->begin(), codes->end(), c) != codes->end(); });
            a.*list = *codes;
        }
    };
    apply(kPrefsPrefix, &ControlAction::keys, producible);
    apply(kPadPrefsPrefix, &ControlAction::padButtons, padBindable);
    changed();
}

void InputBindings::resetToDefaults() {
    const std::vector<ControlAction> defaults = defaultTable();
    // Matching by index holds because actions_ is only filled from defaultTable() and no method
    // adds, removes or reorders rows.
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i].keys = defaults[i].keys;
    changed();
    for (const auto& a : actions_) Prefs::deleteKey(kPrefsPrefix + a.name);
}

void InputBindings::resetPadToDefaults() {
    const std::vector<ControlAction> defaults = defaultTable();
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i].padButtons = defaults[i].padButtons;
    changed();
    for (const auto& a : actions_) Prefs::deleteKey(kPadPrefsPrefix + a.name);
}

std::string InputBindings::padButtonName(int b) {
    // Indexed by the PadButton numbers 0 to 14, so the names must stay in that order.
    static const char* const names[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "Left Stick", "Right Stick",
                                        "Left Shoulder", "Right Shoulder", "D-pad Up", "D-pad Down", "D-pad Left",
                                        "D-pad Right"};
    if (b >= 0 && b < static_cast<int>(std::size(names))) return names[b];
    if (b == PadButton::LeftTrigger) return "Left Trigger";
    if (b == PadButton::RightTrigger) return "Right Trigger";
    return "Button " + std::to_string(b);
}

std::string InputBindings::padButtonNames(std::string_view control) const {
    const ControlAction* a = find(control);
    if (!a) return {};
    std::string out;
    for (int b : a->padButtons) out += (out.empty() ? "" : ", ") + padButtonName(b);
    return out;
}

std::string InputBindings::keyNames(std::string_view control, std::size_t most) const {
    const ControlAction* a = find(control);
    if (!a) return {};
    std::vector<std::string> names;
    for (int k : a->keys) names.push_back(KeyNames::name(k));
    for (int b : a->mouseButtons) names.push_back(mouseButtonName(b));
    // Cuts from the end, so mouse buttons go before keys do.
    if (most > 0 && names.size() > most) names.resize(most);
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace engine
