/*
 * Translates between key codes and display names using two sources: printable characters, whose
 * names are computed, and the kSpecial table for the rest. all() merges both into one sorted list,
 * built once. fromName() walks that list and compares against name(), so the two directions cannot
 * drift apart when a key is added to the table.
 */
#include "platform/engine/input/KeyNames.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/input/Input.h"

namespace engine {

namespace {
// The F-key and keypad digit rows are written as offsets from F1 and Keypad0, so they need those
// codes to be consecutive.
struct Named {
    int code;
    const char* name;
};
// Keys outside the printable range.
const Named kSpecial[] = {
    {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"}, {KeyCode::Delete, "Delete"}, {KeyCode::Keypad0, "Keypad 0"},
    {KeyCode::Keypad0 + 1, "Keypad 1"}, {KeyCode::Keypad0 + 2, "Keypad 2"}, {KeyCode::Keypad0 + 3, "Keypad 3"},
    {KeyCode::Keypad0 + 4, "Keypad 4"}, {KeyCode::Keypad0 + 5, "Keypad 5"}, {KeyCode::Keypad0 + 6, "Keypad 6"},
    {KeyCode::Keypad0 + 7, "Keypad 7"}, {KeyCode::Keypad0 + 8, "Keypad 8"}, {KeyCode::Keypad0 + 9, "Keypad 9"},
    {KeyCode::KeypadPeriod, "Keypad ."}, {KeyCode::KeypadDivide, "Keypad /"},
    {KeyCode::KeypadMultiply, "Keypad *"}, {KeyCode::KeypadMinus, "Keypad -"}, {KeyCode::KeypadPlus, "Keypad +"},
    {KeyCode::KeypadEnter, "Keypad Enter"}, {KeyCode::UpArrow, "Up"}, {KeyCode::DownArrow, "Down"},
    {KeyCode::RightArrow, "Right"}, {KeyCode::LeftArrow, "Left"}, {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"}, {KeyCode::End, "End"}, {KeyCode::PageUp, "PageUp"}, {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"}, {KeyCode::F1 + 1, "F2"}, {KeyCode::F1 + 2, "F3"}, {KeyCode::F1 + 3, "F4"},
    {KeyCode::F1 + 4, "F5"}, {KeyCode::F1 + 5, "F6"}, {KeyCode::F1 + 6, "F7"}, {KeyCode::F1 + 7, "F8"},
    {KeyCode::F1 + 8, "F9"}, {KeyCode::F1 + 9, "F10"}, {KeyCode::F1 + 10, "F11"}, {KeyCode::F1 + 11, "F12"},
    {KeyCode::F1 + 12, "F13"}, {KeyCode::F1 + 13, "F14"}, {KeyCode::F1 + 14, "F15"},
    {KeyCode::RightShift, "Right Shift"}, {KeyCode::LeftShift, "Left Shift"},
    {KeyCode::RightControl, "Right Ctrl"}, {KeyCode::LeftControl, "Left Ctrl"}, {KeyCode::RightAlt, "Right Alt"},
    {KeyCode::LeftAlt, "Left Alt"},
};

// Capitals are left out because a letter key is identified by its lower-case character: 'w' (119)
// is a key, 'W' (87) is not.
bool printable(int code) { return code >= 32 && code < 127 && !(code >= 'A' && code <= 'Z'); }

// The sizes must be compared first, since std::equal reads as many characters from b as a has. The
// casts are needed because std::tolower is undefined for negative char values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool KeyNames::known(int code) {
    if (printable(code)) return true;
    return std::any_of(std::begin(kSpecial), std::end(kSpecial), [&](const Named& n) { return n.code == code; });
}

std::string KeyNames::name(int code) {
    // Space counts as printable, so it must be caught before the next test, which would return a
    // blank name.
    if (code == KeyCode::Space) return "Space";
    // 119 ('w') gives "W"; digits and punctuation come back unchanged.
    if (printable(code)) return std::string(1, static_cast<char>(std::toupper(code)));
    for (const Named& n : kSpecial)
        if (n.code == code) return n.name;
    return {};
}

int KeyNames::fromName(std::string_view name) {
    // name() gives an empty string for unknown codes, and that maps back to None here.
    if (name.empty()) return KeyCode::None;
    for (int code : all())
        if (sameIgnoringCase(KeyNames::name(code), name)) return code;
    return KeyCode::None;
}

const std::vector<int>& KeyNames::all() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<int> codes = [] {
        std::vector<int> out;
        for (int c = 32; c < 127; ++c)
            if (printable(c)) out.push_back(c);
        for (const Named& n : kSpecial) out.push_back(n.code);
        // The table's codes are appended after the printable ones, yet some are lower: Escape is
        // 27 and must end up before Space at 32.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return codes;
}

}  // namespace engine
